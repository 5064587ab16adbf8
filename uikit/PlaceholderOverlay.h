#pragma once

#include <QWidget>

namespace hv::kit {

// A view with a placeholder drawn over it at the given alignment. The placeholder never takes the mouse,
// so clicks and typing reach the view beneath, and when hidden it keeps its place in the layout.
class PlaceholderOverlay : public QWidget {
 public:
  PlaceholderOverlay(QWidget* content, QWidget* placeholder, bool show, Qt::Alignment alignment,
                     QWidget* parent = nullptr);

  void setShow(bool show);
  bool isShown() const { return shown_; }

 private:
  QWidget* placeholder_;
  bool shown_ = false;
};

}  // namespace hv::kit
