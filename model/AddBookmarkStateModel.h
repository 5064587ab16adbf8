#pragma once

#include <optional>
#include <string>

#include "model/Bookmark.h"
#include "platform/Published.h"

namespace hv {

class ColorPickerWindow;
class SwitcherModel;

// The bookmark editor's state: the target being created or edited, the form's texts, its colour and
// the enabled and error flags of its controls.
class AddBookmarkStateModel : public ObservableObject {
 public:
  // The most bookmarks the program keeps.
  static constexpr int kLimit = 48;

  AddBookmarkStateModel(const Color& color, SwitcherModel& switcherModel);

  const int limit = kLimit;
  Published<ColorPickerWindow*> colorWindow{*this, nullptr};
  Published<BookmarkPtr> selectedBookmark{*this, nullptr};
  BookmarkPtr tempEditBookmark;
  Published<std::string> urlLink{*this, {}};
  Published<std::string> editBookmarkText{*this, {}};
  Published<std::string> editBookmarkShortSymbol{*this, {}};
  Published<Color> bookmarkColor;
  Published<Color> bookmarTempColor;
  Published<bool> isCreate{*this, true};
  Published<bool> addBtnIsDisabled{*this, true};
  Published<bool> addBtnIsHover{*this, false};
  Published<bool> btnSelectAppIsDisabled{*this, false};
  Published<bool> btnSelectAppIsHover{*this, false};
  Published<bool> isDisabledLinkField{*this, false};
  Published<bool> isErrorLink{*this, false};
  Published<bool> isFocusLinkField{*this, false};
  Published<std::optional<std::string>> resetBookmarkUUID{*this, std::nullopt};

  // Resets the editor for a new bookmark, with a new random colour; the browse button and the link field
  // are disabled once the list is full.
  void prepareForCreate();
  // Loads an existing bookmark and keeps a copy, so that unsaved changes can be told.
  void prepareForEdit(const BookmarkPtr& bookmark);

 private:
  SwitcherModel& switcherModel_;
};

// An opaque sRGB colour, each component uniform over the closed range 0 to 1.
Color randomOpaqueColor();

}  // namespace hv
