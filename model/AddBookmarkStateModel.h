#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Bookmark.h"
#include "model/GraphemeLimit.h"
#include "platform/Published.h"

namespace hv {

class FileChooser;
class SwitcherModel;
class Workspace;

// The colour picker's window as the editor's model sees it.
class ColorWindow {
 public:
  virtual ~ColorWindow() = default;
  virtual void closeWindow() = 0;
};

// The bookmark editor's state: the target being created or edited, the form's texts, its colour and
// the enabled and error flags of its controls.
//
// `selectedBookmark` and `urlLink` carry observers that run after every store, also of an equal value:
// a target fills the form, a typed link creates a link target. Storing a link with no target selects a
// new one, whose observer stores the link again; that second pass finds the target and stops.
class AddBookmarkStateModel : public ObservableObject {
 public:
  // The most bookmarks the program keeps.
  static constexpr int kLimit = 48;
  // Links of more characters (not bytes: an address in another script counts as long as it reads) are
  // refused before any pattern is tried.
  static constexpr int kMaxLinkLength = 2048;

  AddBookmarkStateModel(const Color& color, SwitcherModel& switcherModel);

  const int limit = kLimit;
  Published<ColorWindow*> colorWindow{*this, nullptr};
  Published<BookmarkPtr> selectedBookmark{*this, nullptr,
                                          [this](const BookmarkPtr&) { refreshFromSelection(); }};
  BookmarkPtr tempEditBookmark;
  Published<std::string> urlLink{*this, {}, [this](const std::string&) { validateLink(); }};
  // The name and the symbol hold at most 13 and 2 characters as the user sees them, whatever stores
  // them: a longer value is cut right after it is stored.
  Published<std::string> editBookmarkText{
      *this, {}, [this](const std::string&) { keepWithin(editBookmarkText, graphemes::limitName); }};
  Published<std::string> editBookmarkShortSymbol{
      *this, {}, [this](const std::string&) { keepWithin(editBookmarkShortSymbol, graphemes::limitSymbol); }};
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
  // One short sentence on what the form refused, shown in the target bubble; empty when all is well.
  Published<std::string> errorMessage{*this, {}};

  // Resets the editor for a new bookmark, with a new random colour and no remembered uid; the browse
  // button and the link field are disabled once the list is full.
  void prepareForCreate();
  // Loads an existing bookmark and keeps a copy, so that unsaved changes can be told.
  void prepareForEdit(const BookmarkPtr& bookmark);
  // The bookmark the form describes, keeping the target's uid; none without a target.
  BookmarkPtr makeBookmark() const;
  // Asks the installed chooser for an application, file or folder and makes it the target. An answer
  // that comes after the editor was prepared again or closed is dropped.
  void chooseFile();
  // Makes the item at `path` the target, or says in `errorMessage` why not (nothing else changes).
  void takeChosenPath(const QString& path);
  // Adds the form's bookmark, or replaces the edited one (added when it is gone from the list). False,
  // with a message, when nothing could be stored; nothing is cleared then.
  bool addOrSave();
  // Removes the edited bookmark and turns the form into an empty create form.
  void deleteTarget();
  // Forgets the target; a new one still replaces the edited bookmark.
  void reset();
  // The editor window closed: the target and the remembered uid go, a pending choice is dropped.
  void editorClosed();
  void applyColor();
  void cancelColor(bool close);

  void setFileChooser(FileChooser* chooser) { fileChooser_ = chooser; }

  // The name is still the one the program gave the target (the item's own name, "Bookmark" for a link),
  // not one the user typed or saved.
  bool nameIsProposed() const;

  static bool isValidLink(std::string_view text);

 private:
  void refreshFromSelection();
  void validateLink();
  static void keepWithin(Published<std::string>& field, QString (*limit)(const QString&));
  bool replaceOrAppend(const BookmarkPtr& bookmark);

  SwitcherModel& switcherModel_;
  FileChooser* fileChooser_ = nullptr;
  // The name the program gave the current target; none for a bookmark loaded for editing.
  std::optional<std::string> proposedName_;
  // Counts the preparations and closings, so that a late answer of the chooser is recognised.
  std::uint64_t generation_ = 0;
};

// An opaque sRGB colour, each component uniform over the closed range 0 to 1.
Color randomOpaqueColor();

// What the editor makes of a chosen path: the kind and name of the target, or why it refuses it. A desktop
// entry becomes an application only when it is a trusted launcher; an untrusted one is refused rather
// than kept as a file, since the desktop's handler for launchers may run it all the same.
struct ChosenItem {
  std::optional<BookmarkType> type;
  std::string name;
  std::string problem;
};
ChosenItem classifyChosenPath(const QString& path, const Workspace& workspace);

// Why a link is refused; empty when it is valid. The editor's rules, and again the opening's.
std::string linkProblem(std::string_view text);

}  // namespace hv
