#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace hv::kit {
class Text;
}

namespace hv {

// The explanation under a window card's info button: a bubble in the panel's root whose arrow points
// up at the bottom centre of the button. Any press outside it, or the button's removal, closes it.
class InfoPopover : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kTextWidth = 245;
  static constexpr double kHorizontalPadding = 24;
  static constexpr double kVerticalPadding = 18;
  static constexpr double kArrowWidth = 16;
  static constexpr double kArrowHeight = 8;

  explicit InfoPopover(QWidget& anchor);
  ~InfoPopover() override;

  static QString message();
  QString text() const;
  // The bubble with its arrow, in the popover's coordinates: all it draws.
  QPainterPath drawnShape() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void place();

  QPointer<QWidget> anchor_;
  kit::Text* text_ = nullptr;
  double arrowX_ = 0;
};

}  // namespace hv
