#pragma once

#include <map>
#include <optional>
#include <vector>

#include "model/Bookmark.h"
#include "model/RunningApplication.h"
#include "model/RunningWindow.h"
#include "model/WindowAXUI.h"
#include "platform/Published.h"
#include "platform/Types.h"
#include "platform/UserDefaults.h"

namespace hv {

enum class SwitcherMode { Default, EditHorizontalQuantity };

// How the active bookmark was chosen.
enum class SetBookmarkType { None, Tap, Hover, Keyboard };

enum class HorizontalAlignment { leading, trailing };

// What the switcher panels show and what is selected. It owns the persistence of the bookmark list
// ("activeBookmarks") and of the per-display column counts ("horizontalQuantity"): both are read once
// here and written after every store.
class SwitcherModel : public ObservableObject {
  // First member: the stored fields below are loaded from it while they are initialised.
  UserDefaults& defaults_;

 public:
  static constexpr const char* kBookmarksKey = "activeBookmarks";
  static constexpr const char* kHorizontalQuantityKey = "horizontalQuantity";
  // Where an "activeBookmarks" value that could not be read is kept, so that no store overwrites it.
  static constexpr const char* kUnreadableBookmarksKey = "activeBookmarks.unreadable";

  explicit SwitcherModel(UserDefaults& defaults);

  Published<bool> visible{*this, false};
  Published<bool> canHover{*this, false};
  Published<std::vector<RunningApplicationPtr>> applications{*this, {}};
  Published<std::vector<BookmarkPtr>> bookmarks;
  Published<std::vector<RunningWindow>> windows{*this, {}};
  Published<RunningApplicationPtr> activeApp{*this, nullptr};
  Published<BookmarkPtr> activeBookmark{*this, nullptr};
  Published<std::optional<RunningWindow>> activeWindow{*this, std::nullopt};
  Published<bool> switchOnlyWindows{*this, false};
  Published<bool> closeWindowsActive{*this, false};
  Published<HorizontalAlignment> switchWindowDirection{*this, HorizontalAlignment::trailing};
  Published<bool> needAdditionalTimeForWindows{*this, false};
  Published<std::map<WindowNumber, WindowAXUI>> windowsAXUI{*this, {}};
  Published<SetBookmarkType> lastBookmarkActiveType{*this, SetBookmarkType::None};
  Published<SwitcherMode> mode{*this, SwitcherMode::Default};
  Published<std::map<ScreenId, bool>> edittingHorizontalQuantity{*this, {}};
  Published<std::map<ScreenId, int>> editHorizontalQuantity{*this, {}};
  Published<std::map<DisplayNumber, int>> horizontalQuantity;
  // The columns each screen's grid shows now, written by the panel: it widens the grid where the rows
  // would not fit the screen's height and narrows it to the screen's width, so the keyboard moves by
  // these. Not published: nothing redraws for it.
  std::map<ScreenId, int> shownBookmarkColumns;

  virtual void reset();
  virtual void setActiveApplication(const RunningApplicationPtr& application);
  virtual void setActiveBookmark(const BookmarkPtr& bookmark, SetBookmarkType how);
  virtual void setActiveWindow(const RunningWindow& window);

  // The number of bookmark columns for a display: its saved count, else what fits the screen width.
  // Never less than 1, whatever was stored, so that grid arithmetic stays inside the list.
  int bookmarkColumns(std::optional<DisplayNumber> display, double screenWidth) const;

  std::vector<BookmarkPtr> loadBookmarks();
  void saveBookmarks(const std::vector<BookmarkPtr>& list);
  std::map<DisplayNumber, int> loadHorizontalQuantity() const;
  void saveHorizontalQuantity(const std::map<DisplayNumber, int>& map);

  // The decimal key rule of the stored column counts.
  static std::optional<DisplayNumber> parseDisplayNumber(std::string_view key);

 private:
  void keepUnreadableBookmarks(const Bytes& data, const std::string& why);
};

}  // namespace hv
