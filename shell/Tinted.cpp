/*
 * Recolours a pixmap in one flat colour while keeping its alpha.
 */
#include "shell/Tinted.h"

#include <QPainter>

#include "uikit/HexColor.h"

namespace hv {

QPixmap tinted(QPixmap image, const hv::Color& color) {
  if (image.isNull()) return image;
  QPainter painter(&image);
  // SourceIn keeps each pixel's alpha and takes the fill's colour: a pixel at alpha 128 stays at
  // 128.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), kit::toQColor(color));
  return image;
}

}  // namespace hv
