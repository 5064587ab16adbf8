#pragma once

#include <QEvent>

#include <optional>

#include "platform/Signal.h"
#include "uikit/Binding.h"

class QWidget;

namespace hv::kit {

enum class ColorScheme { Light, Dark };

// Values that a widget hands down to every widget below it, like Qt's font and palette: a reader takes
// the value of its nearest ancestor (itself included) that holds one.

// Sent to every widget below one whose environment values change, after the change.
QEvent::Type environmentChangeEvent();

// The colour scheme of the environment; without one set above, the desktop's (platform/Appearance.h) when
// one is installed, else the scheme of the application palette.
ColorScheme environmentColorScheme(const QWidget* widget);
// Sets the scheme for `widget` and everything below it, and repaints them.
void setEnvironmentColorScheme(QWidget& widget, ColorScheme scheme);

// Repaints every window that takes its scheme from the desktop whenever the desktop switches between light
// and dark (widgets hear of it through environmentChangeEvent), for as long as the subscription lives.
[[nodiscard]] Subscription followDesktopColorScheme();

// The line spacing that a font modifier set above the widget, if any.
std::optional<double> environmentLineSpacing(const QWidget* widget);
void setEnvironmentLineSpacing(QWidget& widget, double lineSpacing);

// The focus order of a group of text inputs: an owner puts its binding above its inputs and gives each
// input its own order; the input whose order equals the binding's value takes the keyboard focus. The kit
// never writes the binding. Without one set above, every reader gets the same shared default, which reads
// 0 and ignores writes.
const Binding<int>& selectedFocusIndex(const QWidget* widget);
// Set it before the inputs below come on screen: they take the binding when they are shown.
void setSelectedFocusIndex(QWidget& widget, Binding<int> index);

}  // namespace hv::kit
