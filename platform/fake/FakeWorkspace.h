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
  // File path -> the .desktop file of the application that opens it.
  std::map<QString, QUrl> openers;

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
  std::optional<QUrl> urlForApplicationToOpen(const QString& filePath) const override {
    auto it = openers.find(filePath);
    if (it == openers.end()) return std::nullopt;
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
  std::optional<QImage> iconForFile(const QString&, int size) const override {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::gray);
    return icon;
  }
};

}  // namespace hv::fake
