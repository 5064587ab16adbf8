#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Signal.h"
#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// The string setting `name` in an _XSETTINGS_SETTINGS value (either byte order); none when it is not
// there, is not a string, or the value is cut short.
std::optional<QString> xsettingsString(std::string_view data, std::string_view name);

// The XSETTINGS of the screen, as the settings manager publishes them: read at start and again whenever
// the manager changes them, starts or goes away. Lives on the main thread with a connection of its own.
class XSettings {
 public:
  // Null connection: no settings.
  explicit XSettings(std::unique_ptr<X11Connection> connection);
  ~XSettings();

  // The string setting now ("Net/ThemeName"); none without a manager or without that setting.
  std::optional<QString> string(std::string_view name) const;
  // Sent after the settings were read again.
  Signal<> changed;

 private:
  void read();
  void onEvent(const xcb_generic_event_t& event);

  std::unique_ptr<X11Connection> x_;
  xcb_atom_t selection_ = XCB_NONE;
  xcb_atom_t settings_ = XCB_NONE;
  xcb_atom_t manager_ = XCB_NONE;
  xcb_window_t owner_ = XCB_NONE;
  std::string data_;
};

}  // namespace hv::x11
