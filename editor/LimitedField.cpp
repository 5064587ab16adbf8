#include "editor/LimitedField.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <utility>

namespace hv {

LimitedField::LimitedField(Published<std::string>& field, Limit limit, QWidget* parent)
    : QLineEdit(parent), field_(field), limit_(std::move(limit)) {
  setFrame(false);
  setAlignment(Qt::AlignCenter);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
  setFocusPolicy(Qt::ClickFocus);
  setText(QString::fromStdString(field.get()));
  home(false);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
  following_ = field.onStore([this](const std::string& value) {
    const QString text = QString::fromStdString(value);
    if (text == this->text()) return;
    setText(text);
    home(false);
  });
}

void LimitedField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The application hands the focus over before it delivers the press that asked for it.
  selectAllOnPress_ = event->reason() == Qt::MouseFocusReason && selectsAllOnClick && selectsAllOnClick();
}

void LimitedField::mousePressEvent(QMouseEvent* event) {
  if (std::exchange(selectAllOnPress_, false) && event->button() == Qt::LeftButton) {
    // Selected from the end back to the start: the cursor, and so the view, stays at the start.
    setSelection(int(text().size()), -int(text().size()));
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void LimitedField::focusOutEvent(QFocusEvent* event) {
  selectAllOnPress_ = false;
  QLineEdit::focusOutEvent(event);
  home(false);
}

void LimitedField::edited(const QString& text) {
  const QString kept = limit_ ? limit_(text) : text;
  if (kept != text) setText(kept);
  field_ = kept.toStdString();
}

}  // namespace hv
