#pragma once

#include <QImage>

class QVideoFrame;

namespace hv {

// A decoded video frame as an image, converted on the CPU: the 32-bit RGB formats and the 4:2:0 YUV
// formats that software decoders hand out (planar and semi-planar), in the frame's colour space and range.
// Qt's own conversion would start an OpenGL context for it, and with it the system's whole GL driver. Null
// for another format, or a frame that cannot be read.
QImage frameImage(const QVideoFrame& frame);

}  // namespace hv
