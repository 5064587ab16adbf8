#pragma once

#include <QImage>

#include <memory>

#include "platform/PanelWindow.h"
#include "platform/x11/X11Platform.h"
#include "tests/e2e/E2e.h"

namespace hv::x11 {

// The backend's tests show no panel: the factory makes none.
class NoPanels : public PanelFactory {
 public:
  std::unique_ptr<PanelWindow> createPanel(const Screen&) override { return nullptr; }
};

// A test of the whole X11 platform on the private X server.
class X11PlatformTest : public e2e::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    if (HasFatalFailure()) return;
    platform = std::make_unique<X11Platform>(panels);
    ASSERT_TRUE(platform->hasDisplay());
    platform->finishStart();
  }

  Platform& p() { return platform->platform(); }

  NoPanels panels;
  std::unique_ptr<X11Platform> platform;
};

// The share of a picture's pixels that are not black.
inline double litShare(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) lit += (row[x] & 0xFFFFFF) != 0;
  }
  return double(lit) / (image.width() * image.height());
}

}  // namespace hv::x11
