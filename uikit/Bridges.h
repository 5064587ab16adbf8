#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class QMouseEvent;

namespace hv::kit {

// Which hit tests a hit-test bridge reports.
enum class OrquellHitTesttCall { All = 0, MouseUp = 1, MouseDown = 2 };

// Hosts a content widget and watches the mouse events delivered anywhere in it, without changing where
// they go. Each user event is seen once, however far Qt passes it up the content's widgets.
//
// Presses and releases of the primary (left) button are the bridge's downs and ups: a double click is
// down, up, down, up (Qt sends the second press as a double-click event). Other buttons and moves are
// neither, and leave `pressed` alone.
class MouseEventBridge : public QWidget {
 public:
  enum class Kind { Down, Up, Other };

  ~MouseEventBridge() override;
  // Replaces the hosted content (the old one is deleted); the bridge's callbacks stay.
  void setContent(QWidget* content);
  // A down of the primary button has reached the content and its up has not yet.
  bool pressed() const { return pressed_; }

 protected:
  MouseEventBridge(QWidget* content, QWidget* parent);
  // `pos` is in the bridge's coordinates; `pressed` is still the state before this event.
  virtual void observe(QMouseEvent& event, Kind kind, QPoint pos) = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isNewEvent(const QMouseEvent& event);
  Kind kindOf(const QMouseEvent& event) const;

  QPointer<QWidget> content_;
  bool pressed_ = false;
  struct Seen {
    int type;
    quint64 timestamp;
    QPointF globalPosition;
  } last_{};
};

// Reports a hit test for each mouse event in the content, with the point and the deepest widget under it
// (or null when the point is outside): every one with All; with MouseDown only while a press that reached
// the content is held, with MouseUp only while none is.
class OrquellHitTestView : public MouseEventBridge {
 public:
  using HitTest = std::function<void(QPoint, QWidget*)>;
  OrquellHitTestView(OrquellHitTesttCall call, HitTest hitTest, QWidget* content, QWidget* parent = nullptr);

 protected:
  void observe(QMouseEvent& event, Kind kind, QPoint pos) override;

 private:
  const OrquellHitTesttCall call_;
  const HitTest hitTest_;
};

// Runs its callbacks with each down and up of the primary button in the content, before the content
// handles them.
class OrquellViewClick : public MouseEventBridge {
 public:
  using Callback = std::function<void(QMouseEvent&)>;
  OrquellViewClick(Callback mouseDown, Callback mouseUp, QWidget* content, QWidget* parent = nullptr);

 protected:
  void observe(QMouseEvent& event, Kind kind, QPoint pos) override;

 private:
  const Callback mouseDown_;
  const Callback mouseUp_;
};

inline OrquellHitTestView* onHitTest(QWidget* content, OrquellHitTesttCall call,
                                     OrquellHitTestView::HitTest hitTest) {
  return new OrquellHitTestView(call, std::move(hitTest), content);
}

inline OrquellViewClick* onViewClick(QWidget* content, OrquellViewClick::Callback mouseDown,
                                     OrquellViewClick::Callback mouseUp) {
  return new OrquellViewClick(std::move(mouseDown), std::move(mouseUp), content);
}

// The view transformed once when the condition holds, else unchanged. The transform is not kept.
template <class View, class Transform>
View applyIf(View view, bool condition, Transform&& transform) {
  if (!condition) return view;
  return std::forward<Transform>(transform)(std::move(view));
}

}  // namespace hv::kit
