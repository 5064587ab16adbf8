/*
 * A background thread reads the application entries of the folders and publishes each reading
 * under mutex_, dropping the match caches, whose entry indices would otherwise point into the
 * previous reading. Every lookup blocks until the first reading exists and reads entries_ while
 * holding the lock. match tries the window-identity rules first and falls back to the program
 * file, and applicationId hands out numbers that stay fixed for each id across readings.
 */
#include "platform/x11/DesktopEntries.h"

#include "platform/x11/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <set>

namespace hv::x11 {
namespace {

bool sameIgnoringCase(const QString& a, const QString& b) {
  // An empty name never matches, not even another empty one.
  return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

DesktopEntries::DesktopEntries(QStringList applicationFolders) : folders_(std::move(applicationFolders)) {
  scanner_ = std::thread([this] { scanLoop(); });
}

DesktopEntries::~DesktopEntries() {
  // Stopping the watch makes wait return false, ending scanLoop, so the join can complete.
  watch_.stop();
  scanner_.join();
}

std::vector<DesktopEntry> DesktopEntries::read(const QStringList& folders, FolderWatch& watch) {
  std::vector<DesktopEntry> entries;
  std::set<QString> seen;
  for (const QString& folder : folders) {
    if (!watch.follow(folder)) continue;
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // For example, "kde/foo.desktop" under a folder gives the id "kde-foo"; sizeof counts the
      // NUL, hence the minus one.
      QString id = root.relativeFilePath(path);
      id.chop(int(sizeof(".desktop") - 1));
      id.replace('/', '-');
      // When an id appears more than once, the first folder in the list, and the first file within
      // it, win.
      if (!seen.insert(id).second) continue;
      if (auto entry = loadApplicationEntry(path, id)) entries.push_back(std::move(*entry));
    }
  }
  return entries;
}

// Each reading follows the folders before it reads them: whatever changes once a folder is read brings
// another reading.
void DesktopEntries::scanLoop() {
  do {
    watch_.restart();
    std::vector<DesktopEntry> entries = read(folders_, watch_);
    // The reading is done without the lock; only the swap and the cache reset hold it, so lookups
    // wait only briefly.
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
    matches_.clear();
    programEntries_.clear();
    ++readings_;
    changed_.notify_all();
  } while (watch_.wait());
}

std::unique_lock<std::mutex> DesktopEntries::waitForFirstReading() {
  std::unique_lock lock(mutex_);
  // Returns the lock still held, so the caller can read entries_ under it.
  changed_.wait(lock, [this] { return readings_ > 0; });
  return lock;
}

int DesktopEntries::readings() {
  std::lock_guard lock(mutex_);
  return readings_;
}

Pid DesktopEntries::applicationId(const QString& id) {
  std::lock_guard lock(mutex_);
  // A new id gets the next number after the ones already given; a known id keeps its number, even
  // when it is missing from a later reading.
  const auto next = kFirstApplicationId + Pid(applicationIds_.size());
  return applicationIds_.try_emplace(id, next).first->second;
}

std::optional<DesktopEntry> DesktopEntries::byId(const QString& id) {
  const auto lock = waitForFirstReading();
  for (const auto& entry : entries_) {
    if (entry.id == id) return entry;
  }
  return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::byPath(const QString& path) {
  const auto lock = waitForFirstReading();
  // A path that does not resolve gives an empty canonical path, which matches nothing.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  for (const auto& entry : entries_) {
    if (!canonical.isEmpty() && QFileInfo(entry.path).canonicalFilePath() == canonical) return entry;
  }
  return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::match(const WindowIdentity& window, bool* byProgram) {
  const auto lock = waitForFirstReading();
  auto found = matchIdentity(window);
  if (byProgram) *byProgram = false;
  // The program file is tried only when no identity rule found an entry and an executable callback
  // exists; byProgram is true only when this fallback found the entry.
  if (!found && window.executable) {
    if (const auto program = window.executable()) found = matchProgram(*program, window);
    if (byProgram) *byProgram = found.has_value();
  }
  if (!found) return std::nullopt;
  return entries_[*found];
}

std::optional<std::size_t> DesktopEntries::matchIdentity(const WindowIdentity& window) {
  const auto key = std::make_tuple(window.instance, window.windowClass, window.gtkApplicationId);
  // Results are cached per (instance, class, GTK id); the entry is created before the search, so
  // an identity that matched nothing is remembered too.
  if (const auto known = matches_.find(key); known != matches_.end()) return known->second;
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
        // The last part of a dotted id, compared with the class ignoring case: the id "a.b.Editor"
        // matches the class "editor".
        return e.id.contains('.') && sameIgnoringCase(w.windowClass, e.id.section('.', -1));
      },
  };
  auto& result = matches_[key];
  // Each rule is tried against every entry before the next rule, so an earlier rule on any entry
  // beats a later rule; within one rule, the first entry in reading order wins.
  for (const Rule rule : rules) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (rule(entries_[i], window)) return result = i;
    }
  }
  return std::nullopt;
}

// An entry run in a terminal never matches: its windows are the terminal's.
std::optional<std::size_t> DesktopEntries::matchProgram(const QString& executable,
                                                        const WindowIdentity& window) {
  // The entries naming this program file are gathered once per reading and reused for later
  // windows.
  const auto [candidates, isNew] = programEntries_.try_emplace(executable);
  if (isNew) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].terminal && entries_[i].program == executable) candidates->second.push_back(i);
    }
  }
  if (candidates->second.empty()) return std::nullopt;
  // The command line is fetched only when there are candidates; the first candidate, in reading
  // order, that runsProgramOf accepts wins.
  const QStringList commandLine = window.commandLine ? window.commandLine() : QStringList();
  for (const std::size_t i : candidates->second) {
    if (runsProgramOf(entries_[i], executable, commandLine)) return i;
  }
  return std::nullopt;
}

}  // namespace hv::x11
