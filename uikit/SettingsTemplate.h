#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

#include "uikit/Environment.h"

class QAbstractScrollArea;

namespace hv::kit {

class Text;

// A two-column settings layout: a translucent sidebar area whose 182-pixel column holds the application
// icon, the title, a rule and the menu, at the top centre of the area; and a light content area whose
// 534-pixel column sits at its top-left. Both areas share any width beyond 716. The template asks for
// the light appearance for everything in it, while its window background follows `colorScheme`. The title
// is fixed at construction.
class SettingsTemplateView : public QWidget {
 public:
  SettingsTemplateView(ColorScheme colorScheme, const QString& label, QWidget* menu, QWidget* content,
                       QWidget* parent = nullptr);

  static constexpr int kSidebarWidth = 182;
  static constexpr int kContentWidth = 534;
};

// One row of the settings menu: its title in a 28-pixel-high row spanning the menu's width, on a tinted
// rounded background while active. The whole rounded row takes clicks. The title is fixed at
// construction.
class MenuNavigationItem : public QAbstractButton {
 public:
  MenuNavigationItem(const QString& title, bool active, std::function<void()> action,
                     QWidget* parent = nullptr);

  bool isActive() const { return active_; }
  void setActive(bool active);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  bool active_;
  Text* title_;
};

// A settings group: the label in a row at least 35 pixels high, the content below it, on a light rounded
// panel with a hairline edge.
class OrquellGroupBox : public QWidget {
 public:
  OrquellGroupBox(QWidget* label, QWidget* content, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Scroll bars that take no room and are never seen; the wheel and the keyboard still scroll.
void applyInvisibleScrollers(QAbstractScrollArea& area);

}  // namespace hv::kit
