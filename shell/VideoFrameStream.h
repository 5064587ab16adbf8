#pragma once

#include <QByteArray>
#include <QImage>

namespace hv {

// The frames that the video player writes (shell/media/VideoPlayer.cpp), taken from its output as it
// arrives in pieces of any size: each frame is its width and height (two 32-bit numbers in the machine's
// order) and then its rows of 32-bit RGB pixels without padding.
class VideoFrameStream {
 public:
  // Larger sides than any video of ours: the stream is read wrong, and the rest is not read.
  static constexpr int kMaxSide = 4096;

  // Takes in the next bytes; the newest frame that they complete, null when they complete none. At most
  // one unfinished frame is kept.
  QImage add(const QByteArray& bytes);
  bool broken() const { return broken_; }

 private:
  QByteArray pending_;
  bool broken_ = false;
};

}  // namespace hv
