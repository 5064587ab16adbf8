/*
 * Checks for a session bus without asking Qt for it, and defers joining it to the first turn of
 * the event loop.
 */
#include "platform/x11/SessionBus.h"

#include <QFileInfo>
#include <QString>
#include <QTimer>

#include <utility>

namespace hv::x11 {

bool sessionBusExists() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

void joinSessionBusLater(QObject* context, std::function<void(QDBusConnection&)> join) {
  // The zero-delay single shot runs once the event loop turns; being tied to context, it is
  // dropped if context is destroyed first.
  QTimer::singleShot(0, context, [join = std::move(join)] {
    if (!sessionBusExists()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) join(bus);
  });
}

}  // namespace hv::x11
