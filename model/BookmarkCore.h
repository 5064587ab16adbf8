#pragma once

#include "model/Bookmark.h"

namespace hv {

// The bookmark operations that the panel, the editor and the status menu share. They work on
// Models::shared() and run on the main thread.
class BookmarkCore {
 public:
  BookmarkCore() = delete;

  // Resets the editor for a new bookmark, then brings its window forward.
  static void openAddBookmark();
  // Brings the editor's window forward, then loads the bookmark into it.
  static void openEditBookmark(const BookmarkPtr& bookmark);
  // Moves the bookmark at `from` so that it ends at index `to`, as one store of the list. Indices
  // outside the list change and store nothing.
  static void moveBookmark(int from, int to);
  // Appends the bookmark as one store and logs "bookmark_added". A full list (48) takes nothing and
  // the call returns false; a bookmark whose uid is already listed is added under a fresh uid.
  static bool addBookmark(const BookmarkPtr& bookmark);
};

}  // namespace hv
