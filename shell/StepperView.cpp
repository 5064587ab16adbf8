/*
 * Draws the onboarding's step indicator: a row of small dots, one per step, and from the second
 * step on a back button on its left. The constructor lays everything out once and has no setter,
 * so showing another step means building a new StepperView. The back button is a StepperButton
 * that paints its own hover and pressed states and a tinted arrow, and its click runs the action
 * given to the constructor.
 */
#include "shell/StepperView.h"

#include <QHBoxLayout>
#include <QPainter>

#include "shell/Tinted.h"
#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/Palette.h"

namespace hv {
namespace {

// The whole row's height; dots are kDot pixels square and centred vertically in it.
constexpr int kHeight = 20;
constexpr int kDot = 4;

class Dot : public QWidget {
 public:
  Dot(bool current, QWidget* parent) : QWidget(parent), current_(current) { setFixedSize(kDot, kDot); }
  bool current() const { return current_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::toQColor(current_ ? kit::hexColor("#4B91F7") : kit::Color::AppPlah::separator()));
    // An ellipse filling the square 4 x 4 rect draws a circle.
    painter.drawEllipse(QRectF(rect()));
  }

 private:
  bool current_;
};

}  // namespace

StepperView::StepperView(int countSteps, int currentStep, std::function<void()> action, QWidget* parent)
    : QWidget(parent), countSteps_(countSteps), currentStep_(currentStep) {
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Steps count from 0, so step 0 gets no button and back_ stays null.
  if (currentStep >= 1) {
    back_ = new StepperButton(this);
    // The action is moved into the lambda; on step 0 it is never used.
    connect(back_, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    row->addWidget(back_);
  }
  // Only the dot whose index equals currentStep is marked, so a step outside 0 to countSteps - 1
  // marks none; a count of 0 adds no dots.
  for (int i = 0; i < countSteps; ++i) row->addWidget(new Dot(i == currentStep, this), 0, Qt::AlignVCenter);
}

StepperButton::StepperButton(QWidget* parent) : QAbstractButton(parent) {
  // Fixed to sizeHint's 20 x 20, so the layout never stretches it.
  setFixedSize(sizeHint());
  setAccessibleName(QStringLiteral("Back"));
  // TabFocus only, so a mouse click does not take keyboard focus.
  setFocusPolicy(Qt::TabFocus);
}

void StepperButton::enterEvent(QEnterEvent* event) {
  // paintEvent reads hover_, so it is tracked here and update() asks for a repaint in the new
  // state.
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void StepperButton::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void StepperButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // isDown is true while the mouse is held on the button.
  const bool pressed = isDown();
  if (pressed || hover_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::toQColor(pressed ? kit::Color::Gray::grayF1() : kit::Color::Gray::grayF6()));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
  }
  // Loaded at the widget's device pixel ratio so the arrow stays sharp on high-density screens.
  const QPixmap arrow =
      tinted(kit::image(QStringLiteral("shell/back-arrow@onboarding"), QSizeF(12, 10), devicePixelRatioF()),
             pressed || hover_ ? kit::Color::Gray::grayB7() : kit::Color::Gray::grayDC());
  // The 12 x 10 arrow at (4, 5) is centred in the 20 x 20 button: 4 + 12 + 4 = 20 and 5 + 10 + 5 =
  // 20.
  painter.drawPixmap(QPointF(4, 5), arrow);
}

}  // namespace hv
