/*
 * Paints the hue and saturation disc for the current brightness and marks the current colour with
 * a knob. Disc images are built per brightness and kept in a small cache. Presses and left-button
 * drags are turned into a colour through colormath and passed to onPick. setColor and setBritnes
 * only store and repaint; neither calls onPick.
 */
#include "editor/CirclePallete.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "editor/ColorMath.h"

namespace hv {
namespace {

// Brightnesses kept at once; the slider snaps to hundredths, so this covers a whole drag along it.
constexpr std::size_t kCachedWheels = 101;

}  // namespace

CirclePallete::CirclePallete(QWidget* parent) : QWidget(parent) {
  setFixedSize(206, 206);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CirclePallete::setColor(const Hsb& color) {
  color_ = color;
  // The knob follows hue and saturation only, so a brightness change never moves it.
  point_ = colormath::knobOffset(color, size());
  update();
}

void CirclePallete::setBritnes(double brightness) {
  britnes_ = brightness;
  update();
}

QImage CirclePallete::wheelImage(QSize size, double brightness) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const double cx = size.width() / 2.0;
  const double cy = size.height() / 2.0;
  // The radius is half the width, which matches the fixed 206 x 206 square.
  const double radius = cx;
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      // The pixel's centre; one pixel of coverage smooths the rim.
      const double dx = x + 0.5 - cx;
      const double dy = cy - (y + 0.5);
      const double distance = std::hypot(dx, dy);
      // Worked with radius 103: a pixel centre at distance 102.7 gets coverage 0.8, and one at
      // 103.5 or beyond gets 0 and is skipped.
      const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
      if (coverage <= 0) continue;
      // Partly covered rim pixels lie just past the radius, so the saturation is capped at 1.
      const Color c =
          colorFromHsb({colormath::wheelHue(dx, dy), std::min(1.0, distance / radius), brightness, 1});
      // The colour channels are scaled by coverage because the image format is premultiplied.
      const auto channel = [coverage](double v) { return static_cast<int>(std::lround(v * coverage * 255)); };
      line[x] = qRgba(channel(c.red), channel(c.green), channel(c.blue),
                      static_cast<int>(std::lround(coverage * 255)));
    }
  }
  return image;
}

const QImage& CirclePallete::cachedWheel() {
  // The key is the exact brightness value, so only identical values share an image.
  auto found = wheels_.find(britnes_);
  if (found != wheels_.end()) return found->second;
  // When 101 brightnesses are held, the whole cache is dropped rather than one entry.
  if (wheels_.size() >= kCachedWheels) wheels_.clear();
  return wheels_.emplace(britnes_, wheelImage(size(), britnes_)).first->second;
}

void CirclePallete::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawImage(QPointF(0, 0), cachedWheel());
  // point_ is an offset from the centre, as knobOffset returns it.
  const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + point_;
  const Color fill = colorFromHsb(color_);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgbF(static_cast<float>(fill.red), static_cast<float>(fill.green),
                                    static_cast<float>(fill.blue)));
  painter.drawEllipse(centre, 7, 7);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1));
  // The 7-pixel fill is drawn first, then a 1-pixel black ring at radius 6 inside it.
  painter.drawEllipse(centre, 6, 6);
}

void CirclePallete::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pick(event->position());
}

void CirclePallete::mouseMoveEvent(QMouseEvent* event) {
  // During a move, button() is NoButton, so the held buttons are checked instead.
  if (event->buttons() & Qt::LeftButton) pick(event->position());
}

void CirclePallete::pick(QPointF at) {
  const Hsb picked = colormath::wheelPick(at, size(), britnes_);
  color_ = picked;
  point_ = colormath::knobOffset(picked, size());
  update();
  // onPick may be empty; the knob still moves.
  if (onPick) onPick(picked);
}

}  // namespace hv
