/*
 * Keeps the switcher's selection and stores two values through UserDefaults: the bookmark list,
 * encoded by bookmark_coding, and the per-display column counts, as a binary plist dictionary with
 * decimal keys. Both are loaded while their Published fields are built, and their store callbacks
 * write them back. Selecting an application or a bookmark clears the other two selections, while
 * selecting a window clears only the bookmark.
 */
#include "model/SwitcherModel.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "model/BookmarkCoding.h"

namespace hv {
namespace {

// Most columns any screen can show; also bounds a stored count so grid arithmetic cannot overflow.
constexpr int kMaxColumns = 48;

}  // namespace

SwitcherModel::SwitcherModel(UserDefaults& defaults)
    : defaults_(defaults),
      bookmarks(*this, loadBookmarks(), [this](const auto& list) { saveBookmarks(list); }),
      horizontalQuantity(*this, loadHorizontalQuantity(),
                         [this](const auto& map) { saveHorizontalQuantity(map); }) {}

void SwitcherModel::reset() {
  activeApp = nullptr;
  activeBookmark = nullptr;
  activeWindow = std::nullopt;
  lastBookmarkActiveType = SetBookmarkType::None;
  switchWindowDirection = HorizontalAlignment::trailing;
  closeWindowsActive = false;
  needAdditionalTimeForWindows = false;
}

void SwitcherModel::setActiveApplication(const RunningApplicationPtr& application) {
  // The entries match by date and process, so returning here keeps the selected window and a
  // re-hovered card does not reset it.
  if (activeApp() && application && *activeApp() == *application) return;
  needAdditionalTimeForWindows = false;
  activeApp = application;
  activeBookmark = nullptr;
  activeWindow = std::nullopt;
  lastBookmarkActiveType = SetBookmarkType::None;
}

void SwitcherModel::setActiveBookmark(const BookmarkPtr& bookmark, SetBookmarkType how) {
  // This is recorded before the early return, so re-choosing the same bookmark another way still
  // updates how it was chosen.
  lastBookmarkActiveType = how;
  if (activeBookmark() && bookmark && activeBookmark()->uid == bookmark->uid) return;
  activeBookmark = bookmark;
  activeApp = nullptr;
  activeWindow = std::nullopt;
}

void SwitcherModel::setActiveWindow(const RunningWindow& window) {
  // The active application stays, so the window is selected within it.
  if (activeWindow() && *activeWindow() == window) return;
  activeWindow = window;
  activeBookmark = nullptr;
  lastBookmarkActiveType = SetBookmarkType::None;
}

int SwitcherModel::bookmarkColumns(std::optional<DisplayNumber> display, double screenWidth) const {
  int columns = 0;
  if (auto it = display ? horizontalQuantity().find(*display) : horizontalQuantity().end();
      it != horizontalQuantity().end()) {
    columns = it->second;
  } else if (std::isfinite(screenWidth)) {
    // A saved count wins over the width. Otherwise width 1440 gives (1440 - 240) / 100 = 12
    // columns, width 300 gives 0, and an infinite or NaN width leaves 0; both zeros are then
    // raised to 1.
    columns = static_cast<int>(std::clamp((screenWidth - 240) / 100, 0.0, double{kMaxColumns}));
  }
  // A stored 0 or negative count also ends at 1, and a stored 500 ends at 48.
  return std::clamp(columns, 1, kMaxColumns);
}

std::vector<BookmarkPtr> SwitcherModel::loadBookmarks() {
  auto data = defaults_.dataValue(kBookmarksKey);
  if (!data) return {};
  std::string why;
  if (auto list = bookmark_coding::decodeList(*data, &why)) return std::move(*list);
  // The bytes are copied aside and the switcher starts empty; the next store of the list would
  // otherwise replace them with the new list.
  keepUnreadableBookmarks(*data, why);
  return {};
}

void SwitcherModel::keepUnreadableBookmarks(const Bytes& data, const std::string& why) {
  std::string key = kUnreadableBookmarksKey;
  // Tries "activeBookmarks.unreadable", then ".2", ".3" and so on until a key holds nothing. If
  // any of them already holds identical bytes, nothing is written.
  for (int n = 2; defaults_.object(key); ++n) {
    if (defaults_.dataValue(key) == data) return;  // kept at an earlier start already
    key = std::string(kUnreadableBookmarksKey) + "." + std::to_string(n);
  }
  defaults_.set(key, data);
  std::cerr << "halverdine: the stored bookmarks could not be read (" << why
            << "); the switcher starts without bookmarks and the stored list was kept under \"" << key
            << "\".\n";
}

void SwitcherModel::saveBookmarks(const std::vector<BookmarkPtr>& list) {
  defaults_.set(kBookmarksKey, bookmark_coding::encodeList(list));
}

std::optional<DisplayNumber> SwitcherModel::parseDisplayNumber(std::string_view key) {
  bool negative = false;
  // A leading "+" is accepted, and "-" only for zero: "+12" gives 12, "-0" gives 0, and "-3" and
  // "1a" give none.
  if (!key.empty() && (key.front() == '+' || key.front() == '-')) {
    negative = key.front() == '-';
    key.remove_prefix(1);
  }
  if (key.empty() || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : key) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Checked after each digit, so the first digit that takes the value past DisplayNumber's
    // maximum rejects the key.
    if (value > std::numeric_limits<DisplayNumber>::max()) return std::nullopt;
  }
  if (negative && value != 0) return std::nullopt;
  return static_cast<DisplayNumber>(value);
}

std::map<DisplayNumber, int> SwitcherModel::loadHorizontalQuantity() const {
  auto data = defaults_.dataValue(kHorizontalQuantityKey);
  if (!data) return {};
  auto parsed = plist::parse(*data);
  const auto* dict = parsed ? parsed->as<plist::Dictionary>() : nullptr;
  if (!dict) return {};
  std::map<DisplayNumber, int> map;
  std::vector<std::string> outOfRange;
  // One value that is not an integer drops the whole map; a key that is not a display number only
  // skips its own entry, silently.
  for (const auto& [key, value] : *dict) {
    const auto* count = value.as<std::int64_t>();
    if (!count) return {};  // not a map from strings to integers
    // A count no screen could use is dropped alone; the other displays keep theirs.
    if (*count < std::numeric_limits<int>::min() || *count > std::numeric_limits<int>::max()) {
      outOfRange.push_back(key);
      continue;
    }
    // Of two keys naming one display ("2" and "+2") the first in the file wins.
    if (auto display = parseDisplayNumber(key)) map.emplace(*display, static_cast<int>(*count));
  }
  if (!outOfRange.empty()) {
    std::cerr << "halverdine: the stored column counts of " << outOfRange.size()
              << (outOfRange.size() == 1 ? " display were" : " displays were")
              << " out of range and are dropped (keys:";
    for (const std::string& key : outOfRange) std::cerr << " \"" << key << '"';
    std::cerr << "); the other displays keep theirs.\n";
  }
  return map;
}

void SwitcherModel::saveHorizontalQuantity(const std::map<DisplayNumber, int>& map) {
  plist::Dictionary dict;
  // Keys are written as decimal strings that parseDisplayNumber reads back, and counts as 64-bit
  // integers as the loader expects.
  for (const auto& [display, count] : map) dict.emplace_back(std::to_string(display), std::int64_t{count});
  defaults_.set(kHorizontalQuantityKey, plist::toBinary(plist::Value(std::move(dict))));
}

}  // namespace hv
