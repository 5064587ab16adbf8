#include "shell/media/FrameImage.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <optional>

namespace hv {
namespace {

// Where a 4:2:0 format keeps its chroma: the plane and the first byte of U and of V, and the bytes from
// one sample of a row to the next (each serves two pixels of two rows).
struct ChromaLayout {
  int uPlane, uOffset, vPlane, vOffset, step;
};

std::optional<ChromaLayout> chromaLayout(QVideoFrameFormat::PixelFormat format) {
  switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
      return ChromaLayout{1, 0, 2, 0, 1};
    case QVideoFrameFormat::Format_YV12:
      return ChromaLayout{2, 0, 1, 0, 1};
    case QVideoFrameFormat::Format_NV12:
      return ChromaLayout{1, 0, 1, 1, 2};
    case QVideoFrameFormat::Format_NV21:
      return ChromaLayout{1, 1, 1, 0, 2};
    default:
      return std::nullopt;
  }
}

// Y'CbCr to R'G'B' for one colour space and range, from the space's luma weights of red and blue.
class YuvToRgb {
 public:
  explicit YuvToRgb(const QVideoFrameFormat& format) {
    float kr = 0.299f, kb = 0.114f;  // BT.601, also for a frame that names no space
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709) kr = 0.2126f, kb = 0.0722f;
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT2020) kr = 0.2627f, kb = 0.0593f;
    // Video range (Y' 16-235, chroma 16-240) unless the frame says full.
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const float chroma = full ? 1.f : 255.f / 224.f, kg = 1.f - kr - kb;
    lumaScale_ = full ? 1.f : 255.f / 219.f;
    lumaOffset_ = full ? 0.f : 16.f;
    redV_ = 2 * (1 - kr) * chroma;
    greenU_ = -2 * kb * (1 - kb) / kg * chroma;
    greenV_ = -2 * kr * (1 - kr) / kg * chroma;
    blueU_ = 2 * (1 - kb) * chroma;
  }

  QRgb operator()(int y, int u, int v) const {
    const float luma = lumaScale_ * (float(y) - lumaOffset_), cb = float(u - 128), cr = float(v - 128);
    return qRgb(level(luma + redV_ * cr), level(luma + greenU_ * cb + greenV_ * cr),
                level(luma + blueU_ * cb));
  }

 private:
  static int level(float value) { return int(std::clamp(value + 0.5f, 0.f, 255.f)); }

  float lumaScale_, lumaOffset_, redV_, greenU_, greenV_, blueU_;
};

QImage fromYuv(const QVideoFrame& frame, const ChromaLayout& layout) {
  const YuvToRgb rgb(frame.surfaceFormat());
  const uchar* luma = frame.bits(0);
  const uchar* uPlane = frame.bits(layout.uPlane);
  const uchar* vPlane = frame.bits(layout.vPlane);
  if (!luma || !uPlane || !vPlane) return {};
  QImage image(frame.size(), QImage::Format_RGB32);
  for (int row = 0; row < image.height(); ++row) {
    const uchar* y = luma + qsizetype(row) * frame.bytesPerLine(0);
    const uchar* u = uPlane + qsizetype(row / 2) * frame.bytesPerLine(layout.uPlane) + layout.uOffset;
    const uchar* v = vPlane + qsizetype(row / 2) * frame.bytesPerLine(layout.vPlane) + layout.vOffset;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      const int sample = column / 2 * layout.step;
      out[column] = rgb(y[column], u[sample], v[sample]);
    }
  }
  return image;
}

}  // namespace

QImage frameImage(const QVideoFrame& frame) {
  const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
  const std::optional<ChromaLayout> yuv = chromaLayout(format);
  const QImage::Format rgb = QVideoFrameFormat::imageFormatFromPixelFormat(format);
  if ((!yuv && rgb == QImage::Format_Invalid) || frame.size().isEmpty()) return {};

  QVideoFrame mapped = frame;
  if (!mapped.map(QVideoFrame::ReadOnly)) return {};
  QImage image =
      yuv ? fromYuv(mapped, *yuv)
          : QImage(mapped.bits(0), mapped.width(), mapped.height(), mapped.bytesPerLine(0), rgb).copy();
  mapped.unmap();
  return image;
}

}  // namespace hv
