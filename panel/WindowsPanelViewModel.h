#pragma once

#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

#include "model/SwitcherModel.h"
#include "panel/AppsLayout.h"
#include "platform/Keyboard.h"
#include "platform/MainQueue.h"
#include "platform/Published.h"
#include "platform/Throttle.h"

namespace hv {

// What the windows strip of one panel draws, and its own timing: hidden at every change of the active
// application, a preselection of one of its windows after a short delay, a fade-in once a window is
// the active one.
//
// States: hidden (opacity 0, nothing pending), waiting (opacity 0, a preselection pending), shown
// (opacity 1). The view animates the opacity; this object only holds where it goes.
class WindowsPanelViewModel : public ObservableObject {
 public:
  static constexpr Duration kThrottle{10};
  static constexpr Duration kPreselection{300};
  // After the down arrow left the windows row, the user gets longer to look.
  static constexpr Duration kLongPreselection{1000};

  WindowsPanelViewModel(SwitcherModel& model, MainQueue& queue, const ModifierMonitor& modifiers);
  ~WindowsPanelViewModel() override;

  Published<RunningApplicationPtr> activeApp;
  Published<std::vector<RunningWindow>> windows;
  Published<std::optional<RunningWindow>> activeWindow;
  Published<std::map<WindowNumber, WindowAXUI>> windowsAXUI;
  Published<bool> switchOnlyWindows;
  Published<HorizontalAlignment> switchWindowDirection;
  Published<bool> closeWindowsActive;
  // Where the strip's opacity goes: 0 at once, 1 with a short linear fade.
  Published<double> windowsOpacity;
  // The width the strip last took (set by the view; not published).
  double windowsWidth = 0;

  // Whether a preselection is pending.
  bool isWaiting() const { return dispatch_ && !dispatch_->isCancelled(); }

  // The windows of the active application, in the list's order.
  std::vector<RunningWindow> activeAppWindows() const;

  enum class Tile { None, ToApplications, Close };
  Tile leadingTile() const;
  Tile trailingTile() const;

  struct Card {
    bool active = false;
    // No accessibility element: the window cannot be raised by itself.
    bool disabled = false;
    friend bool operator==(const Card&, const Card&) = default;
  };
  Card card(const RunningWindow& window) const;

  // Where the strip goes over the applications row, from the row's card squares and width.
  apps::StripPlacement placement(const std::map<QUuid, QRectF>& intersects, double appsWidth) const;
  // The scale of the cards, for the tail.
  double bubbleScale(const std::optional<Screen>& screen) const;
  // The active application's position in the switcher's list.
  std::optional<int> activeAppIndex() const;

  // The pointer entered or left a window card.
  void selectWindow(const RunningWindow& window);
  // A click on a window card: select it and close the switcher, activating it.
  void openWindow(const RunningWindow& window);

 private:
  void activeAppChanged();
  void activeWindowChanged(const std::optional<RunningWindow>& window);
  void cancelPreselection();
  void preselectWindow(const RunningApplicationPtr& application, const RunningWindow& first,
                       const RunningWindow& last);
  void hide();
  bool ownedByActiveApplication(const RunningWindow& window) const;

  SwitcherModel& model_;
  MainQueue& queue_;
  const ModifierMonitor& modifiers_;
  // The pending preselection and fade-in; both end with this object.
  WorkItemPtr dispatch_;
  WorkItemPtr fadeIn_;
  Throttle<RunningApplicationPtr> activeAppThrottle_;
  Cancellables cancellables_;
};

}  // namespace hv
