#include "platform/OnDemandModule.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace hv {
namespace {

// <program folder>/../lib/halverdine, where cmake --install and the build tree put the modules; a binary
// elsewhere in the build tree (a test's) finds them in the build tree's folder.
QString moduleFolder(const QString& fileName) {
  const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../" HV_MODULE_SUBDIR);
  return QFileInfo::exists(installed + QLatin1Char('/') + fileName) ? installed
                                                                    : QStringLiteral(HV_MODULE_BUILD_DIR);
}

}  // namespace

OnDemandModule::OnDemandModule(const QString& fileName, QString without)
    : OnDemandModule(fileName, std::move(without), moduleFolder(fileName)) {}

QString OnDemandModule::pathOf(const QString& fileName) {
  return moduleFolder(fileName) + QLatin1Char('/') + fileName;
}

OnDemandModule::OnDemandModule(const QString& fileName, QString without, const QString& folder)
    : path_(folder + QLatin1Char('/') + fileName), loader_(path_), without_(std::move(without)) {}

QObject* OnDemandModule::load() {
  std::call_once(tried_, [this] {
    object_ = loader_.instance();
    if (!object_) {
      std::fprintf(stderr, "halverdine: cannot load %s (%s); %s\n", qPrintable(path_),
                   qPrintable(loader_.errorString()), qPrintable(without_));
    }
  });
  return object_;
}

}  // namespace hv
