/*
 * Tests frameImage, which turns video frames into a QImage. frameOf builds a 6 by 4 frame of one
 * colour in a given pixel layout, colour space and range, filling each mapped plane with its byte
 * pattern repeated. Each case gives red's bytes for its layout, and both the first and the last
 * pixel must come out red. An empty frame, or a layout frameImage does not read, must give a null
 * image.
 */
#include "shell/media/FrameImage.h"

#include <gtest/gtest.h>

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <vector>

namespace hv {
namespace {

using Format = QVideoFrameFormat;

// A 6 x 4 frame of one colour: each plane's rows repeat that plane's bytes.
QVideoFrame frameOf(Format::PixelFormat pixels, Format::ColorSpace space, Format::ColorRange range,
                    const std::vector<std::vector<uchar>>& planes) {
  Format format(QSize(6, 4), pixels);
  format.setColorSpace(space);
  format.setColorRange(range);
  QVideoFrame frame(format);
  // A failed map is recorded as a test failure, but the helper goes on and still returns a frame.
  EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
  for (int plane = 0; plane < frame.planeCount(); ++plane) {
    const std::vector<uchar>& bytes = planes.at(std::size_t(plane));
    // The index wraps over the pattern, so an NV12 chroma plane given {90, 240} is filled 90, 240,
    // 90, 240… and each pixel pair gets U then V. Any padding bytes get the same pattern.
    for (int i = 0; i < frame.mappedBytes(plane); ++i)
      frame.bits(plane)[i] = bytes[std::size_t(i) % bytes.size()];
  }
  frame.unmap();
  return frame;
}

// Red in each layout and colour space: a plane read in place of another, U taken for V or the wrong
// space's weights each give another colour.
TEST(FrameImageTest, EachLayoutAndColourSpaceGivesItsColour) {
  struct Case {
    const char* name;
    Format::PixelFormat pixels;
    Format::ColorSpace space;
    Format::ColorRange range;
    std::vector<std::vector<uchar>> planes;
  };
  // YV12 and NV21 list the chroma bytes in the opposite order because those layouts store V before
  // U. The unnamed-space case uses BT.601 video-range bytes and still expects red, so frameImage
  // must read an unnamed space that way.
  const Case cases[] = {
      {"I420, BT.601",
       Format::Format_YUV420P,
       Format::ColorSpace_BT601,
       Format::ColorRange_Video,
       {{81}, {90}, {240}}},
      {"YV12", Format::Format_YV12, Format::ColorSpace_BT601, Format::ColorRange_Video, {{81}, {240}, {90}}},
      {"NV12", Format::Format_NV12, Format::ColorSpace_BT601, Format::ColorRange_Video, {{81}, {90, 240}}},
      {"NV21", Format::Format_NV21, Format::ColorSpace_BT601, Format::ColorRange_Video, {{81}, {240, 90}}},
      {"no space named",
       Format::Format_YUV420P,
       Format::ColorSpace_Undefined,
       Format::ColorRange_Unknown,
       {{81}, {90}, {240}}},
      {"BT.709",
       Format::Format_YUV420P,
       Format::ColorSpace_BT709,
       Format::ColorRange_Video,
       {{63}, {102}, {240}}},
      {"full range",
       Format::Format_NV12,
       Format::ColorSpace_BT601,
       Format::ColorRange_Full,
       {{76}, {85, 255}}},
      {"BGRA",
       Format::Format_BGRA8888,
       Format::ColorSpace_Undefined,
       Format::ColorRange_Full,
       {{0, 0, 255, 255}}},
  };
  for (const Case& c : cases) {
    const QImage image = frameImage(frameOf(c.pixels, c.space, c.range, c.planes));
    ASSERT_EQ(image.size(), QSize(6, 4)) << c.name;
    for (const QPoint at : {QPoint(0, 0), QPoint(5, 3)}) {
      const QColor seen = image.pixelColor(at);
      // Up to 2 levels of rounding away from pure red is accepted on each channel.
      EXPECT_TRUE(seen.red() >= 253 && seen.green() <= 2 && seen.blue() <= 2)
          << c.name << ": " << seen.name().toStdString();
    }
  }
}

TEST(FrameImageTest, AFormatItCannotReadGivesNoImage) {
  EXPECT_TRUE(frameImage(QVideoFrame()).isNull());
  // UYVY is packed 4:2:2, which frameImage does not read, so even valid red bytes must give a null
  // image.
  EXPECT_TRUE(frameImage(frameOf(Format::Format_UYVY, Format::ColorSpace_BT601, Format::ColorRange_Video,
                                 {{128, 81, 240, 81}}))
                  .isNull());
}

}  // namespace
}  // namespace hv
