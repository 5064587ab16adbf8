#pragma once

#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include "uikit/Environment.h"

class QPainter;
class QRectF;

namespace hv::strip {

// The looks shared by the cards and tiles of the windows strip and by the application cards (the
// active fill is panelcolors::activeFill).

// Texts and template images.
QColor foreground(kit::ColorScheme scheme);
// The square behind the "Close" and "To the apps" tiles.
QColor tileFill(kit::ColorScheme scheme);

// One of the program's images drawn in one colour (its shape kept), at the painter's pixel ratio.
QPixmap templateImage(const QString& name, QSizeF size, const QColor& color, qreal devicePixelRatio);

// One line of plain text in the kit's small content style, cut at its end to fit `rect`, centred.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text);

}  // namespace hv::strip
