#pragma once

#include "uikit/Binding.h"

class QWidget;

namespace hv::kit {

// A text input's place in the focus order of its environment (see selectedFocusIndex). The input takes
// the keyboard focus at each of its updates while the index equals its order, and whenever an observable
// index is set to its order. As long as the index holds that value, the input takes the focus back at its
// next update: the owner moves the focus by changing the index.
class FocusOrder {
 public:
  explicit FocusOrder(QWidget& target) : target_(target) {}

  int order() const { return order_; }
  void setOrder(int order) { order_ = order; }
  // Called when the input is shown: follows the stores of the environment's index, if it reports them.
  void follow(const QWidget& input);
  // Reads the environment's index now and gives the target the focus when it equals the order.
  void check(const QWidget& input);

 private:
  void take(int index);

  QWidget& target_;
  int order_ = -1;
  hv::Subscription following_;
};

}  // namespace hv::kit
