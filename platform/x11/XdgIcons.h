#pragma once

#include "platform/DesktopIcons.h"
#include "platform/x11/IconTheme.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"

namespace hv::x11 {

// Application icons on X11, in the order a user expects: the desktop entry's Icon through the icon
// themes; else the best _NET_WM_ICON among the application's windows (as the desktop last listed them);
// else the WM_HINTS icon pixmap of older programs. The windows' icons come first when only the program
// file that a process runs found the entry. Windows are read on a connection that any thread may use.
// Without a desktop or a connection there are no window icons.
class XdgIcons : public DesktopIcons {
 public:
  XdgIcons(const X11Desktop* desktop, const X11Connection* connection, const IconTheme& theme);

  std::optional<QImage> applicationIcon(const RunningApplicationInfo& application, int size) const override;
  std::optional<QImage> entryIcon(const QString& path, int size) const override;

 private:
  std::optional<QImage> windowIconOf(const std::vector<xcb_window_t>& windows, int size) const;

  const X11Desktop* desktop_;
  const X11Connection* connection_;
  const IconTheme& theme_;
};

}  // namespace hv::x11
