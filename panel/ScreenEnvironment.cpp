/*
 * Stores a panel's screen on a widget as a named child object and finds it by walking up the
 * parent chain, so views read the screen set at their root. Setting a different screen sends an
 * environment change event to the widget and each descendant; setting the same screen again does
 * nothing.
 */
#include "panel/ScreenEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/Platform.h"
#include "uikit/Environment.h"

namespace hv {
namespace {

constexpr const char* kScreenHolder = "hv.panel.screen";

// Holds a widget's screen as a child object of the widget.
class ScreenHolder : public QObject {
 public:
  ScreenHolder(QWidget& owner, const Screen& screen) : QObject(&owner), screen(screen) {
    setObjectName(kScreenHolder);
  }
  Screen screen;
};

ScreenHolder* holderOf(const QWidget& widget) {
  // Only direct children are searched: each widget answers for itself, and environmentScreen does
  // the walking up.
  return static_cast<ScreenHolder*>(widget.findChild<QObject*>(kScreenHolder, Qt::FindDirectChildrenOnly));
}

}  // namespace

std::optional<Screen> environmentScreen(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const ScreenHolder* holder = holderOf(*w)) return holder->screen;
  }
  return std::nullopt;
}

void setEnvironmentScreen(QWidget& widget, const Screen& screen) {
  if (ScreenHolder* holder = holderOf(widget)) {
    if (holder->screen == screen) return;
    holder->screen = screen;
  } else {
    new ScreenHolder(widget, screen);
  }
  QList<QWidget*> widgets = widget.findChildren<QWidget*>();
  // Prepended so the widget itself hears of the change before its descendants.
  widgets.prepend(&widget);
  for (QWidget* w : widgets) {
    QEvent changed(kit::environmentChangeEvent());
    QCoreApplication::sendEvent(w, &changed);
  }
}

std::optional<Screen> environmentScreenOrMain(const QWidget* widget) {
  if (auto screen = environmentScreen(widget)) return screen;
  return Platform::current().screens.mainScreen();
}

QWidget* panelRoot(QWidget* widget) {
  while (widget->parentWidget() && !widget->parentWidget()->isWindow()) widget = widget->parentWidget();
  // A widget with no parent, or whose parent is a window, comes back unchanged.
  return widget;
}

}  // namespace hv
