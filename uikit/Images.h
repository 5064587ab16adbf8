#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace hv::kit {

// The program's own images, by their folder and the name the views use ("panel/settings-icon@switcher",
// "shell/tray-logo"). Each is an SVG under resources/<folder>/<name>.svg, compiled in with hv_add_images()
// and found at ":/images/<folder>/<name>.svg".
QString imagePath(const QString& name);

// The image drawn at `size` (logical pixels) for the device pixel ratio given; a null pixmap when the
// image does not exist.
QPixmap image(const QString& name, QSizeF size, qreal devicePixelRatio = 1.0);

}  // namespace hv::kit
