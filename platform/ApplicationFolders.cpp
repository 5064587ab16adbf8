#include "platform/ApplicationFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace hv {
namespace {

QStringList envFolders(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return (value.isEmpty() ? fallback : value).split(':', Qt::SkipEmptyParts);
}

bool isBelow(const QString& path, const QString& folder) {
  return !path.isEmpty() && !folder.isEmpty() && path.startsWith(folder + '/');
}

// In a folder by the path as given (".." resolved as text) or by where its links lead: a link that the
// user put into an application folder counts, and so does a link to an installed entry.
bool inApplicationFolder(const QString& path) {
  const QString given = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString real = QFileInfo(path).canonicalFilePath();
  for (const QString& folder : applicationFolders()) {
    if (isBelow(given, folder) || isBelow(real, QFileInfo(folder).canonicalFilePath())) return true;
  }
  return false;
}

bool executableAndOwn(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & S_IXUSR) != 0;
}

}  // namespace

QStringList applicationFolders() {
  QStringList folders;
  const QStringList dataHome = envFolders("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
  const QStringList dataDirs = envFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  for (const QString& dir : dataHome + dataDirs) {
    if (QDir::isAbsolutePath(dir)) folders << QDir::cleanPath(dir + "/applications");
  }
  return folders;
}

bool isTrustedLauncher(const QString& path) {
  return inApplicationFolder(path) || executableAndOwn(path);
}

}  // namespace hv
