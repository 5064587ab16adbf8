#pragma once

#include <QObject>
#include <QScreen>

#include <map>

#include "platform/Screens.h"

namespace hv::x11 {

// A display number that survives restarts: FNV-1a of the output's name, maker, model and serial.
DisplayNumber displayNumberOf(const QString& name, const QString& manufacturer, const QString& model,
                              const QString& serialNumber);

// The screens as Qt knows them. Each QScreen object keeps one ScreenId for as long as it exists; a screen
// plugged in again is a new object with a new id. Changes (added, removed, geometry, primary) are sent
// once per turn of the event loop however many arrive together.
class X11Screens : public Screens {
 public:
  X11Screens();

  std::vector<Screen> screens() const override;
  std::optional<Screen> mainScreen() const override;

 private:
  Screen describe(QScreen* screen) const;
  void watch(QScreen* screen);
  void changed();

  QObject context_;
  mutable std::map<QScreen*, ScreenId> ids_;
  mutable ScreenId nextId_ = 1;
  bool changePending_ = false;
};

}  // namespace hv::x11
