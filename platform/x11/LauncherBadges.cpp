/*
 * Keeps launcher badge counts announced on the session bus, keyed by desktop-entry id. The
 * constructor subscribes to the Update signal from any sender once the bus is joined; update
 * validates the URI and merges the properties into the stored entry, and badge turns the entry
 * back into text.
 */
#include "platform/x11/LauncherBadges.h"

#include <QDBusConnection>

#include "platform/x11/SessionBus.h"

namespace hv::x11 {
namespace {

// Any program on the bus may send the signal: what is kept is bounded.
constexpr std::size_t kMaxEntries = 512;
constexpr qsizetype kMaxIdLength = 255;

}  // namespace

LauncherBadges::LauncherBadges() {
  joinSessionBusLater(this, [this](QDBusConnection& bus) {
    bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                QStringLiteral("Update"), this, SLOT(update(QString, QVariantMap)));
  });
}

void LauncherBadges::update(const QString& appUri, const QVariantMap& properties) {
  const QLatin1String scheme("application://"), suffix(".desktop");
  if (!appUri.startsWith(scheme) || !appUri.endsWith(suffix)) return;
  const QString id = appUri.mid(scheme.size(), appUri.size() - scheme.size() - suffix.size());
  if (id.isEmpty() || id.size() > kMaxIdLength || id.contains('/')) return;
  // New ids beyond kMaxEntries are dropped while ids already kept still update; no entry is ever
  // removed.
  if (!badges_.count(id) && badges_.size() >= kMaxEntries) return;
  Badge& badge = badges_[id];
  // A count is taken only when it arrives as a 64-bit integer; any other type leaves the stored
  // count as it was.
  if (const auto count = properties.value(QStringLiteral("count")); count.typeId() == QMetaType::LongLong)
    badge.count = count.toLongLong();
  if (const auto visible = properties.value(QStringLiteral("count-visible"));
      visible.typeId() == QMetaType::Bool)
    badge.visible = visible.toBool();
}

std::optional<std::string> LauncherBadges::badge(const QString& desktopId) const {
  const auto it = badges_.find(desktopId);
  if (it == badges_.end() || !it->second.visible) return std::nullopt;
  return std::to_string(it->second.count);
}

}  // namespace hv::x11
