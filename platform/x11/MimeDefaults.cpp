/*
 * Reads mimeapps.list files, their desktop-specific variants and mimeinfo.cache, then merges them
 * into an ordered list of handler ids without duplicates. readGroups parses each file into groups
 * of split values. mimeHandlerIds reads every file once up front, then for each MIME type collects
 * defaults, additions and cache entries in order of precedence.
 */
#include "platform/x11/MimeDefaults.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <map>
#include <set>

namespace hv::x11 {
namespace {

// group -> key -> the ';'-separated values, of one association file.
using Groups = std::map<QString, std::map<QString, QStringList>>;

// An unreadable file gives no groups. Lines before the first header go under the empty group name,
// and a repeated key keeps its last value, since the assignment overwrites.
Groups readGroups(const QString& path) {
  Groups groups;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return groups;
  QTextStream in(&file);
  QString group;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      group = line.mid(1, line.size() - 2);
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    // A line without '=' (-1) or with an empty key (0) is skipped.
    if (equals <= 0) continue;
    groups[group][line.left(equals).trimmed()] =
        line.mid(equals + 1).trimmed().split(';', Qt::SkipEmptyParts);
  }
  return groups;
}

QStringList values(const Groups& groups, const char* group, const QString& key) {
  const auto g = groups.find(QString::fromLatin1(group));
  if (g == groups.end()) return {};
  const auto k = g->second.find(key);
  return k == g->second.end() ? QStringList() : k->second;
}

QStringList envFolders(const char* name, const QString& fallback) {
  const QString value = qEnvironmentVariable(name);
  // An unset or empty variable falls back to the default; empty items are dropped, so "a::b" gives
  // "a" and "b".
  return (value.isEmpty() ? fallback : value).split(':', Qt::SkipEmptyParts);
}

}  // namespace

QStringList standardConfigFolders() {
  return envFolders("XDG_CONFIG_HOME", QDir::homePath() + "/.config") +
         envFolders("XDG_CONFIG_DIRS", "/etc/xdg");
}

QStringList mimeHandlerIds(const QStringList& mimeTypes, const QStringList& configFolders,
                           const QStringList& applicationFolders) {
  std::vector<Groups> lists;
  const QStringList desktops =
      qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(':', Qt::SkipEmptyParts);
  auto addLists = [&](const QString& folder) {
    for (const QString& desktop : desktops)
      lists.push_back(readGroups(folder + '/' + desktop + "-mimeapps.list"));
    lists.push_back(readGroups(folder + "/mimeapps.list"));
  };
  for (const QString& folder : configFolders) addLists(folder);
  for (const QString& folder : applicationFolders) addLists(folder);
  std::vector<Groups> caches;
  for (const QString& folder : applicationFolders) caches.push_back(readGroups(folder + "/mimeinfo.cache"));

  QStringList ids;
  // The first occurrence keeps its place: an id already taken for an earlier type or list is not
  // added again.
  auto take = [&ids](const QStringList& found, const std::set<QString>& removed = {}) {
    for (const QString& id : found) {
      if (!ids.contains(id) && !removed.count(id)) ids << id;
    }
  };
  for (const QString& type : mimeTypes) {
    for (const Groups& list : lists) take(values(list, "Default Applications", type));
    // The removed set is built per type and grows as the lists are walked in precedence order. A
    // list's removals therefore hide the additions of later lists and all cache entries, but not
    // its own additions, those of earlier lists, or any defaults.
    std::set<QString> removed;
    for (const Groups& list : lists) {
      take(values(list, "Added Associations", type), removed);
      for (const QString& id : values(list, "Removed Associations", type)) removed.insert(id);
    }
    for (const Groups& cache : caches) take(values(cache, "MIME Cache", type), removed);
  }
  return ids;
}

}  // namespace hv::x11
