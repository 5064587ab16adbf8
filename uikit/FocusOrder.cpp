#include "uikit/FocusOrder.h"

#include <QWidget>

#include "uikit/Environment.h"

namespace hv::kit {

void FocusOrder::attach(const QWidget& input) {
  index_ = selectedFocusIndex(&input);
  following_ = index_->observe([this](const int& index) { check(index); });
  check(index_->get());
}

void FocusOrder::check(int index) {
  if (index == order_ && target_.isVisible()) target_.setFocus(Qt::OtherFocusReason);
}

}  // namespace hv::kit
