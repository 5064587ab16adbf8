/*
 * Colours, one-colour images and single-line text shared by the strip's cards and tiles; the
 * colours follow the light or dark scheme, and templateImage repaints a loaded image in one colour
 * while keeping its alpha.
 */
#include "panel/StripLooks.h"

#include <QPainter>

#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/Palette.h"
#include "uikit/TextStyle.h"

namespace hv::strip {

using kit::ColorScheme;
namespace palette = kit::Color;

QColor foreground(ColorScheme scheme) {
  // The light scheme gets a gray; every other scheme gets plain white.
  return scheme == ColorScheme::Light ? kit::toQColor(palette::Gray::gray28()) : QColor(Qt::white);
}

QColor tileFill(ColorScheme scheme) {
  return kit::toQColor(kit::withOpacity(
      scheme == ColorScheme::Light ? palette::AppPlah::backgroundLight() : palette::AppPlah::backgroundDark(),
      0.3));
}

QPixmap templateImage(const QString& name, QSizeF size, const QColor& color, qreal devicePixelRatio) {
  QPixmap pixmap = kit::image(name, size, devicePixelRatio);
  // A null pixmap cannot be painted on, so it is handed back as it is.
  if (pixmap.isNull()) return pixmap;
  QPainter painter(&pixmap);
  // SourceIn keeps each pixel's alpha and replaces its colour, so the shape survives in `color`.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(QRectF(QPointF(0, 0), size), color);
  return pixmap;
}

void drawLine(QPainter& painter, const QRectF& rect, const QString& text) {
  const QFont font = kit::kitFont(kit::TextStyle::contentS());
  painter.setFont(font);
  // Cut at the right to the rect's width, so a long text ends in an ellipsis.
  const QString line = kit::elidedText(font, text, Qt::ElideRight, rect.width(), Qt::TextSingleLine);
  painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, line);
}

}  // namespace hv::strip
