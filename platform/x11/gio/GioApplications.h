#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <optional>

#include "platform/x11/DesktopEntry.h"

namespace hv::x11 {

// The desktop's own library for applications (GIO), behind platform/x11/DesktopApplications.h. It lives
// in a module of its own (gio.so), so that GIO and the libraries behind it (GObject, GModule, libmount,
// libblkid, SELinux, libffi) load once the hotkeys are held, not at the program's exec.
class GioApplications {
 public:
  virtual ~GioApplications() = default;
  virtual std::optional<DesktopEntry> loadApplicationEntry(const QString& path, const QString& id) = 0;
  virtual bool launchApplicationEntry(const QString& path, QString* error) = 0;
  virtual std::optional<DesktopEntry> defaultApplicationForFile(const QString& path) = 0;
  virtual bool openWithDefaultApplication(const QUrl& url, QString* error) = 0;
};

}  // namespace hv::x11

#define HV_GIO_APPLICATIONS_IID "org.halverdine.GioApplications/1"
Q_DECLARE_INTERFACE(hv::x11::GioApplications, HV_GIO_APPLICATIONS_IID)
