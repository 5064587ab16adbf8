/*
 * Holds the state shared by the kit's text inputs and turns it into colours, placeholder
 * visibility and a focus-order check through one update, refresh. A subclass builds the view with
 * a Look and the client's binding, gives its core the binding from coreBinding, hands the core to
 * attachCore and routes the core's reports through reporters. Updates come from the setters, from
 * stores the binding reports, from show and enable changes, and one main-loop turn after each
 * repaint. lastText_ holds the bound text of the previous update, so the placeholder rule changes
 * only when the text does.
 */
#include "uikit/TextInputView.h"

#include <QEvent>
#include <QPainter>

#include "uikit/HexColor.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

// Every colour group gets the colour, so inactive and disabled states match.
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
  // The core's edits go to the client's binding and then run an update, so the placeholder follows
  // typing even when the binding cannot be observed.
  return Binding<QString>([this] { return text_.get(); },
                          [this](const QString& v) {
                            text_.set(v);
                            refresh();
                          });
}

void TextInputView::attachCore(QWidget& core, std::function<void(const QString&)> showBoundText) {
  core_ = &core;
  showBoundText_ = std::move(showBoundText);
  focusOrder_ = std::make_unique<FocusOrder>(core);
  // A transparent base lets the view's painted fill show through the core.
  setColor(core, QPalette::Base, {0, 0, 0, 0});
  // The placeholder lies over the core and lets clicks through to it.
  placeholder_->raise();
  // A store is reported just before the binding holds the value: the update takes the reported one.
  following_ = text_.observe([this](const QString& v) { refresh(v); });
  refresh();
}

TextInputView::Reporters TextInputView::reporters() {
  // Queued: each step runs once control is back in the event loop, not inside the report.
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
  // Taken from QWidget's enabled state, so a disabled ancestor also counts as disabled.
  return {!isEnabled(), error_, editing_, colorScheme_};
}

bool TextInputView::placeholderShown() const {
  // Only a Primary input ever shows its placeholder.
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
  refresh(text_.get());
}

void TextInputView::refresh(const QString& bound) {
  followBinding(bound);
  applyLook();
  checkFocusOrder();
}

bool TextInputView::followBinding(const QString& bound) {
  // The core compares with what it holds, so text the client refused to take goes back to the bound one.
  if (showBoundText_) showBoundText_(bound);
  if (bound == lastText_) return false;
  lastText_ = bound;
  // At first lastText_ is empty and showPlaceholder_ is true, so an empty first text leaves both
  // unchanged.
  showPlaceholder_ = bound.isEmpty();
  return true;
}

void TextInputView::applyLook() {
  const TextInputState current = state();
  if (core_) setColor(*core_, QPalette::Text, textInputTextColor(primary_, current));
  placeholder_->setColor(textInputPlaceholderColor(current));
  // Hidden, the placeholder keeps its geometry: it keeps its place.
  placeholder_->setVisible(placeholderShown());
  update();
}

void TextInputView::checkFocusOrder() {
  // Skipped while hidden; showEvent runs an update once the view is visible.
  if (focusOrder_ && isVisible()) focusOrder_->check(*this);
}

void TextInputView::scheduleFollowClient() {
  // Repaints that come before the queued step runs share that one step.
  if (followScheduled_) return;
  followScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        followScheduled_ = false;
        // A repaint only when the text changed: the update must not cause the next one.
        if (followBinding(text_.get())) applyLook();
        checkFocusOrder();
      },
      Qt::QueuedConnection);
}

void TextInputView::paintEvent(QPaintEvent*) {
  // Scheduled before the Plain return, so Plain inputs follow their client too.
  scheduleFollowClient();
  if (!primary_) return;
  QPainter painter(this);
  paintTextInputBackground(painter, rect(), cornerRadius_, showBorder_, textInputFillColor(state()));
}

void TextInputView::showEvent(QShowEvent*) {
  // The focus order starts following the view before the update checks it.
  if (focusOrder_) focusOrder_->follow(*this);
  refresh();
}

void TextInputView::changeEvent(QEvent* event) {
  // Enabling or disabling changes the state's disabled flag, so the look is worked out again.
  if (event->type() == QEvent::EnabledChange) refresh();
  QWidget::changeEvent(event);
}

}  // namespace hv::kit
