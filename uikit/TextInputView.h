#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "uikit/Binding.h"
#include "uikit/Environment.h"
#include "uikit/FocusOrder.h"
#include "uikit/TextInputLook.h"
#include "uikit/TextStyle.h"

namespace hv::kit {

class Text;

// What the kit's text field and text area share around their editing cores: the state the colours follow,
// the Primary background and border, the placeholder rule and the focus order.
//
// `disabled` is the widget's enabled state (QWidget::setEnabled): a disabled input shows the disabled
// colours and takes no typing, pasting or focus.
//
// The input's update - what a rebuild by its client does - reads the bound text again (showing it when it
// differs from the core's and applying the placeholder rule when it changed), recomputes the look and
// checks the focus order. It runs on every change of the input's own state, at every store an observable
// binding reports, and a main-loop turn after every repaint of the input. So a client whose binding cannot
// be observed stores its value and repaints (update() on the input or on any widget above it), and the
// input follows, as it would follow a rebuild.
class TextInputView : public QWidget {
 public:
  ~TextInputView() override;

  void setError(bool error);
  void setColorScheme(ColorScheme scheme);
  TextInputState state() const;
  bool isPrimary() const { return primary_; }
  // The placeholder shows while the text is empty and the input is not being edited.
  bool placeholderShown() const;

 protected:
  struct Look {
    bool primary;
    QString placeholder;
    TextStyle placeholderStyle;
    qreal cornerRadius;
    bool showBorder;
    bool error;
    ColorScheme colorScheme;
  };
  // How the core reports its session back: each report changes the view's state a main-loop turn later.
  struct Reporters {
    std::function<void(bool)> onEditingChanged;
    std::function<void()> onFirstResponder;
  };

  TextInputView(const Look& look, Binding<QString> text, QWidget* parent);

  // The binding to give the core: the client's, and the core's edits also drive the placeholder rule.
  Binding<QString> coreBinding();
  // Takes the core (already a child), which fills the view; `showBoundText` passes the client's stores on.
  void attachCore(QWidget& core, std::function<void(const QString&)> showBoundText);
  Reporters reporters();
  Text& placeholder() { return *placeholder_; }
  FocusOrder& focusOrder() { return *focusOrder_; }
  void setEditing(bool editing);
  void setCornerRadius(qreal radius);
  void setShowBorder(bool show);
  // The update (see the class comment).
  void refresh();

  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refresh(const QString& bound);
  // True when the bound text changed since the last update.
  bool followBinding(const QString& bound);
  void applyLook();
  void checkFocusOrder();
  // The update that follows a repaint: only what the client may have changed without telling.
  void scheduleFollowClient();

  const bool primary_;
  Binding<QString> text_;
  qreal cornerRadius_;
  bool showBorder_;
  bool error_;
  ColorScheme colorScheme_;
  bool editing_ = false;
  bool showPlaceholder_ = true;
  QString lastText_;
  bool followScheduled_ = false;
  Text* placeholder_;
  QWidget* core_ = nullptr;
  std::function<void(const QString&)> showBoundText_;
  std::unique_ptr<FocusOrder> focusOrder_;
  hv::Subscription following_;
};

}  // namespace hv::kit
