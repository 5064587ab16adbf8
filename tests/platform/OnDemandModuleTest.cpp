#include "platform/OnDemandModule.h"

#include <gtest/gtest.h>

#include <QObject>

namespace hv {
namespace {

// A module that is not there: no object, and one line on standard error that names the file and what
// the program does without it, however often it is asked for.
TEST(OnDemandModuleTest, AMissingModuleGivesNothingAndSaysWhyOnce) {
  OnDemandModule missing(QStringLiteral("network.so"), QStringLiteral("updates are not checked"),
                         QStringLiteral("/nonexistent"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(missing.instance<QObject>(), nullptr);
  EXPECT_EQ(missing.instance<QObject>(), nullptr);
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QLatin1String("/nonexistent/network.so")) &&
              said.contains(QLatin1String("updates are not checked")))
      << said.toStdString();
}

}  // namespace
}  // namespace hv
