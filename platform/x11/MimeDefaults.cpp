#include "platform/x11/MimeDefaults.h"

#include <QMimeDatabase>
#include <QStandardPaths>

#include <vector>

#include "platform/x11/KeyFile.h"

namespace hv::x11 {
namespace {

// The entries listed for `type` under `group` in each file, in order, as desktop-file ids.
QStringList listed(const std::vector<KeyFile>& files, const QString& group, const QString& type) {
  QStringList ids;
  for (const KeyFile& file : files) {
    const auto g = file.find(group);
    if (g == file.end()) continue;
    const auto entry = g->second.find(type);
    if (entry == g->second.end()) continue;
    for (QString id : listValue(entry->second)) {
      if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
      ids.push_back(id);
    }
  }
  return ids;
}

std::vector<KeyFile> readAll(const QStringList& paths) {
  std::vector<KeyFile> files;
  for (const QString& path : paths) files.push_back(readKeyFile(path));
  return files;
}

}  // namespace

MimeDefaults::MimeDefaults(QStringList associationFiles, QStringList caches, DesktopEntries& entries)
    : associationFiles_(std::move(associationFiles)), caches_(std::move(caches)), entries_(entries) {}

MimeDefaults MimeDefaults::standard(DesktopEntries& entries) {
  QStringList associations;
  for (const QString& config : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
    associations.push_back(config + QStringLiteral("/mimeapps.list"));
  QStringList caches;
  for (const QString& folder : DesktopEntries::standardFolders()) {
    associations.push_back(folder + QStringLiteral("/mimeapps.list"));
    associations.push_back(folder + QStringLiteral("/defaults.list"));
    caches.push_back(folder + QStringLiteral("/mimeinfo.cache"));
  }
  return MimeDefaults(associations, caches, entries);
}

std::optional<DesktopEntry> MimeDefaults::applicationFor(const QString& filePath) const {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath);
  if (!type.isValid()) return std::nullopt;
  const QStringList types = QStringList{type.name()} + type.aliases() + type.allAncestors();
  const std::vector<KeyFile> associations = readAll(associationFiles_);
  const std::vector<KeyFile> caches = readAll(caches_);
  for (const QString& name : types) {
    const QStringList candidates = listed(associations, QStringLiteral("Default Applications"), name) +
                                   listed(associations, QStringLiteral("Added Associations"), name) +
                                   listed(caches, QStringLiteral("MIME Cache"), name);
    for (const QString& id : candidates) {
      if (auto entry = entries_.byId(id)) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace hv::x11
