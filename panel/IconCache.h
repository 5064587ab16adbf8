#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "model/Bookmark.h"
#include "model/RunningApplication.h"
#include "platform/Types.h"

namespace hv {

// The icons of the panel's cards and of the bookmark editor: one look-up, so that a bookmark shows the
// same icon everywhere. Every call answers at once, with what is known; `iconsChanged` tells the views to
// ask again once a looked-up icon has arrived. Each icon comes square, at the size asked for, whatever the
// shape of its source (centred, never stretched), and what it draws covers at most the middle 80 % of that
// square, as on desktops' icon grids, so that it stays inside its tile's rounded shape.
//
// Look-ups run on the background queue (icon themes, desktop entries, the MIME associations and a file
// on a slow mount never hold up a showing). A known icon is kept per path and looked up again when the
// file's modification time changes; that is checked at most every few seconds, when the icon is asked
// for. An application without a desktop entry is kept per process; one that showed no icon yet (its
// window may set one later) is asked again on the same schedule.
class IconCache : public QObject {
  Q_OBJECT

 public:
  IconCache();
  ~IconCache() override;

  static IconCache& shared();

  // A running application's icon, `size` logical pixels square; the fallback "panel/app-icon-128x128"
  // while it is not known and when it has none.
  QPixmap applicationIcon(const RunningApplication& application, int size);
  // The icon of an application bookmark, or of the application that opens a file bookmark's file; none
  // while it is not known, when there is none, and for other kinds (each view draws its own stand-in).
  std::optional<QPixmap> bookmarkIcon(const Bookmark& bookmark, int size);
  // The fallback of applications.
  static QPixmap fallbackIcon(int size);
  // Starts the look-ups of these icons that are not known yet, so that the first showing that draws them
  // finds them (a look-up takes longer than a showing's first frame).
  void prepare(const std::vector<RunningApplicationPtr>& applications);
  void prepare(const std::vector<BookmarkPtr>& bookmarks);
  // Drops the icons kept for processes that are not among `running`: a process id is never asked for
  // again once its process has ended (and a new process under it is another program).
  void forgetProcessesOtherThan(const std::vector<RunningApplicationPtr>& running);

  // The pixel size of a looked-up icon; smaller ones are scaled from it.
  static constexpr int kLookupSize = 256;
  // How long a checked icon is trusted before its file is looked at again.
  static constexpr Duration kRecheckInterval = std::chrono::seconds(3);

 signals:
  void iconsChanged();

 private:
  // Runs on the background queue.
  using Lookup = std::function<std::optional<QImage>()>;
  struct Entry {
    std::optional<QImage> image;
    std::optional<QDateTime> modified;
    std::optional<TimePoint> checked;
    bool pending = false;
    std::map<int, QPixmap> scaled;  // by logical size
  };

  // Where an icon comes from: its key in the cache, the file whose modification time renews it (empty:
  // none) and its look-up.
  struct Source {
    QString key;
    QString file;
    Lookup lookup;
  };

  static QString processKey(Pid process);
  static Source applicationSource(const RunningApplicationInfo& info);
  static std::optional<Source> bookmarkSource(const Bookmark& bookmark);
  // The entry of the source, with a look-up started when one is due.
  Entry& lookedUp(Source source);
  std::optional<QPixmap> icon(Source source, int size);
  void refresh(const QString& key, Entry& entry, const QString& file, Lookup lookup);
  void finish(const QString& key, std::optional<QDateTime> modified, bool unchanged,
              std::optional<QImage> image);

  std::map<QString, Entry> entries_;
  // Results of look-ups still running when the cache goes are dropped.
  std::shared_ptr<IconCache*> alive_;
};

}  // namespace hv
