#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

#include "platform/Published.h"

namespace hv {

// A borderless, transparent text field bound to a model text. Each edit the user makes (typing,
// pasting, deleting) passes through `limit` before it is stored, so an over-long value is cut at once
// and in one step; a value stored elsewhere is shown from its start, and never set again when unchanged
// (that would move the cursor). Out of focus, a text wider than the field shows its start too. The
// field takes the focus only when clicked: a window does not hand it the focus when it opens.
class LimitedField : public QLineEdit {
 public:
  using Limit = std::function<QString(const QString&)>;

  LimitedField(Published<std::string>& field, Limit limit, QWidget* parent = nullptr);

  // While this answers true, a click into the unfocused field selects its whole text, so that typing
  // replaces it.
  std::function<bool()> selectsAllOnClick;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void edited(const QString& text);

  Published<std::string>& field_;
  Limit limit_;
  Subscription following_;
  bool selectAllOnPress_ = false;
};

}  // namespace hv
