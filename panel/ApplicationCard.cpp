/*
 * Draws one application tile and its two badges. setState stores the active flag, badge rule,
 * window count and scale, resizes the widget to the scaled card side and places the child count
 * badge. That badge's painting reads the card's countText back through a reference. paintEvent
 * draws the active fill and the icon as cached layers, keyed by scale, colour and icon key, then
 * paints the launcher dot over them. A left press followed by a left release inside the card calls
 * onClick, and icon-cache or environment changes only trigger repaints.
 */
#include "panel/ApplicationCard.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "panel/EffectView.h"
#include "panel/IconCache.h"
#include "panel/PanelColors.h"
#include "panel/StripLooks.h"
#include "uikit/Environment.h"
#include "uikit/HexColor.h"
#include "uikit/Layers.h"
#include "uikit/Palette.h"
#include "uikit/Shapes.h"
#include "uikit/TextStyle.h"

namespace hv {
namespace {

// Serves both as the badge's shape for setShape and as the fill path of the badge tint and the
// launcher dot.
QPainterPath circle(const QRectF& rect) {
  QPainterPath path;
  path.addEllipse(rect);
  return path;
}

// The count badge: the material in a circle, a light or dark tint over it, and the count (never
// scaled, so it stays legible on small cards).
class CountBadge : public EffectView {
 public:
  // Keeps a reference to the card, so the badge must not outlive it; the card's constructor
  // creates it as the card's own child.
  CountBadge(const ApplicationCard& card, QWidget* parent)
      : EffectView(kit::EffectMaterial::fullScreenUI, kit::EffectBlendingMode::withinWindow, parent),
        card_(card) {
    setShape(circle);
  }

 protected:
  // The material comes first from EffectView, then the scheme's panel fill over the whole circle.
  // Text is added only when countText is non-empty, so a badge forced to Visible with fewer than
  // two windows shows as a plain circle.
  void paintEvent(QPaintEvent* event) override {
    EffectView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::ColorScheme scheme = kit::environmentColorScheme(this);
    kit::fillPathLayer(painter, circle(QRectF(rect())), kit::toQColor(panelcolors::panelFill(scheme)));
    const QString count = card_.countText();
    if (count.isEmpty()) return;
    painter.setPen(scheme == kit::ColorScheme::Light ? QColor(0, 0, 0, 217) : QColor(255, 255, 255, 217));
    painter.setFont(kit::kitFont(kit::TextStyle::contentS()));
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, count);
  }

 private:
  const ApplicationCard& card_;
};

}  // namespace

// The badge starts hidden until setState decides. Any change in the shared icon cache repaints the
// card, since the icon comes from that cache at each paint.
ApplicationCard::ApplicationCard(RunningApplicationPtr application, QWidget* parent)
    : QWidget(parent), application_(std::move(application)), countBadge_(new CountBadge(*this, this)) {
  countBadge_->hide();
  connect(&IconCache::shared(), &IconCache::iconsChanged, this, qOverload<>(&QWidget::update));
}

// Resizing comes first so the badge geometry, computed from the new scale, falls inside the new
// size. The badge is repainted on its own because its count can change while its geometry stays
// the same.
void ApplicationCard::setState(bool active, BadgeVisible badgeVisible, int windowsCount, double scale) {
  active_ = active;
  badgeVisible_ = badgeVisible;
  windowsCount_ = windowsCount;
  scale_ = scale;
  resize(sizeHint());
  countBadge_->setGeometry(countBadgeRect().toAlignedRect());
  countBadge_->setVisible(showsCountBadge());
  countBadge_->update();
  update();
}

bool ApplicationCard::showsCountBadge() const {
  return badgeVisible_ == BadgeVisible::Visible || windowsCount_ >= 2;
}

QString ApplicationCard::countText() const {
  return windowsCount_ >= 2 ? QString::number(windowsCount_) : QString();
}

// Badge and dot share the scaled side and inset; at scale 0.5 the badge is (2, 2, 13, 13) and the
// dot starts at x = 66 - 2 - 13 = 51.
QRectF ApplicationCard::countBadgeRect() const {
  const double side = kBadgeSide * scale_;
  return {kBadgeInset * scale_, kBadgeInset * scale_, side, side};
}

QRectF ApplicationCard::badgeDotRect() const {
  const double side = kBadgeSide * scale_;
  return {apps::kCardSide * scale_ - kBadgeInset * scale_ - side, kBadgeInset * scale_, side, side};
}

QSize ApplicationCard::sizeHint() const {
  // Rounded to whole pixels: at scale 0.7 the side of 92.4 becomes 92.
  const int side = static_cast<int>(std::round(apps::kCardSide * scale_));
  return {side, side};
}

// The fill and the icon are each one drawing kept as a layer, by the card's scale and the icon.
void ApplicationCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF tile(0, 0, apps::kCardSide * scale_, apps::kCardSide * scale_);
  const QRect area = tile.toAlignedRect();
  // Seventeen significant digits keep nearby scales from sharing a layer key.
  const QString scale = QString::number(scale_, 'g', 17);
  // Both layers clip to the same continuous rounded corners, scaled with the card, so the fill and
  // the icon are cut alike.
  const auto clipToTile = [this, tile](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(kit::continuousRoundedRect(tile, kCornerRadius * scale_));
  };
  if (active_) {
    const QColor fill = kit::toQColor(panelcolors::activeFill(kit::environmentColorScheme(this)));
    kit::paintLayer(painter, QStringLiteral("app-card:%1:%2").arg(scale, fill.name(QColor::HexArgb)), area,
                    [&](QPainter& p) {
                      clipToTile(p);
                      p.fillRect(tile, fill);
                    });
  }
  const double iconSide = kIconSide * scale_;
  // The icon is asked for in device pixels, rounded up: scale 1 at a ratio of 2 asks for 256.
  const int pixels = static_cast<int>(std::ceil(iconSide * devicePixelRatioF()));
  const QPixmap icon = IconCache::shared().applicationIcon(*application_, pixels);
  if (!icon.isNull()) {
    const QRectF iconRect(tile.center().x() - iconSide / 2, tile.center().y() - iconSide / 2, iconSide,
                          iconSide);
    // The pixmap's cacheKey is part of the key, so a different icon pixmap gets a layer of its
    // own.
    kit::paintLayer(painter, QStringLiteral("app-icon:%1:%2").arg(scale).arg(icon.cacheKey()), area,
                    [&](QPainter& p) {
                      clipToTile(p);
                      p.drawPixmap(iconRect, icon, QRectF(icon.rect()));
                    });
  }
  // Painted directly on every paint and last, so the dot lies over the icon.
  if (showsBadgeDot())
    kit::fillPathLayer(painter, circle(badgeDotRect()), kit::toQColor(kit::hexColor("#FF1C1C")));
}

void ApplicationCard::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms the click; any other button disarms it.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void ApplicationCard::mouseReleaseEvent(QMouseEvent* event) {
  // Needs an armed press, a left release and a release point inside the card; the arming is
  // cleared whatever the outcome.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && onClick) onClick();
}

bool ApplicationCard::event(QEvent* event) {
  // Repaints so the scheme-dependent fill follows the environment; the event still goes on to
  // QWidget.
  if (event->type() == kit::environmentChangeEvent()) update();
  return QWidget::event(event);
}

}  // namespace hv
