#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <optional>
#include <string>

namespace hv::x11 {

// The badges that applications publish for their launcher entries: the session bus signal
// com.canonical.Unity.LauncherEntry "Update" (app_uri "application://<id>.desktop", properties with
// "count" and "count-visible"). Kept per desktop-entry id. Without a session bus there are simply none;
// the bus is joined once the event loop runs.
class LauncherBadges : public QObject {
  Q_OBJECT
 public:
  LauncherBadges();

  // The badge text of the entry: its count while it is visible.
  std::optional<std::string> badge(const QString& desktopId) const;

 public Q_SLOTS:
  // Properties not present keep their last value, as the signal sends only what changed.
  void update(const QString& appUri, const QVariantMap& properties);

 private:
  struct Badge {
    qint64 count = 0;
    bool visible = false;
  };
  std::map<QString, Badge> badges_;
};

}  // namespace hv::x11
