#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace hv::kit {

// Drawing that views repeat at every showing, the same shapes in the same colours, kept as pixmaps.
//
// The raster engine hands every fill or blend of more than about a hundred spans (an antialiased shape
// a few dozen pixels high, a clipped image) to Qt's thread pool and waits for it; waking those threads
// costs far more than the drawing itself. A kept layer is laid down in one blend on the painting
// thread.
//
// A layer holds what `paint` draws inside `area` (the painter's coordinates, whole logical pixels) on a
// transparent pixmap. Laid over any background it gives exactly the pixels that `paint` gives drawn
// there directly, as long as `paint` is one source-over operation (a fill, a clipped fill, a clipped
// image): the blend of its colour with each pixel's coverage is the same either way. Several operations
// that overlap give those pixels only over a transparent background.
//
// `key` names everything that decides what `paint` draws relative to the area's corner; the area's size
// and the device's pixel ratio are added to it here.
void paintLayer(QPainter& painter, const QString& key, const QRect& area,
                const std::function<void(QPainter&)>& paint);

// Fills `path` (antialiased) with `color` as QPainter::fillPath does, through a layer kept by the
// path's outline and the colour; a shape larger than a card's is filled directly.
void fillPathLayer(QPainter& painter, const QPainterPath& path, const QColor& color);

// A colour whose fill replacing what is there leaves exactly this premultiplied 32-bit pixel; none where
// no colour does.
std::optional<QColor> colorOfPixel(QRgb premultiplied);

// One colour for two fills of the same area: `under` replacing what is there, then `over` laid on it.
// A fill with it that replaces what is there leaves exactly the pixels of the two fills (premultiplied
// 32-bit), written once instead of written and then blended. None where no colour gives those pixels.
std::optional<QColor> flattenedFill(const QColor& over, const QColor& under);

}  // namespace hv::kit
