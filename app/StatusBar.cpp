/*
 * A single status item whose creation first builds the shared models.
 */
#include "app/StatusBar.h"

#include "model/Models.h"

namespace hv {

StatusBar::StatusBar() {
  Models::shared();
}

StatusBar& StatusBar::shared() {
  static StatusBar instance;
  return instance;
}

void StatusBar::buildMenu() {}

}  // namespace hv
