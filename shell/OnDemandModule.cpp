/*
 * Loads a plugin from the modules folder on the first request and returns its root object; a
 * failed load is reported once on stderr, together with what goes without it. Tests may replace
 * the folder, which otherwise lies relative to the executable's directory.
 */
#include "shell/OnDemandModule.h"

#include <QCoreApplication>

#include <cstdio>
#include <utility>

namespace hv {
namespace {

QString& folderForTests() {
  static QString folder;
  return folder;
}

}  // namespace

OnDemandModule::OnDemandModule(const QString& fileName, QString without, const QString& folder)
    : path_(folder + QLatin1Char('/') + fileName), loader_(path_), without_(std::move(without)) {}

QString OnDemandModule::modulesFolder() {
  if (!folderForTests().isEmpty()) return folderForTests();
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../" HV_MODULE_SUBDIR);
}

void OnDemandModule::setModulesFolder(const QString& folder) {
  folderForTests() = folder;
}

QObject* OnDemandModule::load() {
  // Later calls return the cached result, null included, without retrying or printing again.
  if (std::exchange(tried_, true)) return object_;
  object_ = loader_.instance();
  if (!object_) {
    std::fprintf(stderr, "halverdine: cannot load %s (%s); %s\n", qPrintable(path_),
                 qPrintable(loader_.errorString()), qPrintable(without_));
  }
  return object_;
}

}  // namespace hv
