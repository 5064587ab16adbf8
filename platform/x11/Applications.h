#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/RunningApplicationInfo.h"
#include "platform/x11/ClientWindow.h"
#include "platform/x11/DesktopEntries.h"

namespace hv::x11 {

// A running application: the top-level client windows of the local processes whose windows resolve to
// one desktop entry, or, without an entry, of the local processes that run one program file (and script
// file) and show one window class, or of one client that is not local. Its identity
// (`info.processIdentifier`) is the entry's application id, else its first process; an application
// keeps the identity it had when what it resolves to changes (see GroupingContext::earlierIdentities).
struct Application {
  RunningApplicationInfo info;
  std::vector<Pid> processes;         // in the order of their first windows
  std::vector<xcb_window_t> windows;  // in the order they were given
  std::optional<DesktopEntry> entry;
  // Only the program file its process runs found the entry: the windows' own icon tells better.
  bool entryByProgram = false;
};

struct GroupingContext {
  const Atoms& atoms;
  std::string hostName;
  Pid ownPid = 0;
  DesktopEntries& entries;
  std::function<std::optional<Date>(Pid)> launchDate;
  // The program file a local process runs and its arguments (matched against the entries' Exec); none
  // or empty when unknown.
  std::function<std::optional<std::string>(Pid)> executable = {};
  std::function<std::vector<std::string>(Pid)> commandLine = {};
  // What a local process runs beside its program file (scriptOf): a script file or a module; none when it
  // runs none or it is unknown.
  std::function<std::optional<std::string>(Pid)> script = {};
  // The identity of each process's application at the last comparison. An application whose identity
  // was not one then takes the earlier identity of its first process that had one still free: a desktop
  // entry added, removed or unreadable for a reading (a save in progress) changes what its processes
  // resolve to, not which application they are.
  std::function<std::shared_ptr<const std::map<Pid, Pid>>()> earlierIdentities = {};
};

// Groups client windows (in client-list order, oldest first) into applications in the order of their
// first window. A process resolves to the entry of its first window; the local processes of one entry
// form one application, whose launch date is its earliest process's, and so do the local processes
// without an entry that run the same program file and script file with the same class on their first
// windows. Clients of another machine, and clients whose process is unknown, never join another. Our
// panels are left out; our other windows form our own application, under our own process. The first
// window of a group names the application.
std::vector<Application> groupApplications(const std::vector<ClientWindow>& clients,
                                           const GroupingContext& context);

// The application of that identity, or the one a process belongs to; null when none is listed.
const Application* findApplication(const std::vector<Application>& applications, Pid identity);
const Application* applicationOfProcess(const std::vector<Application>& applications, Pid process);

// The identity of an application as its windows and its process tell it, for matching desktop entries.
// It refers to `context`, which must outlive it.
WindowIdentity identityOf(const ClientWindow& client, const GroupingContext& context);

// The name shown for a window's application: the desktop entry's name, else the window class.
std::string applicationName(const ClientWindow& client, const std::optional<DesktopEntry>& entry);

}  // namespace hv::x11
