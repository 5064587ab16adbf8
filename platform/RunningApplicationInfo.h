#pragma once

#include <optional>
#include <string>

#include "platform/ApplicationShell.h"
#include "platform/Types.h"

namespace hv {

// What the workspace tells about one running application (the platform's running-application object).
struct RunningApplicationInfo {
  // The application's identity: its process, or, for the processes of one desktop program (two
  // terminals), a number of the program's own that no process has. Windows name their application by it.
  Pid processIdentifier = 0;
  // The desktop-entry id, or the window class when there is none.
  std::optional<std::string> bundleIdentifier;
  // The .desktop file of the application, as a file:// URL.
  std::optional<std::string> bundleURL;
  // Of its earliest process.
  std::optional<Date> launchDate;
  std::string localizedName;
  // Only regular applications are switched between.
  ActivationPolicy activationPolicy = ActivationPolicy::Regular;
  // The process draws the desktop itself (it owns a desktop-type window): never asked to quit.
  bool drawsDesktop = false;

  friend bool operator==(const RunningApplicationInfo&, const RunningApplicationInfo&) = default;
};

}  // namespace hv
