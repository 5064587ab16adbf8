#include <gtest/gtest.h>

#include <QApplication>

// The widget tests need one QApplication for the whole run. Test discovery runs the binary without the
// tests' environment, so offscreen is the default here too.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
