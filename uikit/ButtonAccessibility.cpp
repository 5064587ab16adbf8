/*
 * Gives the kit's buttons a screen-reader interface through a Qt accessibility factory. The
 * factory answers only for OrquellButton and MenuNavigationItem objects, with an interface that
 * names the button from its label texts, reports pressed from isDown, and adds a press action that
 * clicks an enabled button.
 */
#include "uikit/ButtonAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>

#include "uikit/OrquellButton.h"
#include "uikit/SettingsTemplate.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

// Joins the texts of every Text and QLabel below the button with spaces, in findChildren order,
// after dropping empty ones; with none, the first descendant's accessible name, else the tool tip.
QString labelText(const QWidget& button) {
  QStringList texts;
  for (const QWidget* w : button.findChildren<QWidget*>()) {
    if (const auto* text = dynamic_cast<const Text*>(w)) texts << text->text();
    if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
  }
  texts.removeAll(QString());
  if (!texts.isEmpty()) return texts.join(u' ');
  for (const QWidget* w : button.findChildren<QWidget*>()) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
  }
  return button.toolTip();
}

class KitButtonAccessible : public QAccessibleWidget {
 public:
  explicit KitButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return labelText(*widget());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    return s;
  }
  QStringList actionNames() const override {
    // The press action is listed first, ahead of the base widget's actions.
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    // A disabled button is not clicked; the press request falls through to the base widget's
    // handling instead.
    if (name == pressAction() && widget()->isEnabled()) {
      button()->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The kit's buttons declare no meta-object of their own, so Qt asks by a base class's name; the object
// decides.
QAccessibleInterface* kitButtonInterface(const QString&, QObject* object) {
  if (dynamic_cast<OrquellButton*>(object) || dynamic_cast<MenuNavigationItem*>(object)) {
    return new KitButtonAccessible(static_cast<QAbstractButton*>(object));
  }
  return nullptr;
}

}  // namespace

void installButtonAccessibility() {
  // The static's initializer runs only on the first call, so the factory is installed once however
  // many buttons call this.
  static const bool installed = [] {
    QAccessible::installFactory(kitButtonInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace hv::kit
