#include "uikit/TextInputView.h"

#include <QEvent>
#include <QPainter>

#include "uikit/HexColor.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

void setColor(QWidget& widget, QPalette::ColorRole role, const hv::Color& color) {
  QPalette p = widget.palette();
  p.setColor(QPalette::All, role, toQColor(color));
  widget.setPalette(p);
}

}  // namespace

TextInputView::TextInputView(const Look& look, Binding<QString> text, QWidget* parent)
    : QWidget(parent),
      primary_(look.primary),
      text_(std::move(text)),
      cornerRadius_(look.cornerRadius),
      showBorder_(look.showBorder),
      error_(look.error),
      colorScheme_(look.colorScheme),
      placeholder_(new Text(look.placeholder, look.placeholderStyle, this)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TextInputView::~TextInputView() = default;

Binding<QString> TextInputView::coreBinding() {
  return Binding<QString>([this] { return text_.get(); },
                          [this](const QString& v) {
                            text_.set(v);
                            showPlaceholder_ = v.isEmpty();
                            refresh();
                          });
}

void TextInputView::attachCore(QWidget& core, std::function<void(const QString&)> showBoundText) {
  core_ = &core;
  showBoundText_ = std::move(showBoundText);
  focusOrder_ = std::make_unique<FocusOrder>(core);
  setColor(core, QPalette::Base, {0, 0, 0, 0});
  // The placeholder lies over the core and lets clicks through to it.
  placeholder_->raise();
  following_ = text_.observe([this](const QString& v) { textValueChanged(v); });
  refresh();
}

TextInputView::Reporters TextInputView::reporters() {
  auto later = [this](std::function<void()> step) {
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
  };
  return {[this, later](bool editing) { later([this, editing] { setEditing(editing); }); },
          [this, later] { later([this] { setEditing(true); }); }};
}

void TextInputView::setError(bool error) {
  error_ = error;
  refresh();
}

void TextInputView::setColorScheme(ColorScheme scheme) {
  colorScheme_ = scheme;
  refresh();
}

TextInputState TextInputView::state() const {
  return {!isEnabled(), error_, editing_, colorScheme_};
}

bool TextInputView::placeholderShown() const {
  return primary_ && placeholderVisible(showPlaceholder_, editing_);
}

void TextInputView::setEditing(bool editing) {
  editing_ = editing;
  refresh();
}

void TextInputView::setCornerRadius(qreal radius) {
  cornerRadius_ = radius;
  update();
}

void TextInputView::setShowBorder(bool show) {
  showBorder_ = show;
  update();
}

void TextInputView::refresh() {
  const TextInputState current = state();
  if (core_) setColor(*core_, QPalette::Text, textInputTextColor(primary_, current));
  placeholder_->setColor(textInputPlaceholderColor(current));
  // Hidden, the placeholder keeps its geometry: it keeps its place.
  placeholder_->setVisible(placeholderShown());
  update();
}

void TextInputView::textValueChanged(const QString& text) {
  if (showBoundText_) showBoundText_(text);
  showPlaceholder_ = text.isEmpty();
  refresh();
}

void TextInputView::paintEvent(QPaintEvent*) {
  if (!primary_) return;
  QPainter painter(this);
  paintTextInputBackground(painter, rect(), cornerRadius_, showBorder_, textInputFillColor(state()));
}

void TextInputView::showEvent(QShowEvent*) {
  if (!appeared_) {
    appeared_ = true;
    if (!text_.get().isEmpty()) showPlaceholder_ = false;
    refresh();
  }
  if (focusOrder_) focusOrder_->attach(*this);
}

void TextInputView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) refresh();
  QWidget::changeEvent(event);
}

}  // namespace hv::kit
