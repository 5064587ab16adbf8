#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <Qt>

#include <functional>

namespace hv::kit {

// Editing as the kit's text inputs report it, on top of Qt's focus events. An input becomes the
// responder when it gets the focus and resigns when it loses it; the window losing its activation or a
// popup (the context menu) opening does not end the session. Editing begins with the first change after
// becoming the responder and ends when the input resigns, whether or not anything changed.
class EditingSession {
 public:
  // True when this focus-in makes the input the responder.
  bool focusIn() {
    if (responder_) return false;
    responder_ = true;
    began_ = false;
    return true;
  }
  // True when this focus-out ends the session.
  bool focusOut(Qt::FocusReason reason) {
    if (!responder_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    responder_ = false;
    return true;
  }
  // True for the first change of a session.
  bool change() {
    if (began_) return false;
    began_ = true;
    return true;
  }

 private:
  bool responder_ = false;
  bool began_ = false;
};

// Tab and Shift-Tab never move the focus out of a kit input: its owner decides through `onTab`. Qt turns
// Tab into a focus move before the key press reaches the input, so the input's event() asks here first.
// True when the event was such a key and is used up.
inline bool takeTabKey(QEvent& event, const std::function<void()>& onTab) {
  if (event.type() != QEvent::ShortcutOverride && event.type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent&>(event).key();
  if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
  event.accept();
  if (event.type() == QEvent::KeyPress && onTab) onTab();
  return true;
}

}  // namespace hv::kit
