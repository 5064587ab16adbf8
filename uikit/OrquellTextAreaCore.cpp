/*
 * Wraps a text edit so it holds plain text inside a frame margin with fixed line spacing, and
 * passes user edits on to the bound text. Programmatic loads (construction, showBoundText, inset
 * changes) run with replacing_ set, so the document's contentsChanged reaches didChange only for
 * edits. didChange writes the binding, records the selection that showBoundText later restores,
 * and queues the size report. The focus handlers open and close the editing session, and the
 * closing steps are queued a main-loop turn later.
 */
#include "uikit/OrquellTextAreaCore.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>

#include <algorithm>

namespace hv::kit {
namespace {

// Added to each side's horizontal inset; with the default inset of 10 the left and right frame
// margins come to 15.
constexpr qreal kLineFragmentPadding = 5;

}  // namespace

OrquellTextAreaCore::OrquellTextAreaCore(Binding<QString> text, Binding<int> currentPosition, QWidget* parent)
    : QTextEdit(parent), text_(std::move(text)), currentPosition_(std::move(currentPosition)) {
  setAcceptRichText(false);
  // By click or by the focus order only: a window does not hand its first input the focus when it opens.
  setFocusPolicy(Qt::ClickFocus);
  setFrameShape(QFrame::NoFrame);
  setTabChangesFocus(false);
  viewport()->setAutoFillBackground(false);
  // Loaded before the contentsChanged connection below and under replacing_, so the initial text
  // is never reported as an edit.
  replaceText(text_.get());
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!replacing_) didChange();
  });
}

void OrquellTextAreaCore::setTextContainerInset(QSizeF inset) {
  inset_ = inset;
  // Guards the frame-format change so any contentsChanged it raises is not taken as a user edit.
  replacing_ = true;
  applyInset();
  replacing_ = false;
}

void OrquellTextAreaCore::applyInset() {
  // Starts from the current root frame format so its other properties survive; only the four
  // margins are replaced.
  QTextFrameFormat format = document()->rootFrame()->frameFormat();
  format.setLeftMargin(inset_.width() + kLineFragmentPadding);
  format.setRightMargin(inset_.width() + kLineFragmentPadding);
  format.setTopMargin(inset_.height());
  format.setBottomMargin(inset_.height());
  document()->rootFrame()->setFrameFormat(format);
}

void OrquellTextAreaCore::showBoundText(const QString& text) {
  if (text == toPlainText()) return;
  replaceText(text);
  if (!selection_) return;
  // The text may have been shortened from outside since the selection was taken.
  const int end = int(text.size());
  QTextCursor cursor(document());
  // Example: a selection from 8 to 12 taken over a new text of length 10 comes back as 8 to 10.
  cursor.setPosition(std::clamp(selection_->anchor, 0, end));
  cursor.setPosition(std::clamp(selection_->position, 0, end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

QSizeF OrquellTextAreaCore::usedSize() const {
  const QTextFrameFormat format = document()->rootFrame()->frameFormat();
  const QSizeF whole = document()->documentLayout()->documentSize();
  // The document size includes the root frame margins; a width of 300 with margins of 15 and 15
  // gives 270.
  return {whole.width() - format.leftMargin() - format.rightMargin(),
          whole.height() - format.topMargin() - format.bottomMargin()};
}

// Like setting a plain text in a fresh view: plain, with the kit's line spacing, and a new undo history.
void OrquellTextAreaCore::replaceText(const QString& text) {
  replacing_ = true;
  // Disabling undo clears the history and keeps the load and reformatting below out of it.
  document()->setUndoRedoEnabled(false);
  setPlainText(text);
  applyInset();
  QTextBlockFormat spacing;
  // LineDistanceHeight sets the distance between lines rather than each line's total height.
  spacing.setLineHeight(kLineSpacing, QTextBlockFormat::LineDistanceHeight);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(spacing);
  document()->setUndoRedoEnabled(true);
  replacing_ = false;
}

void OrquellTextAreaCore::didChange() {
  // When the session reports its first change, the binding is written before
  // onEditingChanged(true), so the handler already sees the new text.
  if (session_.change()) {
    text_.set(toPlainText());
    if (handlers_.onEditingChanged) handlers_.onEditingChanged(true);
  }
  text_.set(toPlainText());
  const QTextCursor cursor = textCursor();
  selection_ = Selection{cursor.anchor(), cursor.position()};
  // Queued: the handler runs a main-loop turn later, outside the document's change notification.
  later([this] {
    if (handlers_.onTextDidChange) handlers_.onTextDidChange(usedSize(), window());
  });
}

void OrquellTextAreaCore::later(std::function<void()> step) {
  // With the widget as the context object, a queued step is dropped if the widget is destroyed
  // before it runs.
  QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

bool OrquellTextAreaCore::event(QEvent* event) {
  if (takeTabKey(*event, handlers_.onTab)) return true;
  return QTextEdit::event(event);
}

void OrquellTextAreaCore::focusInEvent(QFocusEvent* event) {
  if (session_.focusIn()) {
    if (handlers_.onFirstResponder) handlers_.onFirstResponder();
    if (document()->isEmpty()) moveCursor(QTextCursor::Start);
  }
  QTextEdit::focusInEvent(event);
}

void OrquellTextAreaCore::focusOutEvent(QFocusEvent* event) {
  if (session_.focusOut(event->reason())) {
    later([this] {
      if (handlers_.onEditingCommit) handlers_.onEditingCommit();
      if (handlers_.onEditingChanged) handlers_.onEditingChanged(false);
      text_.set(toPlainText());
      currentPosition_.set(-1);
    });
  }
  QTextEdit::focusOutEvent(event);
}

bool OrquellTextAreaCore::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

// Pastes and drops insert the plain text at the cursor, as one edit, in the current paragraph format.
void OrquellTextAreaCore::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) insertPlainText(source->text());
}

}  // namespace hv::kit
