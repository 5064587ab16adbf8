/*
 * Forwards each call to a GIO module loaded on first use; when the module cannot be loaded,
 * lookups give none and actions return false with a reason.
 */
#include "platform/x11/DesktopApplications.h"

#include "platform/OnDemandModule.h"
#include "platform/x11/gio/GioApplications.h"

namespace hv::x11 {
namespace {

// Loaded at the first use, from whichever thread comes first (the scan of the desktop entries, mostly).
GioApplications* gio() {
  // A function-local static is initialised only once, even when first calls arrive at the same
  // time from several threads.
  static OnDemandModule module(QStringLiteral("gio.so"),
                               QStringLiteral("no application entry is read, started or asked for"));
  return module.instance<GioApplications>();
}

QString missing() {
  return QStringLiteral("the desktop's application library (GIO) cannot be loaded");
}

}  // namespace

std::optional<DesktopEntry> loadApplicationEntry(const QString& path, const QString& id) {
  GioApplications* applications = gio();
  return applications ? applications->loadApplicationEntry(path, id) : std::nullopt;
}

bool launchApplicationEntry(const QString& path, QString* error) {
  if (GioApplications* applications = gio()) return applications->launchApplicationEntry(path, error);
  // `error` may be null; the reason is written only when the caller gave a place for it.
  if (error) *error = missing();
  return false;
}

std::optional<DesktopEntry> defaultApplicationForFile(const QString& path) {
  GioApplications* applications = gio();
  return applications ? applications->defaultApplicationForFile(path) : std::nullopt;
}

bool openWithDefaultApplication(const QUrl& url, QString* error) {
  if (GioApplications* applications = gio()) return applications->openWithDefaultApplication(url, error);
  if (error) *error = missing();
  return false;
}

}  // namespace hv::x11
