/*
 * Cuts a byte stream into frames. Bytes build up in pending_; add parses as many whole frames as
 * they hold, returns only the last one, and keeps the unread tail for the next call. A header with
 * a zero or oversized side marks the stream broken for good, after which add returns null images
 * and keeps nothing.
 */
#include "shell/VideoFrameStream.h"

#include <cstdint>
#include <cstring>

namespace hv {

QImage VideoFrameStream::add(const QByteArray& bytes) {
  if (broken_) return {};
  pending_.append(bytes);
  QImage newest;
  qsizetype start = 0;
  // A header is 8 bytes; with fewer left, the next call must bring the rest.
  while (pending_.size() - start >= qsizetype(2 * sizeof(std::uint32_t))) {
    std::uint32_t size[2];
    std::memcpy(size, pending_.constData() + start, sizeof size);
    if (size[0] == 0 || size[1] == 0 || size[0] > kMaxSide || size[1] > kMaxSide) {
      broken_ = true;
      pending_.clear();
      return {};
    }
    const int width = int(size[0]), height = int(size[1]);
    // Example: a 2 x 3 frame needs 8 + 2 * 4 * 3 = 32 bytes.
    const qsizetype rowBytes = qsizetype(width) * 4, frameBytes = qsizetype(sizeof size) + rowBytes * height;
    if (pending_.size() - start < frameBytes) break;
    newest = QImage(width, height, QImage::Format_RGB32);
    const char* rows = pending_.constData() + start + qsizetype(sizeof size);
    for (int row = 0; row < height; ++row) std::memcpy(newest.scanLine(row), rows + row * rowBytes, rowBytes);
    start += frameBytes;
  }
  // Whole frames are removed once at the end, so several frames in one call cost a single removal.
  pending_.remove(0, start);
  return newest;
}

}  // namespace hv
