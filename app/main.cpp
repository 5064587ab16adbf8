#include <QApplication>

#include <cstdlib>
#include <iostream>

#include "app/X11Session.h"
#include "platform/x11/SingleInstance.h"
#include "platform/x11/X11Connection.h"

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::cerr << "Halverdine needs an X11 session: DISPLAY is not set.\n";
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  // Held until the program ends: a second copy would add a second tray item and find its keys taken.
  // Claimed on the toolkit's connection, before any key is grabbed.
  const hv::x11::SingleInstance instance(hv::x11::qtConnection());
  if (instance.claim() == hv::x11::SingleInstance::Claim::AlreadyRunning) {
    std::cerr << "halverdine: Halverdine is already running on this display; this copy ends.\n";
    return 0;
  }
  QApplication::setApplicationName(QStringLiteral("Halverdine"));
  QApplication::setDesktopFileName(QStringLiteral("halverdine"));
  QApplication::setApplicationVersion(QStringLiteral(HV_VERSION));
  hv::X11Session session;
  if (!session.hasDisplay()) return 1;
  return session.run();
}
