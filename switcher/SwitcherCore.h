#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Bookmark.h"
#include "model/RunningApplication.h"
#include "model/RunningWindow.h"
#include "model/WindowAXUI.h"
#include "platform/HotkeyCenter.h"
#include "platform/Platform.h"
#include "switcher/SerialWorker.h"

namespace hv {

class SwitcherModel;
enum class SwitcherMode;

// The switcher engine. One shared instance exists; its operations are static and work on it and on
// Models::shared(). Everything runs on the main thread: the hotkeys, the modifier monitors, the desktop's
// signals and the delayed steps (main-queue work items and one repeating timer, kept in the fields below
// so that a newer step cancels the pending older one). Two kinds of work leave the main thread: preview
// captures and accessibility reads, each on a serial worker that hands its result back to the main queue.
//
// The operations are grouped by concern, one source file each:
//   SwitcherCore.cpp          the shared instance and start-up
//   SwitcherPanels.cpp        one panel per screen: build, present, fade out, arrow keys
//   SwitcherActivation.cpp    showing and hiding; activating the chosen window, application or bookmark
//   SwitcherApplications.cpp  the running applications (most recently used first) and desktop signals
//   SwitcherHotkeys.cpp       the seven hotkeys, the modifier monitors, the auto-repeat
//   SwitcherMoves.cpp         moving the selection through applications, windows and bookmarks
//   SwitcherWindows.cpp       window lists, previews and the accessibility windows
//
// On purpose, and to be kept (each mends a fault of the first design):
//   - two applications are equal when both their launch time and their process match, so two started in
//     the same instant stay apart in the list and in the selection;
//   - an activation moves only the activated application to the front; other entries that shared its old
//     time stay where they were instead of leaving the list with it;
//   - each read of the accessibility windows replaces what the map held for the processes it read, so the
//     entries of closed windows and ended applications do not pile up until switching becomes impossible;
//   - the termination signal (and SIGINT, a Ctrl-C in a terminal, as well) ends the program on the main
//     loop through the platform's pipe, never inside the signal handler, where only async-signal-safe
//     calls are allowed.
class SwitcherCore {
 public:
  // One screen's panel, under the screen it was made for.
  struct Panel {
    Screen screen;
    std::shared_ptr<PanelWindow> window;
  };
  // The applications an accessibility read covers: one, or every regular application (none).
  using ApplicationScope = std::optional<RunningApplicationInfo>;

  // Hotkey names, also their stored keys' suffixes.
  static constexpr const char* kShowNextApplication = "showSearchPanelNextApplication";
  static constexpr const char* kShowPreviousApplication = "showSearchPanelPrevApplication";
  static constexpr const char* kNextBookmark = "nextBookmark";
  static constexpr const char* kPreviousBookmark = "prevBookmark";
  static constexpr const char* kNextBookmarkSectionSign = "nextBookmarkSectionSign";
  static constexpr const char* kPreviousBookmarkSectionSign = "prevBookmarkSectionSign";
  static constexpr const char* kNextWindow = "nextWindow";

  static constexpr Duration kFirstShowPass{40};
  static constexpr Duration kSecondShowPass{200};
  static constexpr Duration kHoverDelay{150};
  static constexpr Duration kFade{140};
  static constexpr Duration kRepeatDelay{250};
  static constexpr Duration kRepeatInterval{80};
  // How often the real key state is read while a switch is open, so that a release that never
  // arrives as an event still ends it.
  static constexpr Duration kModifierPoll{100};

  explicit SwitcherCore(Platform& platform);
  SwitcherCore(const SwitcherCore&) = delete;
  SwitcherCore& operator=(const SwitcherCore&) = delete;
  ~SwitcherCore();

  // Created on first use from the installed platform.
  static SwitcherCore& shared();
  // Drops the shared engine with its panels, grabs and observers (tests start each case afresh).
  static void resetShared();

  // ---- Start-up -----------------------------------------------------------------------------------
  // Panels, hotkeys, the applications, the windows and their accessibility elements, then the
  // observers of the desktop.
  static void start();

  // ---- Panels ---------------------------------------------------------------------------------------
  // Closes the panels and builds one for each current screen.
  static void createPanels();
  static void createPanel(const Screen& screen);
  static void closePanels();
  // One show pass: each panel framed to its live screen, brought in front, made key and faded in.
  static void presentPanels();
  // A show pass of a switch held by a modifier, once the key state says it is still held.
  static void presentPanelsWhileHeld();
  static void fadeOutPanels();
  // The live screen that stands for a recorded one: the first with the same display number.
  static std::optional<Screen> screenMatching(const std::vector<Screen>& screens, const Screen& screen);
  // Arrow keys reaching a panel while the switcher is visible.
  static void panelKeyDown(const PanelWindow& panel, int keyCode);

  // ---- Showing, hiding, activation ------------------------------------------------------------------
  static void showPanels(const std::function<void()>& completion);
  static void reloadApplicationsAndShow(const std::function<void()>& completion);
  static void hidePanels(bool activate);
  static void activateWindow(const RunningApplicationInfo& application, WindowNumber window);
  static void activateApplication(const RunningApplication& application);
  static void openBookmark(const Bookmark& bookmark);
  static void quitApplication(const RunningApplication& application);
  // The record that makes a window key inside its process (`marker` 1 for the first, 2 for the second).
  static Bytes makeKeyEventRecord(WindowNumber window, std::uint8_t marker);

  // ---- Running applications -------------------------------------------------------------------------
  static void loadApplications();
  // As loadApplications, then the menu-bar owner's entry is selected.
  static void reloadApplications();
  static std::vector<RunningApplicationPtr> makeRunningApplications(
      const std::vector<RunningApplicationInfo>& applications, const std::vector<DockItem>& dock);
  static RunningApplicationPtr makeRunningApplication(const RunningApplicationInfo& application,
                                                      const std::vector<DockItem>& dock);
  // A new entry; it observes the application's windows when window switching is possible.
  static RunningApplicationPtr newRunningApplication(const RunningApplicationInfo& application, Date date,
                                                     std::optional<std::string> badge);
  // The position of the same running application (the same process) in the list.
  static std::optional<std::size_t> indexOfApplication(const std::vector<RunningApplicationPtr>& list,
                                                       const RunningApplication& entry);
  // Moves the application of that process to its new time in the list.
  static void reorderApplications(Date date, Pid process);
  static std::vector<DockItem> dockItems();
  static bool canShowApplicationBadges();
  static bool canSwitchWindows();
  static void onApplicationTerminated();
  static void onApplicationLaunched(const std::optional<RunningApplicationInfo>& application);
  static void onApplicationActivated(const std::optional<RunningApplicationInfo>& application);
  static void onActiveSpaceChanged();

  // ---- Hotkeys, modifier monitors, auto-repeat --------------------------------------------------------
  static void registerHotkeys();
  // The shortcuts registerHotkeys takes, as stored in `defaults` or else by default; reads only. A
  // program can hold them before the engine exists, so that no press is lost while it starts.
  static std::vector<Shortcut> hotkeyShortcuts(const UserDefaults& defaults);
  static void onShowSearchPanelNextApplication();
  static void onShowSearchPanelPrevApplication();
  static void onNextBookmark();
  static void onPrevBookmark();
  static void onNextBookmarkSectionSign();
  static void onPrevBookmarkSectionSign();
  static void onNextWindow();
  static void advanceNext();
  static void advancePrevious();
  static void advanceWindowOfActiveApplication();
  // One entry of the on-screen window list: counts the launcher's windows and flags one that starts
  // more than a point above the main display.
  static void isDockOverlayWindow(const WindowInfo& window, int& count, bool& flag);
  static void handleFlagsChanged(ModifierFlags flags);
  // The key-state poll: reads the held modifiers and, when the switch's own modifier is up, takes the
  // road of its release. Runs right after a first press (once the keyboard is ours) and every
  // kModifierPoll while the switch is open.
  static void checkSwitchModifier();
  // The modifier whose release ends a switch opened by this shortcut: Command, else Option, else
  // Control, else Shift; 0 for a shortcut without one (nothing to wait for).
  static ModifierFlags switchModifierOf(const Shortcut& shortcut);
  // Leaves the column-count editor from the keyboard: Escape closes the switcher without acting.
  static bool leaveColumnEditing(int keyCode);
  static void startHotkeyRepeat(std::function<void()> action);
  static void scheduleHotkeyRepeatTimer(std::function<void()> action);
  static void stopHotkeyRepeat();
  static HotkeyCenter& hotkeys();
  // The shortcut of a hotkey now: the one in use once registered, else its default; none for an unknown
  // name and for one whose key could not be grabbed (another program holds it, or the keyboard layout
  // lacks the key). What the onboarding tells the user to press.
  static std::optional<Shortcut> hotkeyShortcut(const std::string& name);

  // ---- Selection moves -------------------------------------------------------------------------------
  static void nextApplication(bool repeat);
  static void previousApplication(bool repeat);
  static void nextWindow(bool repeat, bool onlyWindows);
  static void previousWindow(bool repeat);
  static void nextBookmark(bool repeat);
  static void previousBookmark(bool repeat);
  static void moveLeft();
  static void moveRight();
  static void moveDown(const Screen& screen);
  static void moveUp(const Screen& screen);
  // The columns the screen's grid shows, else its stored count or what fits its width.
  static int bookmarkColumns(const Screen& screen);
  static bool hasUniformBookmarkColumns();

  // ---- Windows, previews, accessibility windows -------------------------------------------------------
  // The titled normal windows of every space of every display; refills currentSpacess.
  static std::vector<RunningWindow> listWindows();
  static bool hasWindowBounds(const WindowInfo& window);
  // A window with its title, none when it has none; without a preview.
  static std::optional<RunningWindow> makeRunningWindow(WindowNumber window, Pid owner, SpaceId space);
  // Lists the windows into the model and captures their previews off the main thread.
  static void refreshWindowList();
  // Captures the previews of the windows off the main thread, while the switcher shows.
  static void refreshWindowPreviews(std::vector<RunningWindow> windows);
  // Lists the windows into the model; their previews are captured once every panel of the showing has
  // drawn its first frame, or at the second show pass, whichever comes first, and only while the
  // switcher shows.
  static void refreshWindowListOnceShown();
  // The pixel height previews are captured at: as the windows strip draws them on the densest screen.
  static int previewPixelHeight();
  // Fresh titles and previews (at most `height` pixels high) of the windows on the shown spaces; the
  // others unchanged. Any thread.
  static std::vector<RunningWindow> captureWindowPreviews(const std::vector<RunningWindow>& windows,
                                                          const std::vector<SpaceId>& currentSpaces,
                                                          int height, const WindowServer& server);
  static std::optional<QImage> downscaled(const QImage& image, double height);
  // Reads the accessibility windows on the calling (main) thread; the result reaches the model on the
  // next turn of the main queue.
  static void loadWindowsAXUI(const ApplicationScope& application);
  // The same read on the background queue. A newer read replaces a pending older one it covers.
  static void reloadWindowsAXUI(const ApplicationScope& application);
  static std::map<WindowNumber, WindowAXUI> collectWindowsAXUI(
      Accessibility& accessibility, const std::vector<RunningApplicationInfo>& applications);
  // A read of every application replaces the map; a read of one replaces that application's entries.
  static void mergeWindowsAXUI(const std::map<WindowNumber, WindowAXUI>& read, const ApplicationScope& scope);

  // ---- Fields -----------------------------------------------------------------------------------------
  // The space shown now on each display, refilled by every window listing.
  std::vector<SpaceId> currentSpacess;
  // Gate of the hotkeys and of activation on hide; true for the whole run.
  const bool activate = true;
  // The panel of each screen, keyed by the screen's identity.
  std::map<ScreenId, Panel> windows;
  // When each application (process) was last launched, activated or found owning the menu bar.
  std::map<Pid, Date> dates;
  WorkItemPtr hotkeyRepeatTimer;
  WorkItemPtr hotkeyRepeatWork;
  WorkItemPtr openWork;
  WorkItemPtr openSecondWork;
  WorkItemPtr canHoverWork;
  WorkItemPtr getWindowsAXUIWork;

 private:
  static Platform& platform();
  static SwitcherModel& model();
  static void cancelAll(std::initializer_list<WorkItemPtr> items);
  static void onHotkeyDown(const char* name, const std::function<void()>& move);
  static void startModifierPoll();
  static bool dockOverlayShown();
  static void activateSelection();
  static void observeDesktop();
  static void storeWindowList(std::vector<RunningWindow> list);
  static void handOverPreviews(std::uint64_t generation, std::vector<RunningWindow> captured);
  static void onPanelFrameShown();
  static void captureAwaitedPreviews();
  static SerialWorker::Work beginWindowsAXUIRead(const ApplicationScope& scope);
  static std::vector<RunningApplicationInfo> regularApplications();

  Platform& platform_;
  HotkeyCenter hotkeys_;
  SerialWorker previewWorker_;
  SerialWorker accessibilityWorker_;
  WorkItemPtr previewWork_;
  // The first frames the showing's capture waits for (none: it waits for nothing), and its deadline.
  std::optional<std::size_t> framesAwaited_;
  WorkItemPtr previewDeadline_;
  WorkItemPtr modifierPoll_;
  // The modifier held down for the open switch; 0 at rest.
  ModifierFlags switchModifier_ = 0;
  // When the press that opens the switch began to be handled: its show passes count from there.
  std::optional<TimePoint> showingPressedAt_;
  ApplicationScope getWindowsAXUIScope_;
  // Counts the window lists stored in the model; a capture of an older list only lends its previews.
  std::uint64_t windowListGeneration_ = 0;
  // Last: the connections go first when the engine is dropped.
  Cancellables observers_;
};

}  // namespace hv
