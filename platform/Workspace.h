#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

#include "platform/RunningApplicationInfo.h"
#include "platform/Signal.h"

namespace hv {

// The running applications and the desktop's launcher. Signals are delivered on the main thread.
class Workspace {
 public:
  virtual ~Workspace() = default;

  // Every running application (any activation policy), in the workspace's order.
  virtual std::vector<RunningApplicationInfo> runningApplications() const = 0;
  // The application of the active window.
  virtual std::optional<RunningApplicationInfo> menuBarOwningApplication() const = 0;
  // The .desktop file of an application id, when the desktop knows one.
  virtual std::optional<QUrl> urlForApplication(const std::string& bundleIdentifier) const = 0;

  // Brings the application forward. Without `ignoringOtherApps` this acts only while our own program is
  // the active one, so that it never undoes a switch the user made meanwhile.
  virtual void activate(const RunningApplicationInfo& application, bool ignoringOtherApps) = 0;
  virtual void unhide(const RunningApplicationInfo& application) = 0;
  // Opens (launches, or activates when it runs) the application of the desktop entry at a file URL; a
  // program is never started by itself. Anything else goes to the desktop's handler, as openURL.
  virtual void openApplication(const QUrl& url) = 0;
  // Opens a URL with the desktop's handler: files and folders with the application for their type, links
  // with the one for their scheme. A file is never run, executable or not.
  virtual void openURL(const QUrl& url) = 0;
  // Asks the application politely to quit (closes its windows); never a signal.
  virtual void terminate(const RunningApplicationInfo& application) = 0;
  // The name of the desktop entry at `path` when it is a readable entry of an application (empty when it
  // names none); none for any other file.
  virtual std::optional<std::string> applicationEntryName(const QString& path) const = 0;
  // The desktop entry of the application that opens the file or folder by default (the user's choice for
  // its type, as the desktop keeps it); none when no application does.
  virtual std::optional<QUrl> defaultApplicationForFile(const QString& path) const = 0;

  Signal<std::optional<RunningApplicationInfo>> didLaunchApplication;
  Signal<std::optional<RunningApplicationInfo>> didTerminateApplication;
  Signal<std::optional<RunningApplicationInfo>> didActivateApplication;
  Signal<> activeSpaceDidChange;
};

}  // namespace hv
