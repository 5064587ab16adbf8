// The serial worker on the real queues: Qt's event loop and a pool of threads. Built and run under
// ThreadSanitizer too (scripts/test), so that a result handed across threads without order shows.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

#include "platform/qt/QtMainQueue.h"
#include "switcher/SerialWorker.h"

namespace hv {
namespace {

int argc = 1;
char name[] = "threads";
char* argv[] = {name, nullptr};

TEST(SerialWorkerThreads, ResultsReachTheMainThreadInOrderAndAfterTheirWork) {
  QCoreApplication application(argc, argv);
  QtMainQueue main;
  QtBackgroundQueue background;
  SerialWorker worker(main, background);
  constexpr int kJobs = 200;
  std::vector<int> finished;
  std::vector<std::shared_ptr<std::vector<int>>> made;
  for (int i = 0; i < kJobs; ++i) {
    worker.submit([&, i]() -> SerialWorker::Work {
      return [&, i]() -> SerialWorker::Finish {
        auto data = std::make_shared<std::vector<int>>(1000, i);  // written off the main thread
        return [&, i, data] {
          EXPECT_EQ(data->back(), i);
          finished.push_back(i);
          if (finished.size() == kJobs) QCoreApplication::quit();
        };
      };
    });
  }
  QCoreApplication::exec();
  ASSERT_EQ(finished.size(), std::size_t(kJobs));
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(finished[std::size_t(i)], i);
}

// The owner of the queues goes while a job runs: the running job ends first, no result arrives after.
TEST(SerialWorkerThreads, TheBackgroundQueueWaitsForItsJobsWhenItGoes) {
  QCoreApplication application(argc, argv);
  auto main = std::make_unique<QtMainQueue>();
  auto background = std::make_unique<QtBackgroundQueue>();
  auto used = std::make_unique<std::vector<int>>(1000, 1);
  int finishes = 0;
  {
    SerialWorker worker(*main, *background);
    for (int i = 0; i < 4; ++i) {
      worker.submit([&]() -> SerialWorker::Work {
        return [&]() -> SerialWorker::Finish {
          for (int& value : *used) ++value;
          return [&] { ++finishes; };
        };
      });
    }
  }
  background.reset();  // waits for the running job
  used.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(finishes, 0);
}

}  // namespace
}  // namespace hv
