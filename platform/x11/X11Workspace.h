#pragma once

#include "platform/Workspace.h"
#include "platform/x11/X11Desktop.h"

namespace hv::x11 {

// The running applications and the launcher on X11. Without a display (`desktop` null) the lists are
// empty and the requests do nothing, but files and links still open.
class X11Workspace : public Workspace {
 public:
  X11Workspace(X11Desktop* desktop, DesktopEntries& entries, Pid ownPid);

  std::vector<RunningApplicationInfo> runningApplications() const override;
  std::optional<RunningApplicationInfo> menuBarOwningApplication() const override;
  std::optional<QUrl> urlForApplication(const std::string& bundleIdentifier) const override;
  void activate(const RunningApplicationInfo& application, bool ignoringOtherApps) override;
  void unhide(const RunningApplicationInfo& application) override;
  void openApplication(const QUrl& url) override;
  void openURL(const QUrl& url) override;
  void terminate(const RunningApplicationInfo& application) override;
  std::optional<std::string> applicationEntryName(const QString& path) const override;
  std::optional<QUrl> defaultApplicationForFile(const QString& path) const override;

 private:
  // The application's windows (over all its processes), front to back.
  std::vector<ClientWindow> windowsOf(const RunningApplicationInfo& application) const;
  const ClientWindow& frontWindow(const std::vector<ClientWindow>& windows) const;
  // The running application of that desktop entry (the processes of one entry are one application): the
  // one activated last when several share it.
  std::optional<Application> runningWithEntry(const QString& entryPath) const;

  X11Desktop* desktop_;
  DesktopEntries& entries_;
  Pid ownPid_;
  std::optional<Pid> lastActivated_;  // the identity of the application last brought forward
  Cancellables subscriptions_;
};

}  // namespace hv::x11
