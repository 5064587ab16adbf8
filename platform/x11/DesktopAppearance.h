#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "platform/Appearance.h"
#include "platform/x11/XSettings.h"

class QDBusConnection;
class QDBusMessage;

namespace hv::x11 {

// The desktop's light or dark look: the settings portal's org.freedesktop.appearance color-scheme on the
// session bus when it states a preference, else an XSETTINGS Net/ThemeName containing "dark", else light.
// Both are followed live; the portal is asked without blocking once the event loop runs, so the XSETTINGS
// answer holds until it replies.
class DesktopAppearance : public QObject, public Appearance {
  Q_OBJECT

 public:
  // `xsettings` outlives the appearance.
  explicit DesktopAppearance(XSettings& xsettings);
  ~DesktopAppearance() override;

  bool isDark() const override { return dark_; }

  // The portal's color-scheme values: 1 prefers dark, 2 prefers light, anything else states nothing.
  static std::optional<bool> portalPrefersDark(unsigned value);
  static bool themeNameIsDark(const QString& themeName);

 private slots:
  // SettingChanged(group, key, value) of the portal.
  void onSettingChanged(const QDBusMessage& message);

 private:
  void followPortal(QDBusConnection& bus);
  void update();

  XSettings& xsettings_;
  std::optional<bool> portal_;
  bool dark_ = false;
  Subscription xsettingsChanged_;
};

}  // namespace hv::x11
