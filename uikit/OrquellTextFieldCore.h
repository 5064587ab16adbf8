#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <functional>

#include "uikit/Binding.h"
#include "uikit/EditingSession.h"

namespace hv::kit {

// The editing core of the kit's single-line field. It writes the user's edits to the bound text (without
// line feeds) and reports the editing session: `onFirstResponder` when it takes the focus, `onEditingChanged`
// (true) at the first change, and, one main-loop turn after it loses the focus, `onEditingCommit`,
// `onEditingChanged` (false) and -1 written to the current position. Return runs `onSubmit` and inserts
// nothing; Tab and Shift-Tab run `onTab` and are swallowed. A paste, from any entry point, replaces the
// whole text with the clipboard's plain text without line breaks, as one undoable edit.
class OrquellTextFieldCore : public QLineEdit {
 public:
  struct Handlers {
    std::function<void(bool)> onEditingChanged;
    std::function<void()> onEditingCommit;
    std::function<void()> onFirstResponder;
    std::function<void(OrquellTextFieldCore&)> onSubmit;
    std::function<void()> onTab;
  };

  OrquellTextFieldCore(Binding<QString> text, Binding<int> currentPosition, QWidget* parent = nullptr);

  Handlers& handlers() { return handlers_; }
  // The client's current text: shown when it differs from what the core holds. This is no edit: nothing
  // is reported and the bound text is not written.
  void showBoundText(const QString& text);
  void pasteReplacingAll(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void didEdit();

  Binding<QString> text_;
  Binding<int> currentPosition_;
  Handlers handlers_;
  EditingSession session_;
};

}  // namespace hv::kit
