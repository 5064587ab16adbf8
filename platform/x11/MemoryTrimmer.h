#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hv::x11 {

// Gives the heap's free memory back to the system, on a thread of its own. A trim walks every arena of
// the process and takes milliseconds; the thread that frees a large block (often the main thread, when a
// list of previews is replaced) only asks for one. Requests made while a trim is due are one trim.
class MemoryTrimmer {
 public:
  MemoryTrimmer();
  ~MemoryTrimmer();
  MemoryTrimmer(const MemoryTrimmer&) = delete;
  MemoryTrimmer& operator=(const MemoryTrimmer&) = delete;

  void request();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hv::x11
