#pragma once

#include <QWidget>

#include <functional>

#include "model/RunningApplication.h"
#include "panel/AppsLayout.h"

namespace hv {

class EffectView;

// One running application in the applications row: its icon on a square tile (132 x 132 times the
// row's scale), a soft fill while it is the active one, the number of its windows at the top left and a
// red dot at the top right while it has a launcher badge. Hover and clicks are the row's.
class ApplicationCard : public QWidget {
 public:
  using BadgeVisible = hv::BadgeVisible;

  static constexpr double kIconSide = 128;
  static constexpr double kCornerRadius = 34;
  static constexpr double kBadgeSide = 26;
  static constexpr double kBadgeInset = 4;

  ApplicationCard(RunningApplicationPtr application, QWidget* parent = nullptr);

  void setState(bool active, BadgeVisible badgeVisible, int windowsCount, double scale);

  const RunningApplicationPtr& application() const { return application_; }
  bool isActive() const { return active_; }
  double scale() const { return scale_; }
  // The window-count badge: shown from two windows on, or always for the active window's owner.
  bool showsCountBadge() const;
  // The launcher-badge dot: for any badge, the empty text included.
  bool showsBadgeDot() const { return application_->badge.has_value(); }
  // The number written in the count badge; empty below two windows.
  QString countText() const;
  QRectF countBadgeRect() const;
  QRectF badgeDotRect() const;

  QSize sizeHint() const override;

  // A click on the card (press and release on it).
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  RunningApplicationPtr application_;
  bool active_ = false;
  BadgeVisible badgeVisible_ = BadgeVisible::Auto;
  int windowsCount_ = 0;
  double scale_ = 1;
  EffectView* countBadge_;
  bool pressed_ = false;
};

}  // namespace hv
