#include "platform/qt/QtApplicationShell.h"

#include <QGuiApplication>

namespace hv {

QtApplicationShell::QtApplicationShell() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace hv
