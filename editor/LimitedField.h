#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

#include "platform/Published.h"

namespace hv {

// A borderless, transparent text field bound to a model text. Each edit the user makes (typing,
// pasting, deleting) passes through `limit` before it is stored, so an over-long value is cut at once
// and in one step; a value stored elsewhere is shown as it is, and never set again when unchanged (that
// would move the cursor).
class LimitedField : public QLineEdit {
 public:
  using Limit = std::function<QString(const QString&)>;

  LimitedField(Published<std::string>& field, Limit limit, QWidget* parent = nullptr);

 private:
  void edited(const QString& text);

  Published<std::string>& field_;
  Limit limit_;
  Subscription following_;
};

}  // namespace hv
