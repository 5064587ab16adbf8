/*
 * Carries out the bookmark actions shared by several views on the shared models: opening the
 * editor for a new or an existing bookmark, reordering the list, and appending under a size limit.
 * Each list change goes through a single modify call on the published list.
 */
#include "model/BookmarkCore.h"

#include <algorithm>
#include <iostream>

#include "model/Models.h"
#include "model/WindowsCore.h"

namespace hv {

void BookmarkCore::openAddBookmark() {
  Models::shared().addBookmarkStateModel.prepareForCreate();
  WindowsCore::shared().showAddBookmarkWindow();
}

void BookmarkCore::openEditBookmark(const BookmarkPtr& bookmark) {
  WindowsCore::shared().showAddBookmarkWindow();
  Models::shared().addBookmarkStateModel.prepareForEdit(bookmark);
}

void BookmarkCore::moveBookmark(int from, int to) {
  auto& bookmarks = Models::shared().switcherModel.bookmarks;
  const int count = static_cast<int>(bookmarks().size());
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  bookmarks.modify([from, to](std::vector<BookmarkPtr>& list) {
    auto first = list.begin();
    // Moving forward, e.g. from 1 to 3 in [a,b,c,d,e], rotates b,c,d left by one to give
    // [a,c,d,b,e]; moving back from 3 to 1 rotates them right to give [a,d,b,c,e].
    if (from < to) {
      std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
      std::rotate(first + to, first + from, first + from + 1);
    }
  });
}

bool BookmarkCore::addBookmark(const BookmarkPtr& bookmark) {
  auto& models = Models::shared();
  auto& bookmarks = models.switcherModel.bookmarks;
  // The limit comes from the editor's state model; at or above it nothing is appended.
  if (static_cast<int>(bookmarks().size()) >= models.addBookmarkStateModel.limit) {
    std::cerr << "halverdine: the bookmark \"" << bookmark->displayName
              << "\" was not added: the list is full (" << models.addBookmarkStateModel.limit
              << " bookmarks).\n";
    return false;
  }
  const bool uidTaken = std::any_of(bookmarks().begin(), bookmarks().end(),
                                    [&](const BookmarkPtr& b) { return b->uid == bookmark->uid; });
  // The passed bookmark itself receives the new uid, so every holder of that shared record sees
  // the change.
  if (uidTaken) bookmark->uid = Bookmark::newUid();
  bookmarks.modify([&](std::vector<BookmarkPtr>& list) { list.push_back(bookmark); });
  // Logged only after the append, with the type's raw text and the display name.
  Platform::current().analytics.logEvent(
      "bookmark_added", {{"value", std::string(rawValue(bookmark->type))}, {"name", bookmark->displayName}});
  return true;
}

}  // namespace hv
