#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Types.h"
#include "platform/x11/DesktopEntry.h"
#include "platform/x11/FolderWatch.h"

namespace hv::x11 {

// What a window tells about the application it belongs to.
struct WindowIdentity {
  QString instance;     // WM_CLASS instance name
  QString windowClass;  // WM_CLASS class name
  QString gtkApplicationId;
  // The program file its process runs, and the arguments it was started with; asked only when nothing
  // else matches.
  std::function<std::optional<QString>()> executable = {};
  std::function<QStringList()> commandLine = {};
};

// The installed desktop entries of the applications folders, found by id, file or window, as the
// desktop's own library reads them (see loadApplicationEntry: hidden entries, entries of programs that are
// not installed and entries for other desktops are left out; names in the user's language).
//
// The folders are read on a thread of their own: at once when made, and again whenever an entry or a
// subfolder in them changes, an entry is written in place, or a folder missing so far is made (see
// FolderWatch; followed on that thread too).
// Lookups never read the folders: they use the last reading, waiting only for the very first. Matches
// are remembered until the next reading. Safe to use from any thread.
class DesktopEntries {
 public:
  // Folders in order of precedence: an id found in an earlier folder hides the same id in later ones.
  explicit DesktopEntries(QStringList applicationFolders);
  ~DesktopEntries();
  DesktopEntries(const DesktopEntries&) = delete;
  DesktopEntries& operator=(const DesktopEntries&) = delete;

  std::optional<DesktopEntry> byId(const QString& id);
  std::optional<DesktopEntry> byPath(const QString& path);
  // The entry of a window's application: the GTK application id, then StartupWMClass equal to the
  // class, then to the instance, then an id equal to the class or instance (ignoring case), then the
  // last part of a reverse-domain id equal to the class (ignoring case), then the process running the
  // entry's program (runsProgramOf: an interpreter's entry only for a process of its script).
  // `byProgram`, when given, tells whether only the last rule found it.
  std::optional<DesktopEntry> match(const WindowIdentity& window, bool* byProgram = nullptr);
  // How many times the folders have been read; for tests.
  int readings();

  // The identity of the application of an entry id: a number of its own, the same for the program's
  // life, above every process id the kernel gives (2^22 at most) and so never a process's.
  Pid applicationId(const QString& id);
  static constexpr Pid kFirstApplicationId = Pid{1} << 23;

 private:
  // The entries in folder precedence, unique ids; each folder followed before it is read.
  static std::vector<DesktopEntry> read(const QStringList& folders, FolderWatch& watch);
  void scanLoop();
  std::unique_lock<std::mutex> waitForFirstReading();

  const QStringList folders_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int readings_ = 0;
  std::vector<DesktopEntry> entries_;
  std::optional<std::size_t> matchIdentity(const WindowIdentity& window);
  std::optional<std::size_t> matchProgram(const QString& executable, const WindowIdentity& window);

  // Window identity (instance, class, GTK id) -> index of its entry, or none. By executable only the
  // entries of that program are kept: whether one matches depends on the process (an interpreter's
  // entry matches only the processes of its script), so no answer made for one serves another.
  std::map<std::tuple<QString, QString, QString>, std::optional<std::size_t>> matches_;
  std::map<QString, std::vector<std::size_t>> programEntries_;
  std::map<QString, Pid> applicationIds_;
  FolderWatch watch_;  // the scanner's
  std::thread scanner_;
};

}  // namespace hv::x11
