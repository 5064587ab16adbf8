#pragma once

#include <optional>

#include "platform/Screens.h"

class QWidget;

namespace hv {

// The screen of the panel a view belongs to. Each panel window sets it once at the root of its views;
// every view below reads it from there (its nearest ancestor holding one), never from a global. Widgets
// below hear of a change through kit::environmentChangeEvent(). The screen's display number keys the
// stored column counts.
std::optional<Screen> environmentScreen(const QWidget* widget);
void setEnvironmentScreen(QWidget& widget, const Screen& screen);

// The panel's screen, else the desktop's main screen (none when neither exists).
std::optional<Screen> environmentScreenOrMain(const QWidget* widget);

// The highest widget below the window that `widget` is in: the panel's root, laid out over the whole
// screen, where a view may reach outside its own parent (the widget itself when it is a window's child).
QWidget* panelRoot(QWidget* widget);

}  // namespace hv
