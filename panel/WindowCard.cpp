/*
 * Draws one window card of the strip and places its info button. setWindow stores the window and
 * its states, remeasures the title only when it changes, then layOut resizes the card to sizeHint
 * and moves the button left of titleRect. Painting derives its rects from the same pictureSize and
 * titleRowWidth, so the drawing always matches the layout. CancelView and ToApplicationView are
 * fixed-size tiles drawn with the strip's tile fill and foreground.
 */
#include "panel/WindowCard.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

#include "model/Models.h"
#include "panel/IconCache.h"
#include "panel/InfoPopover.h"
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

constexpr double kPadding = 10;
constexpr double kTitleTop = 7;
constexpr double kTitleHeight = 21;
constexpr double kInfoSide = 16;
constexpr double kInfoSpacing = 4;
constexpr double kCardRadius = 14;
constexpr double kPictureRadius = 4;
constexpr double kOwnerIconSide = 62;
// No line of 135 points shows more: longer titles are cut before they are measured.
constexpr int kLongestShownTitle = 400;

kit::ColorScheme schemeOf(const QWidget* widget) {
  return kit::environmentColorScheme(widget);
}

// A preview drawn at a size, shared by every panel that shows the same capture.
QPixmap previewPixmap(const QImage& image, QSize pixels) {
  // The key holds the image's cacheKey and the pixel size, so every capture at every size gets its
  // own entry.
  const QString key =
      QStringLiteral("hv.preview.%1.%2x%3").arg(image.cacheKey()).arg(pixels.width()).arg(pixels.height());
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    // The size already comes from an aspect-kept fit, so ignoring the ratio here only absorbs
    // rounding.
    pixmap = QPixmap::fromImage(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

// The round "info" button left of a title.
class InfoButton : public QWidget {
 public:
  InfoButton(QWidget* parent, std::function<void()> action) : QWidget(parent), action_(std::move(action)) {
    setFixedSize(static_cast<int>(kInfoSide), static_cast<int>(kInfoSide));
    setCursor(Qt::ArrowCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawPixmap(rect(), strip::templateImage(QStringLiteral("panel/info"), size(),
                                                    strip::foreground(schemeOf(this)), devicePixelRatioF()));
  }
  // Accepting the press makes the button the grabber, so the release comes here and never reaches
  // the card's click handling.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Releasing outside the button, after dragging off it, runs nothing.
    if (rect().contains(event->position().toPoint()) && action_) action_();
  }

 private:
  std::function<void()> action_;
};

}  // namespace

WindowCard::WindowCard(QWidget* parent) : QWidget(parent) {
  info_ = new InfoButton(this, [this] { showHelp(); });
  info_->hide();
}

WindowCard::~WindowCard() {
  // popover_ is a QPointer, so data() is null once the popover is gone, and deleting null does
  // nothing.
  delete popover_.data();
}

void WindowCard::setWindow(const RunningWindow& window, bool active, bool disabled) {
  // shownTitle_ is null before the first call, so the first window always gets measured, even with
  // a matching title.
  const bool titleChanged = window.title != window_.title || shownTitle_.isNull();
  window_ = window;
  active_ = active;
  disabled_ = disabled;
  if (titleChanged) {
    const QFont font = kit::kitFont(kit::TextStyle::contentS());
    // Cutting the title to 400 characters bounds the measuring work.
    const QString title = QString::fromStdString(window.title).left(kLongestShownTitle);
    titleWidth_ = kit::horizontalAdvance(font, title);
    // titleWidth_ keeps the full width for the row's size; only the drawn text is cut to 135.
    shownTitle_ = kit::elidedText(font, title, Qt::ElideRight, kTitleWidth, Qt::TextSingleLine);
  }
  info_->setVisible(disabled);
  // A window that is no longer disabled loses any open explanation.
  if (!disabled) delete popover_.data();
  // Runs after disabled_ is set, since the title row's width depends on it.
  layOut();
  update();
}

QSizeF WindowCard::pictureSize() const {
  const std::optional<QImage>& image = window_.image;
  if (!image || image->isNull() || image->height() <= 0) return {kPlaceholderWidth, kPictureHeight};
  // With kPictureHeight 104, a 1600 x 900 preview fits to about 184.9 x 104, and a 3000 x 100 one
  // is held to 416 wide and about 13.9 high.
  const QSizeF fitted =
      QSizeF(image->size()).scaled(QSizeF(kMaxPictureWidth, kPictureHeight), Qt::KeepAspectRatio);
  // Keeps a very thin or very flat preview from shrinking to zero in either direction.
  return {std::max(1.0, fitted.width()), std::max(1.0, fitted.height())};
}

double WindowCard::titleRowWidth() const {
  const double button = disabled_ ? kInfoSide + kInfoSpacing : 0;
  // The row adds 20 for the button only when disabled; an 80-wide title gives 100, and any row is
  // capped at 135.
  return std::min(kTitleWidth, button + titleWidth_);
}

QSize WindowCard::sizeHint() const {
  const double content = std::max(pictureSize().width(), titleRowWidth());
  // The 184.9-wide picture above gives ceil(204.9) = 205; the height is always 148.
  return {static_cast<int>(std::ceil(content + 2 * kPadding)), static_cast<int>(kHeight)};
}

QRectF WindowCard::pictureRect() const {
  const QSizeF picture = pictureSize();
  // The picture is centred across the card, 10 from its top.
  return {(width() - picture.width()) / 2, kPadding, picture.width(), picture.height()};
}

QRectF WindowCard::titleRect() const {
  const double row = titleRowWidth();
  const double left = (width() - row) / 2;
  const double button = disabled_ ? kInfoSide + kInfoSpacing : 0;
  // The row is centred and the text starts after the button: a 205-wide card with a 100-wide row
  // puts the text at x 72.5, 80 wide, at y 10 + 104 + 7 = 121.
  return {left + button, pictureRect().bottom() + kTitleTop, std::max(0.0, row - button), kTitleHeight};
}

void WindowCard::layOut() {
  resize(sizeHint());
  const QRectF title = titleRect();
  // The button sits at the row's left edge, centred in the 21-high line; the 2.5 offset truncates
  // to 2.
  info_->move(static_cast<int>(title.left() - kInfoSpacing - kInfoSide),
              static_cast<int>(title.top() + (kTitleHeight - kInfoSide) / 2));
}

QPixmap WindowCard::ownerIcon() const {
  for (const RunningApplicationPtr& app : Models::shared().switcherModel.applications()) {
    // The first application with the window's process identifier wins; with no match the empty
    // pixmap means no icon is drawn.
    if (app->app.processIdentifier == window_.owner)
      return IconCache::shared().applicationIcon(*app, static_cast<int>(kOwnerIconSide));
  }
  return {};
}

// The active fill is one drawing kept as a layer: a strip draws the same cards on every screen and at
// every showing.
void WindowCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const kit::ColorScheme scheme = schemeOf(this);
  const QPainterPath cardShape = kit::continuousRoundedRect(rect(), kCardRadius);
  const auto clipToCard = [&cardShape](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(cardShape);
  };
  const QString size = QStringLiteral("%1x%2").arg(width()).arg(height());
  if (active_) {
    const QColor fill = kit::toQColor(panelcolors::activeFill(scheme));
    // The key holds the card's size and fill colour, so a change of either draws a new layer
    // instead of reusing a stale one.
    kit::paintLayer(painter, QStringLiteral("window-card:%1:%2").arg(size, fill.name(QColor::HexArgb)),
                    rect(), [&](QPainter& p) {
                      clipToCard(p);
                      p.fillRect(rect(), fill);
                    });
  }

  // Clipping after the layer cuts the picture and the icon at the card's rounded corners too.
  clipToCard(painter);
  const QRectF picture = pictureRect();
  const QPainterPath pictureShape = kit::continuousRoundedRect(picture, kPictureRadius);
  if (window_.image && !window_.image->isNull()) {
    // Drawn in place: an opaque picture blends its antialiased edge in one step that a kept layer
    // cannot repeat.
    painter.save();
    painter.setClipPath(pictureShape, Qt::IntersectClip);
    // A disabled window's preview is drawn at 40% opacity.
    painter.setOpacity(disabled_ ? 0.4 : 1);
    const QSize pixels = (picture.size() * devicePixelRatioF()).toSize();
    // The source rect is in the pixmap's device pixels, so the preview is drawn at full
    // resolution.
    painter.drawPixmap(picture, previewPixmap(*window_.image, pixels), QRectF(QPointF(0, 0), pixels));
    painter.restore();
  } else {
    if (const QPixmap icon = ownerIcon(); !icon.isNull()) {
      const QRectF iconRect(picture.center().x() - kOwnerIconSide / 2,
                            picture.center().y() - kOwnerIconSide / 2, kOwnerIconSide, kOwnerIconSide);
      painter.drawPixmap(iconRect, icon, QRectF(icon.rect()));
    }
    painter.fillPath(pictureShape, kit::toQColor(kit::Color::AppPlah::backgroundLight()));
  }

  painter.setPen(strip::foreground(scheme));
  strip::drawLine(painter, titleRect(), shownTitle_);
}

bool WindowCard::event(QEvent* event) {
  // Repaints so the colours follow a new scheme.
  if (event->type() == kit::environmentChangeEvent()) update();
  return QWidget::event(event);
}

// Entering and leaving both call the same onHover.
void WindowCard::enterEvent(QEnterEvent*) {
  if (onHover) onHover();
}

void WindowCard::leaveEvent(QEvent*) {
  if (onHover) onHover();
}

void WindowCard::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms a click; any other button clears it.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void WindowCard::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && onClick) onClick();
}

bool WindowCard::isHelpShown() const {
  return popover_ && popover_->isVisible();
}

void WindowCard::showHelp() {
  // The popover hangs on the info button; a second call while it exists does nothing.
  if (!popover_) popover_ = new InfoPopover(*info_);
}

// ---- Tiles ------------------------------------------------------------------------------------------------

CancelView::CancelView(QWidget* parent) : QWidget(parent) {
  resize(sizeHint());
}

void CancelView::setActive(bool active) {
  active_ = active;
  update();
}

void CancelView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const kit::ColorScheme scheme = schemeOf(this);
  if (active_)
    painter.fillPath(kit::continuousRoundedRect(rect(), kCardRadius),
                     kit::toQColor(panelcolors::activeFill(scheme)));
  // A 104 square inset 10 into the 124 x 148 tile.
  const QRectF square(kPadding, kPadding, 104, 104);
  painter.fillPath(kit::continuousRoundedRect(square, 8), strip::tileFill(scheme));
  painter.setPen(strip::foreground(scheme));
  strip::drawLine(painter, square, tr("Close"));
}

ToApplicationView::ToApplicationView(QWidget* parent) : QWidget(parent) {
  resize(sizeHint());
}

void ToApplicationView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const kit::ColorScheme scheme = schemeOf(this);
  painter.fillPath(kit::continuousRoundedRect(rect(), 8), strip::tileFill(scheme));
  const QSizeF arrow(24, 26);
  // The arrow is centred across the tile, 32 from its top.
  const QRectF arrowRect((width() - arrow.width()) / 2, 32, arrow.width(), arrow.height());
  painter.drawPixmap(arrowRect,
                     strip::templateImage(QStringLiteral("panel/to-apps-arrow@switcher"), arrow,
                                          strip::foreground(scheme), devicePixelRatioF()),
                     QRectF());
  painter.setPen(strip::foreground(scheme));
  const double top = arrowRect.bottom() + 15;
  // The label's line starts 15 below the arrow, at 32 + 26 + 15 = 73, and is 17 high.
  strip::drawLine(painter, QRectF(0, top, width(), kTitleHeight - 4), tr("To the apps"));
}

}  // namespace hv
