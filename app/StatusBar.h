#pragma once

namespace hv {

// The status item with its menu. A stand-in that the shell's tray item replaces: creating it is the first
// use of the models, which loads everything stored; building the menu does nothing yet.
class StatusBar {
 public:
  static StatusBar& shared();
  void buildMenu();

 private:
  StatusBar();
};

}  // namespace hv
