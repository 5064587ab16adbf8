/*
 * Decides whether a stored bookmark may be opened, checking link bookmarks with linkProblem and
 * the other types with what classifyChosenPath makes of their local path. An empty string means
 * the bookmark passes; otherwise it holds the reason.
 */
#include "model/BookmarkOpening.h"

#include "model/AddBookmarkStateModel.h"

namespace hv {
namespace {

std::string refusalOfLink(const Bookmark& bookmark) {
  // The path wins over the link when both are set, so the path is what must pass.
  if (bookmark.path) return linkProblem(bookmark.path->toString().toStdString());
  if (bookmark.link) return linkProblem(*bookmark.link);
  return "It has no link.";
}

std::string refusalOfItem(const Bookmark& bookmark, const Workspace& workspace) {
  // URLs that are not local files, such as web addresses, are refused for application, file and
  // folder bookmarks alike.
  if (!bookmark.path || !bookmark.path->isLocalFile()) return "It names no local file.";
  const ChosenItem item = classifyChosenPath(bookmark.path->toLocalFile(), workspace);
  if (!item.type) return item.problem;
  const bool isApplication = *item.type == BookmarkType::ApplicaionType;
  // File and folder bookmarks are not told apart here: either passes whenever the item is not an
  // application.
  if (bookmark.type == BookmarkType::ApplicaionType && !isApplication)
    return "It names no application launcher.";
  if (bookmark.type != BookmarkType::ApplicaionType && isApplication)
    return "It names an application launcher, not a file.";
  return {};
}

}  // namespace

std::string refusalToOpen(const Bookmark& bookmark, const Workspace& workspace) {
  return bookmark.type == BookmarkType::LinkType ? refusalOfLink(bookmark)
                                                 : refusalOfItem(bookmark, workspace);
}

}  // namespace hv
