#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "model/RunningWindow.h"

namespace hv {

class InfoPopover;

// One window of the active application in the windows strip: its preview (or a placeholder with its
// application's icon), its title on one line, and for a window that cannot be raised by itself an
// info button that explains why. 148 high; as wide as the picture or the title row, plus 20.
class WindowCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kHeight = 148;
  static constexpr double kPictureHeight = RunningWindow::kPictureHeight;
  static constexpr double kPlaceholderWidth = 135;
  // A preview is fitted into this width too, so a window of an odd shape cannot stretch the strip
  // across the screen.
  static constexpr double kMaxPictureWidth = 4 * kPictureHeight;
  static constexpr double kTitleWidth = 135;

  explicit WindowCard(QWidget* parent = nullptr);
  ~WindowCard() override;

  void setWindow(const RunningWindow& window, bool active, bool disabled);
  const RunningWindow& window() const { return window_; }
  bool isActive() const { return active_; }
  bool isWindowDisabled() const { return disabled_; }
  // The picture's size: the preview fitted to 104 high, else the placeholder.
  QSizeF pictureSize() const;
  // The title as drawn (plain text, cut at its end).
  QString shownTitle() const { return shownTitle_; }
  QWidget* infoButton() const { return info_; }
  bool isHelpShown() const;

  QSize sizeHint() const override;

  // The pointer entered or left the card (both alike), and a click on it.
  std::function<void()> onHover;
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void layOut();
  void showHelp();
  QPixmap ownerIcon() const;
  QRectF pictureRect() const;
  QRectF titleRect() const;
  double titleRowWidth() const;

  RunningWindow window_;
  bool active_ = false;
  bool disabled_ = false;
  QString shownTitle_;
  double titleWidth_ = 0;
  QWidget* info_ = nullptr;
  QPointer<InfoPopover> popover_;
  bool pressed_ = false;
};

// The "Close" tile at the trailing end while windows are switched alone: 124 x 148, the active look of
// a card when selected.
class CancelView : public QWidget {
 public:
  explicit CancelView(QWidget* parent = nullptr);
  void setActive(bool active);
  bool isActive() const { return active_; }
  QSize sizeHint() const override { return {124, 148}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool active_ = false;
};

// The "To the apps" tile at one end of the strip: 104 x 104, never active.
class ToApplicationView : public QWidget {
 public:
  explicit ToApplicationView(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {104, 104}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace hv
