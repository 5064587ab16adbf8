/*
 * An event filter on the view turns its hover events into calls of perform. HoverEnter only
 * records whether the entry point lies in the tracked square, moved() marks it inside and reports
 * true, and exited() reports false only while inArea_ is set.
 */
#include "panel/ViewHovering.h"

#include <QEnterEvent>
#include <QHoverEvent>
#include <QWidget>

namespace hv {

ViewHovering::ViewHovering(QWidget& view, std::function<void(bool)> perform, Reports reports)
    : QObject(&view), view_(view), perform_(std::move(perform)), reports_(reports) {
  // Hover moves reach every hover-aware ancestor of the widget under the pointer.
  view_.setAttribute(Qt::WA_Hover);
  view_.installEventFilter(this);
}

void ViewHovering::setPerform(std::function<void(bool)> perform) {
  perform_ = std::move(perform);
}

QRect ViewHovering::trackedArea() const {
  // Widget y grows downward, so the square's top is height minus 200; a 150-high view gives y from
  // -50 to 150, and moved() also checks view_.rect() to drop the part above.
  return QRect(0, view_.height() - kTrackedSide, kTrackedSide, kTrackedSide);
}

bool ViewHovering::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverEnter:
      inArea_ = trackedArea().contains(static_cast<QHoverEvent*>(event)->position().toPoint());
      break;
    case QEvent::HoverMove:
      moved(static_cast<QHoverEvent*>(event)->position().toPoint());
      break;
    case QEvent::HoverLeave:
    case QEvent::Hide:
      exited();
      break;
    default:
      break;
  }
  // Returning false lets the view still handle every event it watches.
  return false;
}

void ViewHovering::moved(QPoint position) {
  if (!view_.rect().contains(position) || !trackedArea().contains(position)) {
    exited();
    return;
  }
  inArea_ = true;
  // With FirstMove, hovered_ stays true until exited(), so later moves stop here; EveryMove calls
  // perform on each move.
  if (reports_ == Reports::FirstMove && hovered_) return;
  hovered_ = true;
  if (perform_) perform_(true);
}

void ViewHovering::exited() {
  if (!inArea_) return;
  inArea_ = false;
  hovered_ = false;
  if (perform_) perform_(false);
}

}  // namespace hv
