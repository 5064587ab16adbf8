#include "platform/x11/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <set>

namespace hv::x11 {
namespace {

QStringList envFolders(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return (value.isEmpty() ? fallback : value).split(':', Qt::SkipEmptyParts);
}

bool sameIgnoringCase(const QString& a, const QString& b) {
  return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

DesktopEntries::DesktopEntries(QStringList applicationFolders, QString localeName,
                               std::chrono::milliseconds checkInterval)
    : folders_(std::move(applicationFolders)),
      localeName_(std::move(localeName)),
      checkInterval_(checkInterval) {}

QStringList DesktopEntries::standardFolders() {
  QStringList folders;
  const QStringList dataHome = envFolders("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
  const QStringList dataDirs = envFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  for (const QString& dir : dataHome + dataDirs) {
    if (QDir::isAbsolutePath(dir)) folders << QDir::cleanPath(dir + "/applications");
  }
  return folders;
}

std::vector<QDateTime> DesktopEntries::folderTimes() const {
  std::vector<QDateTime> times;
  for (const QString& folder : folders_) times.push_back(QFileInfo(folder).lastModified());
  return times;
}

void DesktopEntries::refreshIfChanged() {
  // Looked at for every window of a listing: the folders are checked at most every few seconds.
  const auto now = std::chrono::steady_clock::now();
  if (scanned_ && now - checked_ < checkInterval_) return;
  checked_ = now;
  auto times = folderTimes();
  if (scanned_ && times == scannedTimes_) return;
  scanned_ = true;
  scannedTimes_ = std::move(times);
  entries_.clear();
  matches_.clear();
  std::set<QString> seen;
  for (const QString& folder : folders_) {
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QString id = root.relativeFilePath(path);
      id.chop(int(sizeof(".desktop") - 1));
      id.replace('/', '-');
      if (!seen.insert(id).second) continue;
      if (auto entry = readDesktopEntry(path, id, localeName_); entry && !entry->hidden)
        entries_.push_back(std::move(*entry));
    }
  }
}

std::optional<DesktopEntry> DesktopEntries::byId(const QString& id) {
  std::lock_guard lock(mutex_);
  refreshIfChanged();
  for (const auto& entry : entries_) {
    if (entry.id == id) return entry;
  }
  return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::byPath(const QString& path) {
  std::lock_guard lock(mutex_);
  refreshIfChanged();
  const QString canonical = QFileInfo(path).canonicalFilePath();
  for (const auto& entry : entries_) {
    if (!canonical.isEmpty() && QFileInfo(entry.path).canonicalFilePath() == canonical) return entry;
  }
  return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::match(const WindowIdentity& window) {
  std::lock_guard lock(mutex_);
  refreshIfChanged();
  const auto key = std::make_tuple(window.instance, window.windowClass, window.gtkApplicationId);
  if (const auto known = matches_.find(key); known != matches_.end()) {
    if (!known->second) return std::nullopt;
    return entries_[*known->second];
  }
  auto& result = matches_[key];
  using Rule = bool (*)(const DesktopEntry&, const WindowIdentity&);
  static constexpr Rule rules[] = {
      [](const DesktopEntry& e, const WindowIdentity& w) {
        return !w.gtkApplicationId.isEmpty() && e.id == w.gtkApplicationId;
      },
      [](const DesktopEntry& e, const WindowIdentity& w) {
        return !e.startupWMClass.isEmpty() && e.startupWMClass == w.windowClass;
      },
      [](const DesktopEntry& e, const WindowIdentity& w) {
        return !e.startupWMClass.isEmpty() && e.startupWMClass == w.instance;
      },
      [](const DesktopEntry& e, const WindowIdentity& w) {
        return sameIgnoringCase(w.windowClass, e.id) || sameIgnoringCase(w.instance, e.id);
      },
      [](const DesktopEntry& e, const WindowIdentity& w) {
        return e.id.contains('.') && sameIgnoringCase(w.windowClass, e.id.section('.', -1));
      },
  };
  for (const Rule rule : rules) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (rule(entries_[i], window)) {
        result = i;
        return entries_[i];
      }
    }
  }
  return std::nullopt;
}

}  // namespace hv::x11
