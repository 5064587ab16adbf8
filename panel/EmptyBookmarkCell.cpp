/*
 * Paints the empty cell's rounded square in the scheme's active fill; it takes no mouse events.
 */
#include "panel/EmptyBookmarkCell.h"

#include <QPainter>

#include "panel/PanelColors.h"
#include "uikit/HexColor.h"
#include "uikit/Shapes.h"

namespace hv {

EmptyBookmarkCell::EmptyBookmarkCell(QWidget* parent) : QWidget(parent) {
  resize(sizeHint());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EmptyBookmarkCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // In a 94-wide cell the square starts at x = 9, the same as its top inset.
  const QRectF square((width() - 76) / 2.0, 9, 76, 76);
  painter.fillPath(kit::continuousRoundedRect(square, 17),
                   kit::toQColor(panelcolors::activeFill(kit::environmentColorScheme(this))));
}

}  // namespace hv
