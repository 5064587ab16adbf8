// hv-sample-settings FILE [BOOKMARKS]: writes the settings of a user who went through the first start,
// turned window switching on and keeps BOOKMARKS bookmarks (default 8, at most 48): an application, a
// file, a folder and links of distinct colours, so that a person or a script can find each tile on
// screen. For the demo and the benchmarks.
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/ApplicationStateModel.h"
#include "model/BookmarkCoding.h"
#include "model/SwitcherModel.h"
#include "platform/PlistUserDefaults.h"

namespace {

using namespace hv;

// The link tiles' colours, in order; the demo finds the first ones on screen by them.
const Color kLinkColors[] = {
    {1.0, 0.533, 0.0},    // #FF8800
    {0.125, 0.502, 1.0},  // #2080FF
    {0.125, 0.627, 0.314}, {0.627, 0.251, 0.753}, {0.878, 0.188, 0.251}, {0.0, 0.6, 0.6},
};

std::vector<BookmarkPtr> sampleBookmarks(int count) {
  std::vector<BookmarkPtr> list;
  for (int i = 0; int(list.size()) < count; ++i) {
    const Color color = kLinkColors[i % std::size(kLinkColors)];
    const std::string n = std::to_string(i + 1);
    list.push_back(Bookmark::make(BookmarkType::LinkType, "Link " + n, "https://example.org/" + n,
                                  std::string(1, char('A' + i % 26)), color));
    if (i == 1) {
      list.push_back(Bookmark::make(BookmarkType::ApplicaionType, "Terminal",
                                    QUrl::fromLocalFile("/usr/share/applications/debian-xterm.desktop")));
      list.push_back(Bookmark::make(BookmarkType::FileType, "Notes",
                                    QUrl::fromLocalFile(QDir::homePath() + "/notes.txt")));
      list.push_back(Bookmark::make(Bookmark::newUid(), BookmarkType::FolderType, "Home",
                                    QUrl::fromLocalFile(QDir::homePath()), std::string("Ho")));
    }
  }
  list.resize(std::size_t(count));
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: hv-sample-settings FILE [BOOKMARKS]\n", stderr);
    return 2;
  }
  const int count = std::clamp(argc > 2 ? std::atoi(argv[2]) : 8, 0, 48);
  const std::filesystem::path file(argv[1]);
  std::filesystem::create_directories(file.parent_path());
  PlistUserDefaults defaults(file);
  defaults.set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
  defaults.set(ApplicationStateModel::kEnableWindowSwitchKey, true);
  defaults.set(SwitcherModel::kBookmarksKey, bookmark_coding::encodeList(sampleBookmarks(count)));
  return 0;
}
