#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace hv::gallery {

// The palette of a dark desktop, for the galleries' dark pictures.
inline QPalette darkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, Qt::white);
  return dark;
}

// Runs what the widgets deferred to later turns of the main loop, before a picture is taken.
inline void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace hv::gallery
