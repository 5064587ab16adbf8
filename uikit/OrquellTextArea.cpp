/*
 * Builds the kit's multi-line input on TextInputView. An OrquellTextAreaCore child does the
 * editing. The constructor routes the view's reporters into the core's handlers and hands changes
 * of the bound text to the core. The chainable options configure the core and the focus order.
 * Resizing keeps the core over the whole area and the placeholder inset inside it.
 */
#include "uikit/OrquellTextArea.h"

#include <QEvent>

#include "uikit/OrquellTextAreaCore.h"
#include "uikit/Text.h"

namespace hv::kit {

OrquellTextArea::OrquellTextArea(OrquellTextAreaType type, Binding<QString> text, const QString& placeholder,
                                 qreal cornerRadius, bool showBorder, bool disabled, bool error,
                                 ColorScheme colorScheme, Binding<int> currentPosition, QWidget* parent)
    : TextInputView({type == OrquellTextAreaType::Primary, placeholder,
                     TextStyle::buttonsAndForms(OrquellTextAreaCore::kLineSpacing), cornerRadius, showBorder,
                     error, colorScheme},
                    std::move(text), parent),
      type_(type),
      core_(new OrquellTextAreaCore(coreBinding(), std::move(currentPosition), this)) {
  // Uses the same text style the base was given, so typed text and placeholder share line spacing.
  core_->setFont(kitFont(TextStyle::buttonsAndForms(OrquellTextAreaCore::kLineSpacing)));
  core_->viewport()->installEventFilter(this);
  const Reporters report = reporters();
  core_->handlers().onEditingChanged = report.onEditingChanged;
  core_->handlers().onFirstResponder = report.onFirstResponder;
  attachCore(*core_, [this](const QString& t) { core_->showBoundText(t); });
  setEnabled(!disabled);
}

OrquellTextArea& OrquellTextArea::textContainerInset(QSizeF inset) {
  core_->setTextContainerInset(inset);
  return *this;
}

OrquellTextArea& OrquellTextArea::order(int order) {
  focusOrder().setOrder(order);
  return *this;
}

OrquellTextArea& OrquellTextArea::onTab(std::function<void()> action) {
  core_->handlers().onTab = std::move(action);
  return *this;
}

QSize OrquellTextArea::sizeHint() const {
  // A fixed hint, whatever the text holds.
  return {204, 88};
}

// A press anywhere focuses the text at once, and the area counts as being edited without waiting for the
// core's deferred report.
bool OrquellTextArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == core_->viewport() && event->type() == QEvent::MouseButtonPress) {
    window()->activateWindow();
    core_->setFocus(Qt::MouseFocusReason);
    // Editing is reported only if the core really took the focus.
    if (core_->hasFocus()) setEditing(true);
  }
  // The event still goes to the base class, and from there on to the viewport.
  return TextInputView::eventFilter(watched, event);
}

void OrquellTextArea::resizeEvent(QResizeEvent*) {
  core_->setGeometry(rect());
  // The placeholder sits 14 pixels in from each side and 10 from the top, and reaches the bottom
  // edge.
  placeholder().setGeometry(rect().adjusted(14, 10, -14, 0));
}

}  // namespace hv::kit
