#pragma once

#include <QTextEdit>

#include <functional>
#include <optional>

#include "uikit/Binding.h"
#include "uikit/EditingSession.h"

namespace hv::kit {

// The editing core of the kit's multi-line text area: plain text only, line spacing 5 between lines.
// It writes the user's edits to the bound text (line breaks kept) and reports the editing session like
// the field's core: `onFirstResponder` on taking the focus, `onEditingChanged` (true) at the first change,
// after each change (a main-loop turn later) the laid-out text's size through `onTextDidChange`, and, a
// turn after losing the focus, `onEditingCommit`, `onEditingChanged` (false), the final text written to the
// binding and -1 to the current position. Tab and Shift-Tab run `onTab` and never insert anything.
class OrquellTextAreaCore : public QTextEdit {
 public:
  struct Handlers {
    std::function<void(bool)> onEditingChanged;
    std::function<void()> onEditingCommit;
    std::function<void(QSizeF, QWidget* window)> onTextDidChange;
    std::function<void()> onFirstResponder;
    std::function<void()> onTab;
  };

  static constexpr double kLineSpacing = 5;

  OrquellTextAreaCore(Binding<QString> text, Binding<int> currentPosition, QWidget* parent = nullptr);

  Handlers& handlers() { return handlers_; }
  // Space between the widget's edges and the text; the kit's 5-pixel line padding is added left and right.
  void setTextContainerInset(QSizeF inset);
  // The client's current text: shown when it differs, with the selection of the last edit brought back
  // inside the new text. No edit: nothing is reported and the bound text is not written.
  void showBoundText(const QString& text);
  // The size of the laid-out text, without the insets.
  QSizeF usedSize() const;

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  struct Selection {
    int anchor;
    int position;
  };

  void didChange();
  void replaceText(const QString& text);
  void applyInset();
  void later(std::function<void()> step);

  Binding<QString> text_;
  Binding<int> currentPosition_;
  Handlers handlers_;
  EditingSession session_;
  QSizeF inset_{10, 10};
  std::optional<Selection> selection_;
  bool replacing_ = false;
};

}  // namespace hv::kit
