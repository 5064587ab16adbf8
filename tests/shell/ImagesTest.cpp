/*
 * Checks that every image name the shell passes to kit::image resolves to a compiled-in drawing at
 * 16 by 16, and that a name shared by two folders resolves by its folder prefix.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "uikit/Images.h"

namespace hv {
namespace {

TEST(ShellImagesTest, EveryImageNameOfTheShellIsCompiledIn) {
  for (const char* name : {"tray-logo",
                           "tray-logo@dark",
                           "tray-logo-notification",
                           "tray-logo-notification@dark",
                           "complete",
                           "info",
                           "back-arrow@onboarding",
                           "accessabily-screen@onboarding",
                           "screen-recording@onboarding",
                           "icon_1@onboarding",
                           "icon_2@onboarding",
                           "icon_3@onboarding",
                           "icon_4@onboarding",
                           "icon_5@onboarding",
                           "onboarding-2@onboarding",
                           "onboarding-3@onboarding",
                           "onboarding-4@onboarding",
                           "onboarding-5@onboarding",
                           "onboarding-5-off@onboarding",
                           "onboarding-5-unavailable@onboarding",
                           "halverdine"}) {
    // A null pixmap means the name did not resolve under the "shell/" prefix. The streamed name
    // shows which one failed.
    EXPECT_FALSE(kit::image(QStringLiteral("shell/") + name, QSizeF(16, 16)).isNull()) << name;
  }
}

// The panel and the shell each have an "info" drawing (black and green); each folder's name reaches its own.
TEST(ShellImagesTest, TwoFoldersImagesOfOneNameAreBothReachable) {
  const auto dot = [](const char* name) {
    // The colour at pixel (32, 20) of the rendered image is compared exactly, so the two drawings
    // must differ there.
    return kit::image(QString::fromLatin1(name), QSizeF(16, 16), 4).toImage().pixelColor(32, 20);
  };
  EXPECT_EQ(dot("shell/info").rgb(), QColor(0x2C8107).rgb());
  EXPECT_EQ(dot("panel/info").rgb(), QColor(Qt::black).rgb());
}

}  // namespace
}  // namespace hv
