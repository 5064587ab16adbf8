#pragma once

#include <string>

#include "model/Bookmark.h"

namespace hv {

class Workspace;

// Why a stored bookmark must not be opened; empty when it may. The settings file can hold records the
// editor would never have made (written by hand, by another program, by an older version), so opening
// holds each record to the editor's own rules again: a link passes the link rules, an application
// bookmark names a launcher the editor would take as an application, a file or folder bookmark names a
// local item the editor would take as a file or folder.
std::string refusalToOpen(const Bookmark& bookmark, const Workspace& workspace);

}  // namespace hv
