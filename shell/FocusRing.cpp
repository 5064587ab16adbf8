/*
 * Draws a rounded ring around the focused descendant of the area, as a child widget that covers
 * the area's whole rect. The event filter keeps that rect in step with the area's resizes. Every
 * application focus change raises and repaints the overlay, so it stays above siblings created
 * after it. The ring ignores the mouse and never takes the focus itself.
 */
#include "shell/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace hv {
namespace {

// The ring stands 3 px outside the control on every side.
constexpr int kOutset = 3;
constexpr double kRadius = 6;
const QColor kRing(0x4B, 0x91, 0xF7);

}  // namespace

FocusRing::FocusRing(QWidget* area) : QWidget(area), area_(area) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(area->rect());
  area->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this] {
    raise();
    update();
  });
}

std::optional<QRect> FocusRing::ringRect() const {
  QWidget* focused = QApplication::focusWidget();
  // No ring when the focus is outside the area, or on a widget that is not visible.
  if (!focused || !area_->isAncestorOf(focused) || !focused->isVisible()) return std::nullopt;
  // For example, a 144 x 36 button at (56, 300) in the area gives a ring rect at (53, 297) of size
  // 150 x 42.
  return QRect(focused->mapTo(area_, QPoint(0, 0)), focused->size())
      .adjusted(-kOutset, -kOutset, kOutset, kOutset);
}

void FocusRing::paintEvent(QPaintEvent*) {
  const auto ring = ringRect();
  if (!ring) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kRing, 2));
  // Inset by 1 px, half the 2 px pen, so the whole stroke falls inside ringRect.
  painter.drawRoundedRect(QRectF(*ring).adjusted(1, 1, -1, -1), kRadius, kRadius);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  // The resize is only observed, never consumed: the base filter's result is returned.
  if (watched == area_ && event->type() == QEvent::Resize) setGeometry(area_->rect());
  return QWidget::eventFilter(watched, event);
}

}  // namespace hv
