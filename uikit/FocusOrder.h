#pragma once

#include <optional>

#include "uikit/Binding.h"

class QWidget;

namespace hv::kit {

// A text input's place in the focus order of its environment (see selectedFocusIndex). The input takes
// the keyboard focus when it comes on screen while the index equals its order, and whenever the index is
// set to its order later. (Checking only then, and not at every repaint, keeps an input from grabbing the
// focus back again and again.)
class FocusOrder {
 public:
  explicit FocusOrder(QWidget& target) : target_(target) {}

  int order() const { return order_; }
  void setOrder(int order) { order_ = order; }
  // Called when the input is shown: finds the environment's index, follows it, and checks it once.
  void attach(const QWidget& input);

 private:
  void check(int index);

  QWidget& target_;
  int order_ = -1;
  std::optional<Binding<int>> index_;
  hv::Subscription following_;
};

}  // namespace hv::kit
