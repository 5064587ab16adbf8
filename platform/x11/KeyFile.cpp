/*
 * Parses key files into named groups of key and value strings; listValue splits one value into
 * trimmed, non-empty items.
 */
#include "platform/x11/KeyFile.h"

#include <QFile>

namespace hv::x11 {
namespace {

constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

}  // namespace

KeyFile readKeyFile(const QString& path) {
  KeyFile groups;
  QFile file(path);
  // A file that cannot be opened or is larger than 4 MiB gives an empty result, the same as a
  // missing file.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return groups;
  std::map<QString, QString>* group = nullptr;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      // A group header that appears again continues the same group.
      group = &groups[line.mid(1, line.size() - 2)];
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    // Lines before the first group header, and lines with no '=' or an empty key, are skipped.
    if (!group || equals <= 0) continue;
    // try_emplace keeps the first value when a key is repeated within a group.
    group->try_emplace(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  return groups;
}

QStringList listValue(const QString& value, QChar separator) {
  QStringList items;
  for (const QString& item : value.split(separator)) {
    if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) items.push_back(trimmed);
  }
  return items;
}

}  // namespace hv::x11
