#pragma once

#include <QPixmap>

#include "platform/Color.h"

namespace hv {

// The image drawn in one colour, its own alpha kept: how the onboarding's mask images are tinted.
QPixmap tinted(QPixmap image, const hv::Color& color);

}  // namespace hv
