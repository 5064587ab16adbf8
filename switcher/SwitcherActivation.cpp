// From a hotkey press to a visible switcher, and from the release of the modifier back to the user's work:
// the timed show passes, hiding, and acting on the selection.
#include <algorithm>
#include <iostream>

#include "model/BookmarkOpening.h"
#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

// The desktop entry or program of an application: a URL, or a plain path.
QUrl applicationUrl(const std::string& text) {
  const QString s = QString::fromStdString(text);
  return s.startsWith('/') ? QUrl::fromLocalFile(s) : QUrl(s);
}

// A link that passed the link rules either names its scheme ("ftp://host") or is a web address
// ("example.com"), opened over http. Nothing when it does not parse as an address.
std::optional<QUrl> linkUrl(const std::string& link) {
  const QString text = QString::fromStdString(link).trimmed();
  const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text,
                 QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

// One line on standard error, whatever the stored name holds; nothing is changed or removed.
void reportNotOpened(const Bookmark& bookmark, const std::string& why) {
  constexpr std::size_t kShownName = 64;
  const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::size_t end = std::min(bookmark.displayName.size(), kShownName);
  while (end > 0 && end < bookmark.displayName.size() && continues(bookmark.displayName[end])) --end;
  std::string name = bookmark.displayName.substr(0, end);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
  std::cerr << "halverdine: the bookmark \"" << name << "\" is not opened: " << why << std::endl;
}

bool opensWhenChosenBy(SetBookmarkType how) {
  return how == SetBookmarkType::Tap || how == SetBookmarkType::Keyboard;
}

}  // namespace

// The delays count from the press that opens the switch, so that its handling (the lists read, the
// applications reloaded) overlaps the wait for the first pass rather than adding to it.
void SwitcherCore::showPanels(const std::function<void()>& completion) {
  SwitcherCore& core = shared();
  MainQueue& queue = platform().mainQueue;
  const Duration spent = core.showingPressedAt_
                             ? std::chrono::round<Duration>(queue.now() - *core.showingPressedAt_)
                             : Duration(0);
  core.showingPressedAt_.reset();
  const auto after = [spent](Duration delay) { return std::max(Duration(0), delay - spent); };
  model().visible = true;
  cancelAll({core.openWork, core.openSecondWork, core.canHoverWork});
  core.openWork = queue.asyncAfter(after(kFirstShowPass), [] { presentPanelsWhileHeld(); });
  core.openSecondWork = queue.asyncAfter(after(kSecondShowPass), [] { presentPanelsWhileHeld(); });
  core.canHoverWork = queue.asyncAfter(after(kHoverDelay), [] { model().canHover = true; });
  hotkeys().enable(kNextBookmark);
  completion();
}

// A press handled late (on a busy machine) may have its quick release waiting unread already: the panels
// of a switch held by a modifier come on screen only while the key state says it is held now. A switch
// whose modifier is up is left to its release, or to the key-state poll, to end.
void SwitcherCore::presentPanelsWhileHeld() {
  const ModifierFlags held = shared().switchModifier_;
  if (held == 0 || (platform().modifiers.currentFlags() & held)) presentPanels();
}

void SwitcherCore::reloadApplicationsAndShow(const std::function<void()>& completion) {
  loadApplications();
  showPanels(completion);
}

void SwitcherCore::hidePanels(bool activate) {
  SwitcherCore& core = shared();
  SwitcherModel& m = model();
  core.switchModifier_ = 0;
  m.visible = false;
  m.canHover = false;
  m.mode = SwitcherMode::Default;
  hotkeys().disable(kNextBookmark);
  // The hover permission goes too, so that the next showing allows hovering only from its own 0.15 s;
  // and an auto-repeat never outlives the showing (a disabled hotkey delivers no key-up to stop it).
  cancelAll({core.openWork, core.openSecondWork, core.canHoverWork, core.modifierPoll_});
  stopHotkeyRepeat();
  fadeOutPanels();
  if (activate && core.activate && !m.closeWindowsActive()) activateSelection();
  if (auto owner = platform().workspace.menuBarOwningApplication()) {
    platform().workspace.activate(*owner, false);
  }
  m.reset();
  // Stepping only through windows belongs to the switch that began it, however that switch ends: an
  // Escape closes it before the modifier's release, which then reaches a hidden switcher.
  if (m.switchOnlyWindows()) m.switchOnlyWindows = false;
}

// A window of the selected application, else the application, else the bookmark.
void SwitcherCore::activateSelection() {
  SwitcherModel& m = model();
  if (m.activeWindow() && m.activeApp()) {
    // A window that cannot be raised by itself (no accessibility element) brings its application
    // forward, rather than closing the switcher and bringing nothing.
    if (m.windowsAXUI().contains(m.activeWindow()->windowNumber)) {
      activateWindow(m.activeApp()->app, m.activeWindow()->windowNumber);
    } else {
      activateApplication(*m.activeApp());
    }
    m.activeWindow = std::nullopt;
  } else if (m.activeApp()) {
    activateApplication(*m.activeApp());
  } else if (BookmarkPtr bookmark = m.activeBookmark()) {
    const bool onlyByClick = Models::shared().applicationStateModel.bookmarkOnlyClick();
    if (onlyByClick && !opensWhenChosenBy(m.lastBookmarkActiveType())) return;
    platform().mainQueue.async([bookmark] { openBookmark(*bookmark); });
  }
}

void SwitcherCore::activateWindow(const RunningApplicationInfo& application, WindowNumber window) {
  const auto& list = model().windows();
  const bool listed = std::any_of(list.begin(), list.end(),
                                  [window](const RunningWindow& w) { return w.windowNumber == window; });
  if (!listed) return;
  const auto& elements = model().windowsAXUI();
  auto element = elements.find(window);
  if (element == elements.end()) return;
  Platform& p = platform();
  const Pid process = application.processIdentifier;
  p.windowServer.setFrontProcessWithWindow(process, window);
  p.windowServer.postEventRecord(process, makeKeyEventRecord(window, 0x01));
  p.windowServer.postEventRecord(process, makeKeyEventRecord(window, 0x02));
  p.accessibility.raise(element->second.window);
}

Bytes SwitcherCore::makeKeyEventRecord(WindowNumber window, std::uint8_t marker) {
  Bytes record(248, 0);
  record[4] = 0xF8;
  record[8] = marker;
  std::fill(record.begin() + 32, record.begin() + 48, 0xFF);
  record[58] = 0x10;
  for (int i = 0; i < 4; ++i) record[60 + i] = static_cast<std::uint8_t>(window >> (8 * i));
  return record;
}

void SwitcherCore::activateApplication(const RunningApplication& application) {
  Workspace& workspace = platform().workspace;
  workspace.activate(application.app, true);
  workspace.unhide(application.app);
  if (!application.app.bundleURL) return;
  std::optional<QUrl> url;
  if (application.app.bundleIdentifier) url = workspace.urlForApplication(*application.app.bundleIdentifier);
  workspace.openApplication(url.value_or(applicationUrl(*application.app.bundleURL)));
}

void SwitcherCore::openBookmark(const Bookmark& bookmark) {
  Workspace& workspace = platform().workspace;
  if (const std::string refusal = refusalToOpen(bookmark, workspace); !refusal.empty()) {
    return reportNotOpened(bookmark, refusal);
  }
  // Only an application bookmark launches anything; a file or folder goes to the desktop's handler even
  // when it is executable (every file on some sticks is).
  if (bookmark.type == BookmarkType::ApplicaionType) return workspace.openApplication(*bookmark.path);
  if (bookmark.path) return workspace.openURL(*bookmark.path);
  if (auto url = linkUrl(*bookmark.link)) return workspace.openURL(*url);
  reportNotOpened(bookmark, "Its link is no valid address.");
}

void SwitcherCore::quitApplication(const RunningApplication& application) {
  const ApplicationShell& self = platform().application;
  if (application.app.processIdentifier == self.processIdentifier() ||
      application.app.bundleIdentifier == self.bundleIdentifier() || application.app.drawsDesktop) {
    return;
  }
  platform().workspace.terminate(application.app);
}

}  // namespace hv
