#include "platform/x11/FolderWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace hv::x11 {
namespace {

// A folder of entries reports what happens to its entries and subfolders; a file closed after writing
// is an entry written in place, which the changes of names alone would miss.
constexpr std::uint32_t kEntriesMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// The parent of a missing folder reports what is made in it, and its own end.
constexpr std::uint32_t kParentMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// A followed folder gone or unmounted: what is followed below or instead of it must be found again.
constexpr std::uint32_t kFollowedGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

int reported(int fd, const char* what) {
  if (fd < 0) std::fprintf(stderr, "halverdine: cannot %s: %s\n", what, std::strerror(errno));
  return fd;
}

}  // namespace

FolderWatch::FolderWatch()
    : inotify_(reported(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC), "follow the changes of desktop entries")),
      stop_(reported(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "follow the changes of desktop entries")) {}

FolderWatch::~FolderWatch() {
  if (inotify_ >= 0) ::close(inotify_);
  if (stop_ >= 0) ::close(stop_);
}

void FolderWatch::restart() {
  before_ = std::exchange(followed_, {});
}

// A folder followed again keeps its watch (the same descriptor), so nothing it reports is lost between
// two rounds; what it reports that is no longer asked for is let pass.
void FolderWatch::letGoOfTheRest() {
  for (const auto& [watch, followed] : before_) {
    if (!followed_.contains(watch)) ::inotify_rm_watch(inotify_, watch);
  }
  before_.clear();
}

int FolderWatch::add(const QString& folder, std::uint32_t mask) {
  if (inotify_ < 0) return -1;
  // Added to what the same folder already reports, when it is reached by two paths or in two roles.
  const int watch =
      ::inotify_add_watch(inotify_, QFile::encodeName(folder).constData(), mask | IN_MASK_ADD | IN_ONLYDIR);
  // A folder gone meanwhile is reported by its parent; any other failure (no watch left, no right to
  // read it) leaves it unfollowed, which is said.
  if (watch < 0 && errno != ENOENT && errno != ENOTDIR) {
    std::fprintf(stderr, "halverdine: cannot follow the changes of %s: %s\n", qPrintable(folder),
                 std::strerror(errno));
  }
  return watch;
}

void FolderWatch::followTree(const QString& folder) {
  if (const int watch = add(folder, kEntriesMask); watch >= 0) followed_[watch].entries = true;
  const QStringList subfolders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : subfolders) followTree(folder + '/' + name);
}

bool FolderWatch::follow(const QString& folder) {
  for (;;) {
    QString parent = folder, missing;
    while (!QFileInfo(parent).isDir()) {
      missing = parent;
      parent = QFileInfo(parent).path();
    }
    if (missing.isEmpty()) {
      followTree(folder);
      return true;
    }
    if (const int watch = add(parent, kParentMask); watch >= 0) {
      followed_[watch].awaited.push_back(QFile::encodeName(QFileInfo(missing).fileName()));
    }
    // Made meanwhile, or its parent gone: the watch may have come too late to report it, so look again.
    if (!QFileInfo(missing).isDir() && QFileInfo(parent).isDir()) return false;
  }
}

bool FolderWatch::concerns(const inotify_event& event) const {
  if (event.mask & IN_Q_OVERFLOW) return true;  // changes lost
  // A watch let go of may still have changes queued, and reports its own end (IN_IGNORED): none counts.
  const auto found = followed_.find(event.wd);
  if (found == followed_.end()) return false;
  if (event.mask & kFollowedGone) return true;
  const Followed& followed = found->second;
  const QByteArray name(event.len > 0 ? event.name : "");
  if (followed.entries && ((event.mask & IN_ISDIR) || name.endsWith(".desktop"))) return true;
  return std::find(followed.awaited.begin(), followed.awaited.end(), name) != followed.awaited.end();
}

// Reads every change reported so far.
bool FolderWatch::takeChanges() {
  alignas(inotify_event) char buffer[4096];
  bool concerned = false;
  ssize_t size = 0;
  while ((size = ::read(inotify_, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < size;) {
      const auto& event = *reinterpret_cast<const inotify_event*>(buffer + at);
      concerned = concerned || concerns(event);
      at += ssize_t(sizeof(inotify_event) + event.len);
    }
  }
  return concerned;
}

bool FolderWatch::wait() {
  letGoOfTheRest();
  if (stop_ < 0) return false;
  for (;;) {
    pollfd waited[] = {{stop_, POLLIN, 0}, {inotify_, POLLIN, 0}};
    if (::poll(waited, 2, -1) < 0 && errno != EINTR) return false;
    if (waited[0].revents != 0) return false;
    if (waited[1].revents != 0 && takeChanges()) return true;
  }
}

void FolderWatch::stop() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
}

}  // namespace hv::x11
