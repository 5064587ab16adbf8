#pragma once

#include <QSizeF>

#include "uikit/TextInputView.h"

namespace hv::kit {

class OrquellTextFieldCore;

enum class OrquellTextViewType { Plain = 0, Primary = 1 };

// The kit's single-line text input. It takes all the space it is given and keeps its line centred
// vertically. The Primary look adds the state's rounded background, a 1-pixel border and the placeholder;
// typed text is grey unless being edited. Type and placeholder are fixed at construction.
class OrquellTextFieldView : public TextInputView {
 public:
  OrquellTextFieldView(OrquellTextViewType type, Binding<QString> text, const QString& placeholder,
                       bool disabled, bool error, ColorScheme colorScheme, Binding<int> currentPosition,
                       QWidget* parent = nullptr);

  // Options, set before the field is shown.
  OrquellTextFieldView& alignment(Qt::Alignment alignment);
  OrquellTextFieldView& cornerRadius(qreal radius);
  OrquellTextFieldView& showBorder(bool show);
  OrquellTextFieldView& onSubmit(std::function<void(OrquellTextFieldCore&)> action);
  OrquellTextFieldView& onTab(std::function<void()> action);
  OrquellTextFieldView& order(int order);

  OrquellTextViewType type() const { return type_; }
  OrquellTextFieldCore& core() { return *core_; }

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  const OrquellTextViewType type_;
  QSizeF textInsets_{14, 0};
  QSizeF placeholderInsets_{14, 0};
  OrquellTextFieldCore* core_;
};

}  // namespace hv::kit
