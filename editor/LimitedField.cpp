#include "editor/LimitedField.h"

namespace hv {

LimitedField::LimitedField(Published<std::string>& field, Limit limit, QWidget* parent)
    : QLineEdit(parent), field_(field), limit_(std::move(limit)) {
  setFrame(false);
  setAlignment(Qt::AlignCenter);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
  setText(QString::fromStdString(field.get()));
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
  following_ = field.onStore([this](const std::string& value) {
    const QString text = QString::fromStdString(value);
    if (text != this->text()) setText(text);
  });
}

void LimitedField::edited(const QString& text) {
  const QString kept = limit_ ? limit_(text) : text;
  if (kept != text) setText(kept);
  field_ = kept.toStdString();
}

}  // namespace hv
