#pragma once

#include <QSizeF>

#include "uikit/TextInputView.h"

namespace hv::kit {

class OrquellTextAreaCore;

enum class OrquellTextAreaType { Plain = 0, Primary = 1 };

// The kit's multi-line text input, with the looks and states of the single-line field. A press anywhere
// on it focuses the text. Type and placeholder are fixed at construction.
class OrquellTextArea : public TextInputView {
 public:
  OrquellTextArea(OrquellTextAreaType type, Binding<QString> text, const QString& placeholder,
                  qreal cornerRadius, bool showBorder, bool disabled, bool error, ColorScheme colorScheme,
                  Binding<int> currentPosition, QWidget* parent = nullptr);

  // Options, set before the area is shown.
  OrquellTextArea& textContainerInset(QSizeF inset);
  OrquellTextArea& order(int order);
  OrquellTextArea& onTab(std::function<void()> action);

  OrquellTextAreaType type() const { return type_; }
  OrquellTextAreaCore& core() { return *core_; }

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const OrquellTextAreaType type_;
  OrquellTextAreaCore* core_;
};

}  // namespace hv::kit
