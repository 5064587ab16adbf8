#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv::e2e {

// A private X server for one test process: Xvfb on a free display (it picks the number itself), an
// openbox with the tests' own configuration, and the clients a test starts. DISPLAY is set for this
// process and everything it starts; XDG_RUNTIME_DIR (0700) and HOME point into a folder of the session
// when they are not set already. With a session bus, a private dbus-daemon serves the session
// (DBUS_SESSION_BUS_ADDRESS is set), so that no program of the session starts one of its own that would
// outlive it. Everything started is stopped, newest first, when the session ends.
class XvfbSession {
 public:
  struct Options {
    std::string size = "1600x1000x24";
    bool windowManager = true;
    bool sessionBus = false;
  };
  // Null, with the reason on standard error, when the server cannot be started here.
  static std::unique_ptr<XvfbSession> start(const Options& options);
  static std::unique_ptr<XvfbSession> start() { return start(Options{}); }
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  const std::string& display() const { return display_; }
  // The X server's process, for measuring what it holds.
  pid_t serverPid() const { return server_; }
  // A folder of this session for logs and files; removed at the end unless HV_E2E_KEEP is set.
  const std::string& folder() const { return folder_; }

  // Starts a program (no shell) with its output in the session's folder; stopped with the session.
  pid_t spawn(const std::vector<std::string>& argv);
  // The file that holds a started program's standard output and error.
  std::string logOf(pid_t pid) const;
  // Runs a program to its end and gives its standard output; empty when it failed.
  std::string run(const std::vector<std::string>& argv);
  // Stops one started program: SIGTERM, then SIGKILL after a grace time. Returns its wait status, or -1
  // when it had to be killed or was not started here.
  int stop(pid_t pid);
  // Whether a started program is still running (one that ended is reaped; its status is then kept for
  // stop()).
  bool running(pid_t pid);
  // Stops every program started after the window manager.
  void stopClients();
  // Starts openbox with the tests' configuration and waits until it manages new windows (a session
  // started without one gets it late, as at a login where the window manager comes last).
  bool startWindowManager();
  // Ends the X server itself, for tests of a lost connection.
  void stopServer();

  // An xterm with the title, mapped and known to the window manager; its client window id (0 when it
  // did not appear in time). The title is its instance name too: without a desktop entry, xterms of
  // different titles are different programs (of one class and one instance they would be one).
  unsigned long startXterm(const std::string& title, const std::string& geometry = "80x24+40+40");
  // The window manager's active window, through xdotool.
  unsigned long activeWindow();
  // Client windows of that exact title.
  std::vector<unsigned long> windowsNamed(const std::string& title);

 private:
  XvfbSession() = default;
  bool startServer(const Options& options);
  bool startSessionBus();

  std::string folder_;
  std::string display_;
  pid_t server_ = -1;
  std::vector<pid_t> children_;
  std::map<pid_t, std::string> logs_;
  std::map<pid_t, int> ended_;  // wait status of children reaped by running()
  std::size_t clientsFrom_ = 0;
  int spawned_ = 0;
};

// Whether a running process has a handler of its own for `signal` (a program that installs its handlers
// as the last step of its start has started once it does).
bool handlesSignal(pid_t pid, int signal);

// Polls `condition` until it holds or `timeout` passes, running Qt's events meanwhile when there is an
// application. Returns the last value of the condition.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace hv::e2e
