#pragma once

#include <QPluginLoader>
#include <QString>

#include <mutex>

namespace hv {

// A part of the program that lives in a module of its own (a Qt plugin in lib/halverdine beside the
// program's bin folder), so that the libraries only it needs load when it is first used instead of at
// every start. The module stays loaded once loaded.
class OnDemandModule {
 public:
  // `fileName` in the program's module folder, else in the build tree's (for the tests' binaries);
  // `without` says what the program does without the module ("the onboarding shows no video").
  OnDemandModule(const QString& fileName, QString without);
  // `fileName` in `folder` alone.
  OnDemandModule(const QString& fileName, QString without, const QString& folder);

  // Where the program keeps `fileName` among its modules (a module, or a helper program beside them): in
  // its module folder, else in the build tree's.
  static QString pathOf(const QString& fileName);

  // The module's object as a T, loaded at the first call (from any thread); null when the module is missing
  // or cannot be loaded, which is said once on standard error.
  template <class T>
  T* instance() {
    return qobject_cast<T*>(load());
  }

 private:
  QObject* load();

  QString path_;
  QPluginLoader loader_;
  QString without_;
  std::once_flag tried_;
  QObject* object_ = nullptr;
};

}  // namespace hv
