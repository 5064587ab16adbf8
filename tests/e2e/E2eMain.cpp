// The main of the end-to-end test binaries: a private X server for the tests of this process (with a
// window manager and a session bus as the binary asks: HV_E2E_WINDOW_MANAGER, HV_E2E_SESSION_BUS), and a
// Qt application on it (platform from HV_E2E_QPA). The server is started only when tests run, never
// when they are only listed.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/e2e/E2e.h"

namespace hv::e2e {
namespace {

int gArgc = 1;
char gName[] = "e2e";
char* gArgv[] = {gName, nullptr};

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    XvfbSession::Options options;
    options.windowManager = HV_E2E_WINDOW_MANAGER;
    options.sessionBus = HV_E2E_SESSION_BUS;
    session_ = XvfbSession::start(options);
    if (!session_) return;
    qputenv("QT_QPA_PLATFORM", HV_E2E_QPA);
    application_ = std::make_unique<QApplication>(gArgc, gArgv);
  }
  void TearDown() override {
    application_.reset();
    session_.reset();
  }
  std::unique_ptr<XvfbSession> session_;
  std::unique_ptr<QApplication> application_;
};

Environment* gEnvironment = nullptr;

}  // namespace

XvfbSession* session() {
  return gEnvironment ? gEnvironment->session_.get() : nullptr;
}

}  // namespace hv::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  hv::e2e::gEnvironment = new hv::e2e::Environment;
  ::testing::AddGlobalTestEnvironment(hv::e2e::gEnvironment);
  return RUN_ALL_TESTS();
}
