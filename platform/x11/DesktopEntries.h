#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/x11/DesktopEntry.h"

namespace hv::x11 {

// What a window tells about the application it belongs to.
struct WindowIdentity {
  QString instance;     // WM_CLASS instance name
  QString windowClass;  // WM_CLASS class name
  QString gtkApplicationId;
};

// The installed desktop entries of the applications folders, found by id, file or window. The folders
// are read on first use and read again when one of them changed (looked at every few seconds). Matches
// are remembered until then. Safe to use from any thread.
class DesktopEntries {
 public:
  // Folders in order of precedence: an id found in an earlier folder hides the same id in later ones.
  DesktopEntries(QStringList applicationFolders, QString localeName,
                 std::chrono::milliseconds checkInterval = std::chrono::seconds(2));

  // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS/applications (with the usual defaults).
  static QStringList standardFolders();

  std::optional<DesktopEntry> byId(const QString& id);
  std::optional<DesktopEntry> byPath(const QString& path);
  // The entry of a window's application: the GTK application id, then StartupWMClass equal to the
  // class or the instance, then an id equal to the class or instance (ignoring case), then the last part
  // of a reverse-domain id equal to the class (ignoring case).
  std::optional<DesktopEntry> match(const WindowIdentity& window);

 private:
  void refreshIfChanged();
  std::vector<QDateTime> folderTimes() const;

  QStringList folders_;
  QString localeName_;
  std::chrono::milliseconds checkInterval_;
  std::mutex mutex_;
  std::vector<QDateTime> scannedTimes_;
  bool scanned_ = false;
  std::chrono::steady_clock::time_point checked_;
  std::vector<DesktopEntry> entries_;  // in folder precedence, unique ids, hidden entries left out
  // Window identity (instance, class, GTK id) -> index of its entry, or none.
  std::map<std::tuple<QString, QString, QString>, std::optional<std::size_t>> matches_;
};

}  // namespace hv::x11
