#pragma once

#include "model/WindowsCore.h"

namespace hv {

// Counts the bookmark editor's openings instead of opening a window.
class RecordingOpener {
 public:
  RecordingOpener() {
    WindowsCore::installAddBookmarkWindowOpener([this] { ++editorOpened; });
  }
  ~RecordingOpener() { WindowsCore::installAddBookmarkWindowOpener({}); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;
  int editorOpened = 0;
};

}  // namespace hv
