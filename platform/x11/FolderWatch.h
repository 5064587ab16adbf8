#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

struct inotify_event;

namespace hv::x11 {

// Waits for the changes that concern the desktop entries of some folders, through the kernel's inotify:
// an entry (a "*.desktop" file) made, written in place, moved or deleted, a subfolder made, moved or
// deleted, a followed folder gone, or a missing folder made. A missing folder is followed at its nearest
// existing parent, which reports only the making of the next folder on the way down to it.
//
// Used by one thread, which follows the folders before it reads them (whatever changes after that is
// reported) and then waits; any thread may stop the wait.
class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Starts a new round: what follow() is asked for from now on is all that is followed once the wait
  // begins; the folders that are not asked for again are let go then.
  void restart();
  // Follows `folder` and the folders below it (not those behind links), or, while it is missing, the place
  // where it will be made. Returns whether it is a folder now.
  bool follow(const QString& folder);
  // Waits for a change to what is followed: true, or false once stopped.
  bool wait();
  // Ends the wait, now or when it comes; from any thread.
  void stop();

 private:
  struct Followed {
    bool entries = false;             // a folder of entries: every change of an entry or a subfolder
    std::vector<QByteArray> awaited;  // a parent of a missing folder: the making of these
  };
  int add(const QString& folder, std::uint32_t mask);
  void followTree(const QString& folder);
  void letGoOfTheRest();
  bool concerns(const inotify_event& event) const;
  bool takeChanges();

  // One instance for the program's life: instances are few per user, and one given back might not
  // be had again.
  const int inotify_;
  const int stop_;
  std::map<int, Followed> followed_, before_;  // by watch descriptor: this round's, the last round's
};

}  // namespace hv::x11
