#include "uikit/OrquellTextFieldCore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace hv::kit {

OrquellTextFieldCore::OrquellTextFieldCore(Binding<QString> text, Binding<int> currentPosition,
                                           QWidget* parent)
    : QLineEdit(parent), text_(std::move(text)), currentPosition_(std::move(currentPosition)) {
  setFrame(false);
  // By click or by the focus order only: a window does not hand its first input the focus when it opens.
  setFocusPolicy(Qt::ClickFocus);
  setText(text_.get());
  connect(this, &QLineEdit::textEdited, this, [this] { didEdit(); });
}

void OrquellTextFieldCore::showBoundText(const QString& text) {
  if (text != this->text()) setText(text);
}

void OrquellTextFieldCore::pasteReplacingAll(QClipboard::Mode mode) {
  if (isReadOnly() || !isEnabled()) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
  if (!data || !data->hasText()) return;
  QString pasted = data->text();
  pasted.remove(u'\n').remove(u'\r');
  // Selecting everything and inserting over it keeps the replacement one step of the undo history.
  selectAll();
  insert(pasted);
}

void OrquellTextFieldCore::didEdit() {
  if (session_.change()) {
    text_.set(text());
    if (handlers_.onEditingChanged) handlers_.onEditingChanged(true);
  }
  text_.set(text().remove(u'\n'));
}

bool OrquellTextFieldCore::event(QEvent* event) {
  if (takeTabKey(*event, handlers_.onTab)) return true;
  return QLineEdit::event(event);
}

void OrquellTextFieldCore::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Alt-Return, the literal line break of a multi-line view, inserts nothing either.
    if (!(event->modifiers() & Qt::AltModifier) && handlers_.onSubmit) handlers_.onSubmit(*this);
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteReplacingAll();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void OrquellTextFieldCore::focusInEvent(QFocusEvent* event) {
  if (session_.focusIn()) {
    if (handlers_.onFirstResponder) handlers_.onFirstResponder();
    if (text().isEmpty()) setCursorPosition(0);
  }
  QLineEdit::focusInEvent(event);
}

void OrquellTextFieldCore::focusOutEvent(QFocusEvent* event) {
  if (session_.focusOut(event->reason())) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (handlers_.onEditingCommit) handlers_.onEditingCommit();
          if (handlers_.onEditingChanged) handlers_.onEditingChanged(false);
          currentPosition_.set(-1);
        },
        Qt::QueuedConnection);
  }
  QLineEdit::focusOutEvent(event);
}

void OrquellTextFieldCore::mouseReleaseEvent(QMouseEvent* event) {
  // The X11 selection paste (middle button) follows the same rule as any other paste.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    pasteReplacingAll(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void OrquellTextFieldCore::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // QLineEdit wires its Paste entry by name; route it to the field's own paste.
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
      connect(action, &QAction::triggered, this, [this] { pasteReplacingAll(); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace hv::kit
