/*
 * Checks that VideoFrameStream rebuilds frames written as two 32-bit sides in native byte order,
 * followed by one 32-bit pixel per point, whatever the size of the pieces they arrive in.
 * Unacceptable sides break the stream, and later frames are then refused.
 */
#include "shell/VideoFrameStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace hv {
namespace {

// A frame as the player writes it: width, height, then the pixels, each pixel `first` + its index.
QByteArray frameBytes(std::uint32_t width, std::uint32_t height, QRgb first) {
  QByteArray bytes;
  // The sides are copied in the machine's byte order, like the pixels.
  for (std::uint32_t side : {width, height}) bytes.append(reinterpret_cast<const char*>(&side), sizeof side);
  for (std::uint32_t i = 0; i < width * height; ++i) {
    const QRgb pixel = first + i;
    bytes.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
  }
  return bytes;
}

TEST(VideoFrameStreamTest, FramesComeWholeFromPiecesOfAnySize) {
  // 32 bytes, then 24: a piece that ends inside the second frame after the first one hands out both.
  const QByteArray two = frameBytes(3, 2, 0xff102030) + frameBytes(2, 2, 0xff405060);
  // A 3x2 frame takes 8 + 24 = 32 bytes and a 2x2 one takes 8 + 16 = 24, 56 in all. Pieces of 1, 7
  // or 8 bytes finish the two frames in different add() calls. With pieces of 29, the second piece
  // finishes both frames and add() returns only the 2x2 one; a single piece of 56 does the same.
  for (const auto& [piece, handedOut] : {std::pair{1, 2u}, {7, 2u}, {8, 2u}, {29, 1u}, {56, 1u}}) {
    VideoFrameStream stream;
    std::vector<QImage> frames;
    for (int at = 0; at < two.size(); at += piece) {
      const QImage frame = stream.add(two.mid(at, piece));
      if (!frame.isNull()) frames.push_back(frame);
    }
    ASSERT_FALSE(frames.empty()) << piece;
    const QImage& last = frames.back();
    ASSERT_EQ(last.size(), QSize(2, 2)) << "the newest frame: " << piece;
    EXPECT_EQ(last.pixel(0, 0), 0xff405060u);
    // Pixel (1,1) of a 2-wide frame is index 1*2+1 = 3.
    EXPECT_EQ(last.pixel(1, 1), 0xff405063u) << "row by row";
    EXPECT_EQ(frames.size(), handedOut) << "only the newest of one piece: " << piece;
    if (frames.size() == 2) {
      // Index 1*3+2 = 5 of the 3x2 frame.
      EXPECT_EQ(frames.front().pixel(2, 1), 0xff102035u);
    }
    EXPECT_FALSE(stream.broken());
  }
}

TEST(VideoFrameStreamTest, SidesNoVideoHasBreakTheStream) {
  // Zero sides, and sides of 5000 or 0xffffffff, are refused from the 8-byte header alone, before
  // any pixel arrives.
  for (const auto& [width, height] : {std::pair{0u, 2u}, {2u, 0u}, {5000u, 2u}, {2u, 0xffffffffu}}) {
    VideoFrameStream stream;
    QByteArray bytes;
    for (std::uint32_t side : {width, height})
      bytes.append(reinterpret_cast<const char*>(&side), sizeof side);
    EXPECT_TRUE(stream.add(bytes).isNull());
    EXPECT_TRUE(stream.broken()) << width << " x " << height;
    EXPECT_TRUE(stream.add(frameBytes(2, 2, 0xff000000)).isNull()) << "nothing after";
  }
}

}  // namespace
}  // namespace hv
