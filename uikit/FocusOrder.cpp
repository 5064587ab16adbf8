#include "uikit/FocusOrder.h"

#include <QWidget>

#include "uikit/Environment.h"

namespace hv::kit {

void FocusOrder::follow(const QWidget& input) {
  following_ = selectedFocusIndex(&input).observe([this](const int& index) { take(index); });
}

void FocusOrder::check(const QWidget& input) {
  take(selectedFocusIndex(&input).get());
}

void FocusOrder::take(int index) {
  // Nothing happens while the input is not on screen.
  if (index == order_ && target_.isVisible() && !target_.hasFocus()) target_.setFocus(Qt::OtherFocusReason);
}

}  // namespace hv::kit
