#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace hv::fake {

// The running applications as the test sets them, and a record of every request made of them.
class FakeWorkspace : public Workspace {
 public:
  std::vector<RunningApplicationInfo> applications;
  std::optional<Pid> menuBarOwner;
  std::map<std::string, QUrl> applicationUrls;
  // Desktop entries of applications by path, with their names; and the default opener by file suffix.
  std::map<QString, std::string> applicationEntries;
  std::map<QString, QUrl> defaultApplications;

  struct Request {
    std::string
        what;  // "activate", "activate ignoring", "unhide", "open application", "open url", "terminate"
    std::string target;
    friend bool operator==(const Request&, const Request&) = default;
  };
  std::vector<Request> requests;

  std::vector<RunningApplicationInfo> runningApplications() const override { return applications; }
  std::optional<RunningApplicationInfo> menuBarOwningApplication() const override {
    for (const auto& a : applications) {
      if (menuBarOwner && a.processIdentifier == *menuBarOwner) return a;
    }
    return std::nullopt;
  }
  std::optional<QUrl> urlForApplication(const std::string& bundleIdentifier) const override {
    auto it = applicationUrls.find(bundleIdentifier);
    if (it == applicationUrls.end()) return std::nullopt;
    return it->second;
  }
  // Activating ignoring other applications takes effect at once: the application owns the menu bar and
  // the activation is reported. Without that option nothing changes, since our own program is never the
  // active one here.
  void activate(const RunningApplicationInfo& a, bool ignoringOtherApps) override {
    requests.push_back({ignoringOtherApps ? "activate ignoring" : "activate", a.localizedName});
    if (!ignoringOtherApps) return;
    menuBarOwner = a.processIdentifier;
    didActivateApplication.send(a);
  }
  void unhide(const RunningApplicationInfo& a) override { requests.push_back({"unhide", a.localizedName}); }
  void openApplication(const QUrl& url) override {
    requests.push_back({"open application", url.toString().toStdString()});
  }
  void openURL(const QUrl& url) override { requests.push_back({"open url", url.toString().toStdString()}); }
  void terminate(const RunningApplicationInfo& a) override {
    requests.push_back({"terminate", a.localizedName});
  }
  std::optional<std::string> applicationEntryName(const QString& path) const override {
    auto it = applicationEntries.find(path);
    if (it == applicationEntries.end()) return std::nullopt;
    return it->second;
  }
  std::optional<QUrl> defaultApplicationForFile(const QString& path) const override {
    auto it = defaultApplications.find(path.section(QLatin1Char('.'), -1));
    if (it == defaultApplications.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace hv::fake
