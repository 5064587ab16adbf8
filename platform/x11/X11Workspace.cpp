#include "platform/x11/X11Workspace.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "platform/x11/DesktopApplications.h"

namespace hv::x11 {
namespace {

void report(const char* what, const QString& subject) {
  std::fprintf(stderr, "halverdine: %s: %s\n", what, qUtf8Printable(subject));
}

bool hasState(const ClientWindow& client, xcb_atom_t state) {
  return std::find(client.states.begin(), client.states.end(), state) != client.states.end();
}

}  // namespace

X11Workspace::X11Workspace(X11Desktop* desktop, DesktopEntries& entries, Pid ownPid)
    : desktop_(desktop), entries_(entries), ownPid_(ownPid) {
  if (!desktop_) return;
  subscriptions_.push_back(
      desktop_->launched.connect([this](const auto& info) { didLaunchApplication.send(info); }));
  subscriptions_.push_back(
      desktop_->terminated.connect([this](const auto& info) { didTerminateApplication.send(info); }));
  subscriptions_.push_back(
      desktop_->activated.connect([this](const auto& info) { didActivateApplication.send(info); }));
  subscriptions_.push_back(desktop_->desktopChanged.connect([this] { activeSpaceDidChange.send(); }));
}

std::vector<RunningApplicationInfo> X11Workspace::runningApplications() const {
  std::vector<RunningApplicationInfo> infos;
  if (!desktop_) return infos;
  for (const auto& app : desktop_->applications()) infos.push_back(app.info);
  return infos;
}

std::optional<RunningApplicationInfo> X11Workspace::menuBarOwningApplication() const {
  if (!desktop_) return std::nullopt;
  const auto owner = desktop_->activeOwner();
  if (!owner || *owner == ownPid_) return std::nullopt;
  if (auto app = desktop_->application(*owner)) return app->info;
  return std::nullopt;
}

std::optional<QUrl> X11Workspace::urlForApplication(const std::string& bundleIdentifier) const {
  if (const auto entry = entries_.byId(QString::fromStdString(bundleIdentifier))) return entry->url();
  return std::nullopt;
}

std::vector<ClientWindow> X11Workspace::windowsOf(const RunningApplicationInfo& application) const {
  return desktop_->windowsOf(application.processIdentifier, DesktopState::Order::FrontToBack);
}

void X11Workspace::activate(const RunningApplicationInfo& application, bool ignoringOtherApps) {
  if (!desktop_) return;
  // Without "ignoring other applications" an activation only follows our own: the user may have
  // switched to another application meanwhile, and that choice stands.
  if (!ignoringOtherApps && desktop_->activeOwner() != ownPid_) return;
  const auto windows = windowsOf(application);
  if (windows.empty()) return;
  desktop_->activateWindow(frontWindow(windows).window);
  lastActivated_ = application.processIdentifier;
}

// Bringing an application forward brings its most recent window that the user has not minimised; the
// minimised ones stay where the user put them, unless every window is minimised: then the most recent
// one comes back (activating a minimised window restores it).
const ClientWindow& X11Workspace::frontWindow(const std::vector<ClientWindow>& windows) const {
  const xcb_atom_t hidden = desktop_->connection().atoms().NET_WM_STATE_HIDDEN;
  const auto shown = std::find_if(windows.begin(), windows.end(),
                                  [&](const ClientWindow& c) { return !hasState(c, hidden); });
  return shown != windows.end() ? *shown : windows.front();
}

// Nothing is hidden on X11 but by minimising; activate() has restored a window already when all of
// them were minimised, so unhiding asks nothing more of the window manager.
void X11Workspace::unhide(const RunningApplicationInfo&) {}

std::optional<Application> X11Workspace::runningWithEntry(const QString& entryPath) const {
  if (!desktop_) return std::nullopt;
  const std::vector<Application> apps = desktop_->applications();
  // Applications that stay apart may share an entry (clients of other machines, or of no known
  // process): the one just brought forward is the one meant.
  const auto find = [&](const auto& names) -> std::optional<Application> {
    std::optional<Application> found;
    for (const auto& app : apps) {
      if (!app.entry || !names(app.entry->path)) continue;
      if (app.info.processIdentifier == lastActivated_) return app;
      if (!found) found = app;
    }
    return found;
  };
  // The switcher opens an entry by the path the entries gave it: that matches as it is, without asking
  // the disk. Only another path (a stored bookmark's) is compared by the file it leads to.
  if (auto found = find([&](const QString& path) { return path == entryPath; })) return found;
  const QString canonical = QFileInfo(entryPath).canonicalFilePath();
  return find([&](const QString& path) { return QFileInfo(path).canonicalFilePath() == canonical; });
}

void X11Workspace::openApplication(const QUrl& url) {
  if (!url.isValid() || !url.isLocalFile()) return report("not a file to open", url.toString());
  const QString path = url.toLocalFile();
  const QFileInfo file(path);
  if (!file.exists()) return report("no such file", path);
  if (file.isFile() && path.endsWith(QLatin1String(".desktop"))) {
    if (const auto running = runningWithEntry(path)) return activate(running->info, true);
    QString error;
    if (!launchApplicationEntry(path, &error)) report(qPrintable("cannot start (" + error + ")"), path);
    return;
  }
  openURL(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void X11Workspace::openURL(const QUrl& url) {
  // Addresses that only mean something on another system are never handed to the desktop's handler.
  if (!url.isValid() || url.scheme().isEmpty() || url.scheme().startsWith(QLatin1String("x-apple")))
    return report("not a link to open", url.toString());
  QString error;
  if (openWithDefaultApplication(url, &error)) return;
  // Files stay with the desktop's own choice; a link may still find a browser by the older conventions.
  if (url.isLocalFile() || !QDesktopServices::openUrl(url))
    report(qPrintable("nothing opens (" + error + ")"), url.toString());
}

void X11Workspace::terminate(const RunningApplicationInfo& application) {
  if (!desktop_) return;
  for (const auto& client : windowsOf(application)) desktop_->closeWindow(client.window);
}

std::optional<std::string> X11Workspace::applicationEntryName(const QString& path) const {
  const auto entry = loadApplicationEntry(path, QFileInfo(path).completeBaseName());
  if (!entry) return std::nullopt;
  return entry->name.toStdString();
}

std::optional<QUrl> X11Workspace::defaultApplicationForFile(const QString& path) const {
  const auto entry = x11::defaultApplicationForFile(path);
  if (!entry) return std::nullopt;
  return entry->url();
}

}  // namespace hv::x11
