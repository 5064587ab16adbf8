/*
 * Builds the explanation bubble as a child of the panel's root, sizes it to its wrapped text and
 * places it under the anchor, then watches every mouse press in the application to close itself.
 * The anchor is held through a QPointer, so once the button is deleted it reads as null.
 */
#include "panel/InfoPopover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "panel/ScreenEnvironment.h"
#include "panel/StripLooks.h"
#include "uikit/Environment.h"
#include "uikit/HexColor.h"
#include "uikit/Shapes.h"
#include "uikit/Text.h"

namespace hv {
namespace {

// Also keeps the arrow clear of the rounded corners.
constexpr double kCornerRadius = 10;

}  // namespace

QString InfoPopover::message() {
  return QObject::tr(
      "Why can't I switch to this window? Halverdine cannot reach it through the window manager yet, so it "
      "brings the window's application to the front instead. Turn on window switching in halverdine's menu; "
      "a window that has just opened can be reached a moment later.");
}

InfoPopover::InfoPopover(QWidget& anchor) : QWidget(panelRoot(&anchor)), anchor_(&anchor) {
  text_ = new kit::Text(message(), kit::TextStyle::contentS(), this);
  // Fixed from the anchor's scheme here, while the bubble's fill reads the scheme on each paint.
  text_->setColor(
      kit::hexColor(kit::environmentColorScheme(&anchor) == kit::ColorScheme::Light ? "#282828" : "#FFFFFF"));
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int textHeight = text_->heightForWidth(static_cast<int>(kTextWidth));
  text_->setGeometry(static_cast<int>(kHorizontalPadding), static_cast<int>(kArrowHeight + kVerticalPadding),
                     static_cast<int>(kTextWidth), textHeight);
  // With the constants the popover is 245 + 48 = 293 wide and textHeight + 8 + 36 high.
  resize(static_cast<int>(kTextWidth + 2 * kHorizontalPadding),
         static_cast<int>(kArrowHeight + textHeight + 2 * kVerticalPadding));
  place();
  qApp->installEventFilter(this);
  show();
  raise();
}

InfoPopover::~InfoPopover() {
  qApp->removeEventFilter(this);
}

QString InfoPopover::text() const {
  return text_->text();
}

// The arrow's tip on the bottom centre of the button; the bubble kept inside the panel's root (the screen).
void InfoPopover::place() {
  if (!anchor_) return;
  const QPoint tip = anchor_->mapTo(parentWidget(), QPoint(anchor_->width() / 2, anchor_->height()));
  const int maxX = std::max(0, parentWidget()->width() - width());
  // Example: a tip at x = 100 gives 100 - 146, clamped to 0; maxX stays 0 when the root is
  // narrower than the popover.
  const int x = std::clamp(tip.x() - width() / 2, 0, maxX);
  move(x, tip.y());
  // The arrow keeps 18 px from either side, so in that example it sits at 100, off the bubble's
  // centre.
  arrowX_ = std::clamp<double>(tip.x() - x, kCornerRadius + kArrowWidth / 2,
                               width() - kCornerRadius - kArrowWidth / 2);
}

QPainterPath InfoPopover::drawnShape() const {
  QPainterPath path =
      kit::continuousRoundedRect(QRectF(0, kArrowHeight, width(), height() - kArrowHeight), kCornerRadius);
  QPainterPath arrow;
  arrow.moveTo(arrowX_ - kArrowWidth / 2, kArrowHeight + 1);
  arrow.lineTo(arrowX_, 0);
  arrow.lineTo(arrowX_ + kArrowWidth / 2, kArrowHeight + 1);
  arrow.closeSubpath();
  return path.united(arrow);
}

void InfoPopover::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool light = kit::environmentColorScheme(this) == kit::ColorScheme::Light;
  painter.setPen(QPen(QColor(0, 0, 0, light ? 40 : 90), 0.5));
  painter.setBrush(kit::toQColor(kit::hexColor(light ? "#F6F6F6" : "#2B2B2B")));
  painter.drawPath(drawnShape());
}

void InfoPopover::mousePressEvent(QMouseEvent* event) {
  // Accepted so the press does not travel on to the widgets beneath.
  event->accept();
}

bool InfoPopover::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // deleteLater lets the press finish first, and returning false never consumes it, so the
    // outside press still takes effect.
    if (widget && widget != this && !isAncestorOf(widget) && widget != anchor_.data()) deleteLater();
  }
  return false;
}

}  // namespace hv
