#pragma once

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/XvfbSession.h"

namespace hv::e2e {

// xsettingsd, the desktop's settings manager of these tests, serving the settings of a file of its own
// ("Net/ThemeName \"Adwaita\"", a line each). It reads the file again on SIGHUP, with two gaps: a SIGHUP
// before its handler is installed (after it has taken over the settings) ends it, and one that comes
// while it is busy with the server is lost (it says so itself). So a signal goes only to a manager that
// handles it, and again until the manager says it has read the file.
class SettingsManager {
 public:
  SettingsManager(XvfbSession& x, const std::string& settings) : x_(x), file_(nextFile(x)) {
    write(settings);
    pid_ = x_.spawn({"xsettingsd", "-c", file_});
    ready_ = waitUntil([&] { return !x_.running(pid_) || handlesSignal(pid_, SIGHUP); }, kPatience) &&
             x_.running(pid_);
  }
  SettingsManager(const SettingsManager&) = delete;
  SettingsManager& operator=(const SettingsManager&) = delete;

  // Serving its first settings, and ready to take others.
  bool ready() const { return ready_; }
  pid_t pid() const { return pid_; }

  // Serves `settings` from now on; false when the manager never read them.
  bool serve(const std::string& settings) {
    const int before = loads();
    write(settings);
    return ready_ && waitUntil(
                         [&] {
                           ::kill(pid_, SIGHUP);
                           return waitUntil([&] { return loads() > before; }, std::chrono::milliseconds(300));
                         },
                         kPatience);
  }

  // Ends the manager: the desktop then has no settings.
  void stop() { x_.stop(pid_); }

 private:
  static constexpr std::chrono::seconds kPatience{10};

  static std::string nextFile(XvfbSession& x) {
    static int made = 0;
    return x.folder() + "/xsettingsd-" + std::to_string(++made) + ".conf";
  }
  void write(const std::string& settings) { std::ofstream(file_) << settings << "\n"; }
  // How many times the manager has read its file, by what it says.
  int loads() const {
    std::ifstream log(x_.logOf(pid_));
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line.find(": Loaded ") != std::string::npos;
    return count;
  }

  XvfbSession& x_;
  const std::string file_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace hv::e2e
