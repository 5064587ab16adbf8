#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace hv::kit {

// A shown, active top-level window whose layout the test fills before calling show().
class WidgetTest : public ::testing::Test {
 protected:
  void show(QSize size = {320, 240}) {
    window.resize(size);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Runs what the widgets deferred to later turns of the main loop.
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  QWidget window;
  QVBoxLayout* layout = new QVBoxLayout(&window);
};

}  // namespace hv::kit
