/*
 * Builds the single-line input on the shared TextInputView base, places an OrquellTextFieldCore
 * over the whole view, and hands the core the base's reporters and bound-text callback. The
 * chained options write into the core's handlers or the base's drawing settings and return the
 * view. resizeEvent keeps the core and the inset placeholder sized to the view.
 */
#include "uikit/OrquellTextFieldView.h"

#include "uikit/OrquellTextFieldCore.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

// The kit's text sits 5 pixels inside its container (line padding), and QLineEdit adds 2 pixels of its own.
constexpr int kLineFragmentPadding = 5;
constexpr int kLineEditMargin = 2;
constexpr Qt::Alignment kLeading = Qt::AlignLeading | Qt::AlignVCenter;

}  // namespace

OrquellTextFieldView::OrquellTextFieldView(OrquellTextViewType type, Binding<QString> text,
                                           const QString& placeholder, bool disabled, bool error,
                                           ColorScheme colorScheme, Binding<int> currentPosition,
                                           QWidget* parent)
    : TextInputView({type == OrquellTextViewType::Primary, placeholder, TextStyle::buttonsAndForms(1), 4,
                     true, error, colorScheme},
                    std::move(text), parent),
      type_(type),
      core_(new OrquellTextFieldCore(coreBinding(), std::move(currentPosition), this)) {
  core_->setFont(kitFont(TextStyle::buttonsAndForms(1)));
  // The container inset is the field's text inset less 4.
  const int margin = int(textInsets_.width()) - 4 + kLineFragmentPadding - kLineEditMargin;
  core_->setTextMargins(margin, 0, margin, 0);
  // Only the change and first-responder reports are forwarded here; onSubmit and onTab come from
  // the chained options.
  const Reporters report = reporters();
  core_->handlers().onEditingChanged = report.onEditingChanged;
  core_->handlers().onFirstResponder = report.onFirstResponder;
  alignment(kLeading);
  // The callback shows the client's text without it counting as an edit.
  attachCore(*core_, [this](const QString& t) { core_->showBoundText(t); });
  setEnabled(!disabled);
}

OrquellTextFieldView& OrquellTextFieldView::alignment(Qt::Alignment alignment) {
  // The core always centres its line vertically, whatever vertical part the caller passes.
  core_->setAlignment(paragraphAlignment(alignment) | Qt::AlignVCenter);
  placeholder().setAlignment(alignment);
  return *this;
}

OrquellTextFieldView& OrquellTextFieldView::cornerRadius(qreal radius) {
  setCornerRadius(radius);
  return *this;
}

OrquellTextFieldView& OrquellTextFieldView::showBorder(bool show) {
  setShowBorder(show);
  return *this;
}

OrquellTextFieldView& OrquellTextFieldView::onSubmit(std::function<void(OrquellTextFieldCore&)> action) {
  core_->handlers().onSubmit = std::move(action);
  return *this;
}

OrquellTextFieldView& OrquellTextFieldView::onTab(std::function<void()> action) {
  core_->handlers().onTab = std::move(action);
  return *this;
}

OrquellTextFieldView& OrquellTextFieldView::order(int order) {
  focusOrder().setOrder(order);
  return *this;
}

QSize OrquellTextFieldView::sizeHint() const {
  // The height is fixed at 36 and the width follows the core's own hint.
  return {core_->sizeHint().width(), 36};
}

void OrquellTextFieldView::resizeEvent(QResizeEvent*) {
  core_->setGeometry(rect());
  const int inset = int(placeholderInsets_.width());
  // The placeholder is inset 14 on each side, so a 200-pixel-wide view gives it 172 pixels.
  placeholder().setGeometry(rect().adjusted(inset, 0, -inset, 0));
}

}  // namespace hv::kit
