#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

namespace hv {

// A borderless button that shows one of the program's images in its own colours, stretched to the
// button's size, or a second image while its owner says it is hovered. It reports the pointer entering
// and leaving to `onHover`, for the owner to decide. It never takes the keyboard focus and draws no
// focus ring.
class IconButton : public QAbstractButton {
 public:
  IconButton(QSize size, QString iconDefault, std::optional<QString> iconHover = std::nullopt,
             std::function<void()> onClickHandler = {}, QWidget* parent = nullptr);

  // Whether the hover image shows; written by the owner only.
  void setIsHover(bool isHover);
  bool isHover() const { return isHover_; }
  // The image shown now.
  QString currentIcon() const;

  // Whether the image is drawn in the one colour of the panel's texts for the scheme it lies in (dark
  // on the light card, white on the dark one) rather than in its own colours (the default).
  void setTinted(bool tinted);

  // The whole button is drawn at this opacity (1 by default).
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }

  std::function<void(bool inside)> onHover;

  QSize sizeHint() const override { return size_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QSize size_;
  QString iconDefault_;
  std::optional<QString> iconHover_;
  bool isHover_ = false;
  bool tinted_ = false;
  double opacity_ = 1;
};

}  // namespace hv
