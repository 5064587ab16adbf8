/*
 * Decides light or dark from two sources: the settings portal, read once asynchronously and
 * followed through SettingChanged, and the XSETTINGS theme name, followed through its changed
 * signal. portal_, whenever it holds a value, overrides XSETTINGS. Every source calls update,
 * which recomputes the answer and sends changed only when the result flips.
 */
#include "platform/x11/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "platform/x11/SessionBus.h"

namespace hv::x11 {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps the value in one variant more than it announces (Read gives v of v).
QVariant unwrap(QVariant value) {
  // Loops, so any depth of nesting is unwrapped, not just the one extra level.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

std::optional<bool> preference(const QVariant& value) {
  bool ok = false;
  // A value that is not an unsigned integer states nothing, leaving XSETTINGS to decide.
  const unsigned scheme = unwrap(value).toUInt(&ok);
  if (!ok) return std::nullopt;
  return DesktopAppearance::portalPrefersDark(scheme);
}

}  // namespace

DesktopAppearance::DesktopAppearance(XSettings& xsettings) : xsettings_(xsettings) {
  // The subscription stays in xsettingsChanged_ for as long as the object lives.
  xsettingsChanged_ = xsettings_.changed.connect([this] { update(); });
  // Gives an answer from XSETTINGS straight away, before the portal has been asked.
  update();
  joinSessionBusLater(this, [this](QDBusConnection& bus) { followPortal(bus); });
}

void DesktopAppearance::followPortal(QDBusConnection& bus) {
  // Connected before Read is sent so a change made while the reply is pending is not missed; the
  // empty service accepts the signal from any sender.
  bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(onSettingChanged(QDBusMessage)));
  QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  read << kGroup << kKey;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QVariant> reply = *call;
    if (reply.isError()) return;  // no portal: XSETTINGS decides
    // A scheme that states no preference resets portal_ to none, handing the decision back to
    // XSETTINGS.
    portal_ = preference(reply.value());
    update();
  });
}

DesktopAppearance::~DesktopAppearance() = default;

std::optional<bool> DesktopAppearance::portalPrefersDark(unsigned value) {
  if (value == 1) return true;
  if (value == 2) return false;
  return std::nullopt;
}

bool DesktopAppearance::themeNameIsDark(const QString& themeName) {
  return themeName.contains(QLatin1String("dark"), Qt::CaseInsensitive);
}

void DesktopAppearance::onSettingChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  // Signals about any other group or key, or with an unexpected argument count, are ignored.
  if (arguments.size() != 3 || arguments[0].toString() != kGroup || arguments[1].toString() != kKey) return;
  portal_ = preference(arguments[2]);
  update();
}

void DesktopAppearance::update() {
  const bool dark =
      portal_ ? *portal_ : themeNameIsDark(xsettings_.string("Net/ThemeName").value_or(QString()));
  if (dark == dark_) return;
  dark_ = dark;
  changed.send();
}

}  // namespace hv::x11
