#pragma once

#include <QWidget>

namespace hv {

// The placeholder that completes the grid's last row while the column slider of its screen is held: a
// soft 76 x 76 square in a 94 x 116 cell.
class EmptyBookmarkCell : public QWidget {
 public:
  explicit EmptyBookmarkCell(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {94, 116}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace hv
