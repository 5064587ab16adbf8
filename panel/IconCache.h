#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "model/Bookmark.h"
#include "model/RunningApplication.h"
#include "platform/Signal.h"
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
// window may set one later) is asked again on the same schedule. When the desktop's icons change (another
// icon theme), what shows is looked up again at once and the rest is dropped.
//
// What is kept is what the running applications and the stored bookmarks show, and of the other icons
// asked for (the bookmark editor's, of a bookmark not stored yet) the few asked for last: a session that
// runs many programs one after another holds no icon of the programs gone.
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
  // The running applications now, and the stored bookmarks now. Their icons that are not known yet are
  // looked up at once, so that the first showing that draws them finds them (a look-up takes longer than
  // a showing's first frame); the icons of what left the list are dropped. A process id is never asked
  // for again once its process has ended (and a new process under it is another program).
  void setApplications(const std::vector<RunningApplicationPtr>& applications);
  void setBookmarks(const std::vector<BookmarkPtr>& bookmarks);
  // How many icons are kept, each with its scaled copies.
  std::size_t size() const { return entries_.size(); }

  // The pixel size of a looked-up icon; smaller ones are scaled from it.
  static constexpr int kLookupSize = 256;
  // How long a checked icon is trusted before its file is looked at again.
  static constexpr Duration kRecheckInterval = std::chrono::seconds(3);
  // How many icons that nothing listed shows are kept.
  static constexpr std::size_t kOthersKept = 4;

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
    // The image is from before the desktop's icons changed: it shows until its new look-up arrives.
    bool stale = false;
    std::uint64_t lookUp = 0;       // the latest look-up started; only its result counts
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
  std::vector<Source> listedSources() const;
  // Keeps what the lists show and the other icons asked for last; looks up what the lists show.
  void relist();
  void lookUpAgain();
  // Notes an icon asked for that the lists do not show, dropping the one asked for longest ago.
  void remember(const QString& key);
  // The entry of the source, with a look-up started when one is due.
  Entry& lookedUp(Source source);
  std::optional<QPixmap> icon(Source source, int size);
  void refresh(const QString& key, Entry& entry, const QString& file, Lookup lookup);
  void finish(const QString& key, std::uint64_t lookUp, std::optional<QDateTime> modified, bool unchanged,
              std::optional<QImage> image);

  std::map<QString, Entry> entries_;
  std::vector<RunningApplicationInfo> applications_;
  std::vector<BookmarkPtr> bookmarks_;
  std::set<QString> listed_;    // the keys of what the lists show
  std::deque<QString> others_;  // icons asked for that the lists do not show, the latest first
  std::uint64_t lookUps_ = 0;
  Subscription desktopIconsChanged_;
  // Results of look-ups still running when the cache goes are dropped.
  std::shared_ptr<IconCache*> alive_;
};

}  // namespace hv
