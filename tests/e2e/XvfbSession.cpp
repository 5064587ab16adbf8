#include "tests/e2e/XvfbSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

extern char** environ;

namespace hv::e2e {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(5);
constexpr auto kGrace = std::chrono::milliseconds(2000);
// How long a client may take to show its window: long, for a machine busy with other tests.
constexpr auto kClientStart = std::chrono::seconds(20);

// Whether the window manager takes on new windows: a probe window, mapped, must show up in
// _NET_CLIENT_LIST. Openbox publishes its check window before it takes over the root window, and a window
// mapped in between is never managed; so the check window alone does not tell, and a probe that stays
// unmanaged is replaced by a new one until one is taken on.
bool managesNewWindows() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const char name[] = "_NET_CLIENT_LIST";
  auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  const xcb_atom_t clientList = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(atom);
  const auto listed = [&](xcb_window_t window) {
    auto* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!list) return false;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / 4;
    const bool found = std::find(windows, windows + count, window) != windows + count;
    std::free(list);
    return found;
  };
  const bool managed = waitUntil(
      [&] {
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c, probe);
        xcb_flush(c);
        const bool taken = waitUntil([&] { return listed(probe); }, std::chrono::milliseconds(500));
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        return taken;
      },
      kClientStart);
  xcb_disconnect(c);
  return managed;
}

std::vector<char*> cArguments(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// posix_spawnp with stdin from /dev/null, stdout to `out` (or the log) and stderr to the log.
// Descriptors without O_CLOEXEC (the display pipe of Xvfb) are inherited as they are.
pid_t spawnWith(const std::vector<std::string>& argv, const std::string& log, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  } else {
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
  }
  pid_t pid = -1;
  auto args = cArguments(argv);
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// The wait status of an ended child, reaped; none while it runs.
std::optional<int> reap(pid_t pid, bool block) {
  int status = 0;
  const pid_t result = ::waitpid(pid, &status, block ? 0 : WNOHANG);
  if (result == pid) return status;
  if (result < 0) return -1;  // not our child (any more)
  return std::nullopt;
}

}  // namespace

bool handlesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    if (QCoreApplication::instance()) {
      // A loop that really waits, as the program's own does: Qt then also runs its "about to block" work.
      QEventLoop loop;
      QTimer::singleShot(kPoll, &loop, &QEventLoop::quit);
      loop.exec();
    } else {
      std::this_thread::sleep_for(kPoll);
    }
  }
}

std::unique_ptr<XvfbSession> XvfbSession::start(const Options& options) {
  std::unique_ptr<XvfbSession> session(new XvfbSession());
  char folder[] = "/tmp/hv-e2e-XXXXXX";
  if (!::mkdtemp(folder)) return nullptr;
  session->folder_ = folder;
  for (const char* variable : {"XDG_RUNTIME_DIR", "HOME"}) {
    if (std::getenv(variable)) continue;
    const std::string path = session->folder_ + "/" + (variable[0] == 'H' ? "home" : "runtime");
    ::mkdir(path.c_str(), 0700);
    ::setenv(variable, path.c_str(), 1);
  }
  if (!session->startServer(options)) return nullptr;
  if (options.sessionBus && !session->startSessionBus()) return nullptr;
  if (options.windowManager && !session->startWindowManager()) {
    std::fputs("e2e: openbox did not start\n", stderr);
    return nullptr;
  }
  session->clientsFrom_ = session->children_.size();
  return session;
}

bool XvfbSession::startWindowManager() {
  const char* source = HV_E2E_SOURCE_DIR "/rc.xml";
  if (spawn({"openbox", "--sm-disable", "--config-file", source}) < 0) return false;
  // The window manager is there once it has published its check window.
  const bool ready = waitUntil(
      [&] {
        return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
      },
      std::chrono::seconds(10));
  return ready && managesNewWindows();
}

bool XvfbSession::startServer(const Options& options) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const std::string log = folder_ + "/xvfb.log";
  const std::string displayFd = std::to_string(fds[1]);
  server_ = spawnWith(
      {"Xvfb", "-displayfd", displayFd, "-screen", "0", options.size, "-nolisten", "tcp", "-noreset"}, log,
      -1);
  ::close(fds[1]);
  if (server_ < 0) {
    ::close(fds[0]);
    std::fputs("e2e: Xvfb cannot be started (is the xvfb package installed?)\n", stderr);
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (::poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    std::fprintf(stderr, "e2e: Xvfb gave no display number (see %s)\n", log.c_str());
    return false;
  }
  display_ = ":" + number;
  ::setenv("DISPLAY", display_.c_str(), 1);
  // An X11 session of its own, also when the tests run inside a Wayland desktop.
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("XDG_SESSION_TYPE", "x11", 1);
  return true;
}

bool XvfbSession::startSessionBus() {
  const std::string socket = folder_ + "/bus";
  if (spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket}) < 0)
    return false;
  // The daemon accepts connections once its socket exists.
  if (!waitUntil([&] { return std::filesystem::exists(socket); }, std::chrono::seconds(10))) {
    std::fputs("e2e: dbus-daemon did not start (is the dbus package installed?)\n", stderr);
    return false;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
  return true;
}

XvfbSession::~XvfbSession() {
  while (!children_.empty()) stop(children_.back());
  stopServer();
  // The logs are kept only on request (HV_E2E_KEEP=1), to look into a failure.
  if (qEnvironmentVariableIsEmpty("HV_E2E_KEEP")) std::filesystem::remove_all(folder_);
}

pid_t XvfbSession::spawn(const std::vector<std::string>& argv) {
  const std::string log = folder_ + "/" + std::to_string(++spawned_) + "-" +
                          argv.front().substr(argv.front().rfind('/') + 1) + ".log";
  const pid_t pid = spawnWith(argv, log, -1);
  if (pid > 0) {
    children_.push_back(pid);
    logs_[pid] = log;
  }
  return pid;
}

std::string XvfbSession::logOf(pid_t pid) const {
  const auto log = logs_.find(pid);
  return log == logs_.end() ? std::string() : log->second;
}

bool XvfbSession::running(pid_t pid) {
  if (ended_.contains(pid)) return false;
  const auto status = reap(pid, false);
  if (!status) return true;
  ended_[pid] = *status;
  return false;
}

std::string XvfbSession::run(const std::vector<std::string>& argv) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = spawnWith(argv, folder_ + "/run.log", fds[1]);
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n = 0;
  while (pid > 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  return out;
}

int XvfbSession::stop(pid_t pid) {
  if (pid <= 0 || std::find(children_.begin(), children_.end(), pid) == children_.end()) return -1;
  std::erase(children_, pid);
  if (const auto ended = ended_.find(pid); ended != ended_.end()) return ended->second;
  ::kill(pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + kGrace;
  while (true) {
    if (const auto status = reap(pid, false)) return *status;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid, SIGKILL);
      reap(pid, true);
      return -1;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

void XvfbSession::stopClients() {
  while (children_.size() > clientsFrom_) stop(children_.back());
}

void XvfbSession::stopServer() {
  if (server_ <= 0) return;
  const pid_t server = std::exchange(server_, -1);
  children_.push_back(server);
  stop(server);
}

unsigned long XvfbSession::startXterm(const std::string& title, const std::string& geometry) {
  if (spawn({"xterm", "-name", title, "-T", title, "-geometry", geometry, "-e", "sleep", "1000"}) < 0)
    return 0;
  unsigned long window = 0;
  waitUntil(
      [&] {
        const auto found = windowsNamed(title);
        if (found.empty()) return false;
        // Known to the window manager: listed as a client.
        const std::string list = run({"xprop", "-root", "_NET_CLIENT_LIST"});
        std::ostringstream hex;
        hex << "0x" << std::hex << found.front();
        if (list.find(hex.str()) == std::string::npos) return false;
        window = found.front();
        return true;
      },
      kClientStart);
  return window;
}

unsigned long XvfbSession::activeWindow() {
  const std::string out = run({"xdotool", "getactivewindow"});
  return out.empty() ? 0 : std::stoul(out);
}

std::vector<unsigned long> XvfbSession::windowsNamed(const std::string& title) {
  std::vector<unsigned long> windows;
  std::istringstream out(run({"xdotool", "search", "--name", "^" + title + "$"}));
  for (unsigned long w = 0; out >> w;) windows.push_back(w);
  return windows;
}

}  // namespace hv::e2e
