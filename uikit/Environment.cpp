#include "uikit/Environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "platform/Appearance.h"

namespace hv::kit {
namespace {

constexpr const char* kColorScheme = "hv.kit.colorScheme";
constexpr const char* kLineSpacing = "hv.kit.lineSpacing";

// The keys are dynamic properties only: looking among those first spares a search of every widget's
// own properties at each step up (views ask at every paint).
QVariant inherited(const QWidget* widget, const char* key) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->dynamicPropertyNames().contains(key)) return w->property(key);
  }
  return {};
}

constexpr const char* kFocusIndexHolder = "hv.kit.selectedFocusIndex";

// Holds an owner's focus binding as a child object of the owner.
class FocusIndexHolder : public QObject {
 public:
  FocusIndexHolder(QWidget& owner, Binding<int> index) : QObject(&owner), index(std::move(index)) {
    setObjectName(kFocusIndexHolder);
  }
  Binding<int> index;
};

FocusIndexHolder* holderOf(const QWidget& widget) {
  return static_cast<FocusIndexHolder*>(
      widget.findChild<QObject*>(kFocusIndexHolder, Qt::FindDirectChildrenOnly));
}

// Everything from the widget down hears of the change and lays out and paints again.
void refreshSubtree(QWidget& widget) {
  QList<QWidget*> widgets = widget.findChildren<QWidget*>();
  widgets.prepend(&widget);
  for (QWidget* w : widgets) {
    QEvent changed(environmentChangeEvent());
    QCoreApplication::sendEvent(w, &changed);
    w->updateGeometry();
    w->update();
  }
}

}  // namespace

QEvent::Type environmentChangeEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

ColorScheme environmentColorScheme(const QWidget* widget) {
  const QVariant v = inherited(widget, kColorScheme);
  if (v.isValid()) return static_cast<ColorScheme>(v.toInt());
  if (Appearance::isInstalled())
    return Appearance::current().isDark() ? ColorScheme::Dark : ColorScheme::Light;
  // Qt 6.4 reports no system scheme; a dark window colour in the palette is the best sign of one.
  return QApplication::palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::Dark
                                                                           : ColorScheme::Light;
}

void setEnvironmentColorScheme(QWidget& widget, ColorScheme scheme) {
  widget.setProperty(kColorScheme, static_cast<int>(scheme));
  refreshSubtree(widget);
}

Subscription followDesktopColorScheme() {
  return Appearance::current().changed.connect([] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!inherited(window, kColorScheme).isValid()) refreshSubtree(*window);
    }
  });
}

std::optional<double> environmentLineSpacing(const QWidget* widget) {
  const QVariant v = inherited(widget, kLineSpacing);
  if (!v.isValid()) return std::nullopt;
  return v.toDouble();
}

void setEnvironmentLineSpacing(QWidget& widget, double lineSpacing) {
  widget.setProperty(kLineSpacing, lineSpacing);
  refreshSubtree(widget);
}

const Binding<int>& selectedFocusIndex(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* holder = holderOf(*w)) return holder->index;
  }
  static const Binding<int> shared([] { return 0; }, [](const int&) {});
  return shared;
}

void setSelectedFocusIndex(QWidget& widget, Binding<int> index) {
  delete holderOf(widget);
  new FocusIndexHolder(widget, std::move(index));
}

}  // namespace hv::kit
