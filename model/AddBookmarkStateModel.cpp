#include "model/AddBookmarkStateModel.h"

#include <QRandomGenerator>

#include "model/SwitcherModel.h"

namespace hv {
namespace {

// An integer drawn uniformly from 0 to 2^53 inclusive, over 2^53: the draw 2^53 gives exactly 1.
double unitInclusive() {
  constexpr quint64 kSteps = quint64{1} << 53;
  return static_cast<double>(QRandomGenerator::system()->bounded(kSteps + 1)) / static_cast<double>(kSteps);
}

}  // namespace

Color randomOpaqueColor() {
  const double red = unitInclusive();
  const double green = unitInclusive();
  const double blue = unitInclusive();
  return Color{red, green, blue, 1};
}

AddBookmarkStateModel::AddBookmarkStateModel(const Color& color, SwitcherModel& switcherModel)
    : bookmarkColor(*this, color), bookmarTempColor(*this, color), switcherModel_(switcherModel) {}

void AddBookmarkStateModel::prepareForCreate() {
  isCreate = true;
  const Color color = randomOpaqueColor();
  bookmarkColor = color;
  bookmarTempColor = color;
  tempEditBookmark = nullptr;
  selectedBookmark = nullptr;
  editBookmarkText = std::string();
  editBookmarkShortSymbol = std::string();
  const bool full = static_cast<int>(switcherModel_.bookmarks().size()) >= limit;
  btnSelectAppIsDisabled = full;
  isDisabledLinkField = full;
}

void AddBookmarkStateModel::prepareForEdit(const BookmarkPtr& bookmark) {
  isCreate = false;
  selectedBookmark = bookmark;
  tempEditBookmark = bookmark ? bookmark->copy() : nullptr;
  resetBookmarkUUID = bookmark ? std::optional(bookmark->uid) : std::nullopt;
  if (bookmark && bookmark->color) {
    bookmarkColor = *bookmark->color;
    bookmarTempColor = *bookmark->color;
  }
}

}  // namespace hv
