#pragma once

#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

#include "model/SwitcherModel.h"
#include "panel/AppsLayout.h"
#include "platform/MainQueue.h"
#include "platform/Published.h"
#include "platform/Throttle.h"

namespace hv {

// What the applications row of one panel draws: a mirror of the switcher model that follows it only
// while the switcher is visible, with the selection throttled to one redraw per 0.01 s. It also turns
// hover and clicks on the cards into selection.
class ActiveAppsViewModel : public ObservableObject {
 public:
  static constexpr Duration kThrottle{10};

  ActiveAppsViewModel(SwitcherModel& model, MainQueue& queue);

  Published<std::vector<RunningApplicationPtr>> applications;
  Published<RunningApplicationPtr> activeApp;
  Published<std::optional<RunningWindow>> activeWindow;
  Published<std::vector<RunningWindow>> windows;
  // The reference square of each card, by the application's id; only cards of the current list.
  Published<std::map<QUuid, QRectF>> intersects;
  Published<double> appsWidth;

  // The screen of the panel (none: the main screen) for the cards' scale.
  void setScreen(std::optional<Screen> screen);
  double scale() const;

  struct Card {
    bool active = false;
    BadgeVisible badgeVisible = BadgeVisible::Auto;
    int windowsCount = 0;
    friend bool operator==(const Card&, const Card&) = default;
  };
  Card card(const RunningApplication& application) const;

  // The pointer moved onto a card (true) or left it (false); the row passes whether it is enabled.
  void hovered(const RunningApplicationPtr& application, bool inside, bool enabled);
  // A click on a card: select its application and close the switcher, activating the selection.
  void clicked(const RunningApplicationPtr& application);

 private:
  void storeApplications(std::vector<RunningApplicationPtr> list);
  void measure();

  SwitcherModel& model_;
  std::optional<Screen> screen_;
  Throttle<RunningApplicationPtr> activeAppThrottle_;
  Throttle<std::optional<RunningWindow>> activeWindowThrottle_;
  Cancellables cancellables_;
};

// The same application: the same entry or the same process. Two entries without a bundle identifier,
// or two instances of one application, are never the same.
bool sameApplication(const RunningApplication* a, const RunningApplication& b);

}  // namespace hv
