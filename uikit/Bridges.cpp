#include "uikit/Bridges.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace hv::kit {
namespace {

bool isMouseEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

}  // namespace

MouseEventBridge::MouseEventBridge(QWidget* content, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setContent(content);
  // Mouse events go to the deepest widget, which may belong to the content's own children; one
  // application filter sees them all without following children as they come and go.
  qApp->installEventFilter(this);
}

MouseEventBridge::~MouseEventBridge() {
  qApp->removeEventFilter(this);
}

void MouseEventBridge::setContent(QWidget* content) {
  delete content_;
  content_ = content;
  if (content) layout()->addWidget(content);
}

bool MouseEventBridge::eventFilter(QObject* watched, QEvent* event) {
  if (!isMouseEvent(event->type()) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != this && !isAncestorOf(widget)) return false;
  auto& mouse = static_cast<QMouseEvent&>(*event);
  if (!isNewEvent(mouse)) return false;
  // A platform that sent the second press of a double click as a press has reported it already.
  if (mouse.type() == QEvent::MouseButtonDblClick && mouse.button() == Qt::LeftButton && pressed_)
    return false;
  const Kind kind = kindOf(mouse);
  observe(mouse, kind, mapFromGlobal(mouse.globalPosition()).toPoint());
  if (kind == Kind::Down) pressed_ = true;
  if (kind == Kind::Up) pressed_ = false;
  return false;
}

MouseEventBridge::Kind MouseEventBridge::kindOf(const QMouseEvent& event) const {
  if (event.button() != Qt::LeftButton) return Kind::Other;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
      return Kind::Down;
    case QEvent::MouseButtonRelease:
      return Kind::Up;
    default:
      return Kind::Other;
  }
}

bool MouseEventBridge::isNewEvent(const QMouseEvent& event) {
  const Seen seen{event.type(), event.timestamp(), event.globalPosition()};
  if (seen.type == last_.type && seen.timestamp == last_.timestamp &&
      seen.globalPosition == last_.globalPosition) {
    return false;
  }
  last_ = seen;
  return true;
}

OrquellHitTestView::OrquellHitTestView(OrquellHitTesttCall call, HitTest hitTest, QWidget* content,
                                       QWidget* parent)
    : MouseEventBridge(content, parent), call_(call), hitTest_(std::move(hitTest)) {}

void OrquellHitTestView::observe(QMouseEvent&, Kind, QPoint pos) {
  // The hit test comes before the press or release it finds the receiver for.
  const bool report = call_ == OrquellHitTesttCall::All ||
                      (call_ == OrquellHitTesttCall::MouseDown && pressed()) ||
                      (call_ == OrquellHitTesttCall::MouseUp && !pressed());
  if (report && hitTest_) {
    QWidget* hit = nullptr;
    if (rect().contains(pos)) hit = childAt(pos) ? childAt(pos) : this;
    hitTest_(pos, hit);
  }
}

OrquellViewClick::OrquellViewClick(Callback mouseDown, Callback mouseUp, QWidget* content, QWidget* parent)
    : MouseEventBridge(content, parent), mouseDown_(std::move(mouseDown)), mouseUp_(std::move(mouseUp)) {}

void OrquellViewClick::observe(QMouseEvent& event, Kind kind, QPoint) {
  if (kind == Kind::Down && mouseDown_) mouseDown_(event);
  if (kind == Kind::Up && mouseUp_) mouseUp_(event);
}

}  // namespace hv::kit
