/*
 * Keeps the bookmark editor's form in Published fields and turns it into stored bookmarks. Storing
 * selectedBookmark runs refreshFromSelection, which refills texts and flags from the target.
 * Storing urlLink runs validateLink, which checks the text with linkProblem and, when there is no
 * target, creates a link target. prepareForCreate, prepareForEdit and editorClosed reset the form
 * and advance generation_, so an answer to chooseFile from an earlier round is dropped.
 * makeBookmark joins the target's kind, uid and path with the form's texts, and addOrSave and
 * deleteTarget apply the result to the switcher model's list.
 */
#include "model/AddBookmarkStateModel.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>

#include "model/BookmarkCore.h"
#include "model/FileChooser.h"
#include "model/SwitcherModel.h"
#include "platform/ApplicationFolders.h"
#include "platform/Platform.h"

namespace hv {
namespace {

// An integer drawn uniformly from 0 to 2^53 inclusive, over 2^53: the draw 2^53 gives exactly 1.
double unitInclusive() {
  constexpr quint64 kSteps = quint64{1} << 53;
  // Both operands are exact doubles and the divisor is a power of two, so each quotient is exact:
  // the draw 2^52 gives 0.5.
  return static_cast<double>(QRandomGenerator::system()->bounded(kSteps + 1)) / static_cast<double>(kSteps);
}

// Shown whenever addOrSave cannot store, also when an edit whose bookmark has gone cannot be added
// again.
constexpr const char* kListFull = "The list is full: remove a bookmark first.";
// A launcher from a download or a shared folder could run anything: it runs only once the user vouches
// for it the way the desktop asks.
constexpr const char* kUntrustedLauncher =
    "This launcher is not trusted: make it executable, or move it to your applications.";

// Web addresses in lower case, with or without an http(s) scheme; else anything with a letters-only
// scheme. Both match the whole text; \w is any Unicode word character.
bool matchesLinkPatterns(const QString& text) {
  static const QRegularExpression web(
      QRegularExpression::anchoredPattern(
          QStringLiteral(R"(^(https?://)?(www\.)?([-a-z0-9]{1,63}\.)*?[a-z0-9][-a-z0-9]{0,61}[a-z0-9]\.)"
                         R"([a-z]{2,6}(/[-\w@\+\.~#\?&/=%]*)?$)")),
      QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression schemed(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z]+://.+")),
      QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::DotMatchesEverythingOption);
  return web.match(text).hasMatch() || schemed.match(text).hasMatch();
}

// Schemes that run code or reach local files when the desktop opens them.
bool hasRefusedScheme(const QString& text) {
  // Only the start is tested, after any spaces and in any case: " JavaScript:x" is refused.
  static const QRegularExpression refused(QStringLiteral(R"(^\s*(javascript|data|vbscript|file)\s*:)"),
                                          QRegularExpression::CaseInsensitiveOption);
  return refused.match(text).hasMatch();
}

// Characters (code points) of UTF-8 text: every byte that does not continue a character starts one.
std::size_t characterCount(std::string_view text) {
  // "é" is the bytes C3 A9: only C3 lacks the continuation bits 10, so it counts as one character.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The last path component without its extension ("Notes.txt" -> "Notes"); the whole component when
// that leaves nothing (".profile").
std::string itemName(const QFileInfo& file) {
  const QString base = file.completeBaseName();
  // completeBaseName drops only the last suffix: "a.tar.gz" gives "a.tar".
  return (base.isEmpty() ? file.fileName() : base).toStdString();
}

}  // namespace

Color randomOpaqueColor() {
  const double red = unitInclusive();
  const double green = unitInclusive();
  const double blue = unitInclusive();
  return Color{red, green, blue, 1};
}

std::string linkProblem(std::string_view text) {
  if (characterCount(text) > static_cast<std::size_t>(AddBookmarkStateModel::kMaxLinkLength))
    return "This link is too long.";
  const QString link = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (hasRefusedScheme(link)) return "Links of this kind are not allowed.";
  // An empty text ends here too; validateLink handles empty text before it calls this.
  if (!matchesLinkPatterns(link)) return "Not a link: try example.com or https://example.com";
  return {};
}

ChosenItem classifyChosenPath(const QString& path, const Workspace& workspace) {
  const QFileInfo file(path);
  if (!file.exists()) return {std::nullopt, {}, "This item does not exist any more."};
  if (!file.isReadable()) return {std::nullopt, {}, "This item cannot be read."};
  // Existence and readability come first, and a folder is a folder whatever its suffix, so a
  // folder named "x.desktop" is not read as an entry.
  if (file.isDir()) return {BookmarkType::FolderType, itemName(file), {}};
  if (file.suffix() == QLatin1String("desktop")) {
    const auto name = workspace.applicationEntryName(file.absoluteFilePath());
    if (!name) return {std::nullopt, {}, "This desktop entry is not an application."};
    if (!isTrustedLauncher(file.absoluteFilePath())) return {std::nullopt, {}, kUntrustedLauncher};
    // Trust is asked only of entries already known to be applications; an empty entry name falls
    // back to the file's own name.
    return {BookmarkType::ApplicaionType, name->empty() ? itemName(file) : *name, {}};
  }
  return {BookmarkType::FileType, itemName(file), {}};
}

AddBookmarkStateModel::AddBookmarkStateModel(const Color& color, SwitcherModel& switcherModel)
    : bookmarkColor(*this, color), bookmarTempColor(*this, color), switcherModel_(switcherModel) {}

void AddBookmarkStateModel::keepWithin(Published<std::string>& field, QString (*limit)(const QString&)) {
  const QString text = QString::fromStdString(field());
  const QString kept = limit(text);
  // Only a changed text is stored: that store runs this check again, which then finds the text
  // within the limit and stops.
  if (kept != text) field = kept.toStdString();
}

bool AddBookmarkStateModel::nameIsProposed() const {
  // False as soon as the name differs from the one recorded when the target was selected.
  return proposedName_ && *proposedName_ == editBookmarkText();
}

bool AddBookmarkStateModel::isValidLink(std::string_view text) {
  return linkProblem(text).empty();
}

void AddBookmarkStateModel::refreshFromSelection() {
  errorMessage = std::string();
  const BookmarkPtr target = selectedBookmark();
  if (!target) {
    editBookmarkText = std::string();
    editBookmarkShortSymbol = std::string();
    urlLink = std::string();
    isErrorLink = false;
    addBtnIsDisabled = true;
    isDisabledLinkField = false;
    btnSelectAppIsDisabled = false;
    proposedName_.reset();
    return;
  }
  editBookmarkText = target->displayName;
  // Read back after the store, so the recorded name is already cut to the name limit.
  proposedName_ = editBookmarkText();
  // A link target leaves the error flag and the add button as the urlLink store below sets them
  // through validateLink.
  if (target->type == BookmarkType::LinkType) {
    btnSelectAppIsDisabled = true;
    urlLink = target->link.value_or(std::string());
    editBookmarkShortSymbol = target->shortSymbol.value_or(std::string());
    return;
  }
  isDisabledLinkField = true;
  addBtnIsDisabled = false;
  isFocusLinkField = false;
  isErrorLink = false;
  urlLink = std::string();
  editBookmarkShortSymbol = std::string();
  // Only folders keep a symbol; makeBookmark gives files and applications none.
  if (target->type == BookmarkType::FolderType)
    editBookmarkShortSymbol = target->shortSymbol.value_or(std::string());
}

void AddBookmarkStateModel::validateLink() {
  const std::string link = urlLink();
  const BookmarkPtr target = selectedBookmark();
  if (link.empty()) {
    errorMessage = std::string();
    // Clearing the link drops a link target, whose refresh then empties the form; file and folder
    // targets stay.
    if (target && target->type == BookmarkType::LinkType) selectedBookmark = nullptr;
    return;
  }
  const std::string problem = linkProblem(link);
  isErrorLink = !problem.empty();
  addBtnIsDisabled = isErrorLink();
  errorMessage = problem;
  // A symbol typed and not yet saved goes back to the target's stored one.
  editBookmarkShortSymbol = target && target->shortSymbol ? *target->shortSymbol : std::string();
  // With a target, the link is only checked; makeBookmark reads urlLink when saving.
  if (target) return;
  const std::string symbol = editBookmarkShortSymbol();
  // While an edit's uid is remembered, the new link target takes it, so saving replaces that
  // bookmark. This store refreshes the form, which stores the link again; validateLink then finds
  // the target and returns above.
  if (const auto uid = resetBookmarkUUID()) {
    selectedBookmark =
        Bookmark::make(*uid, BookmarkType::LinkType, "Bookmark", link, symbol, bookmarkColor());
  } else {
    selectedBookmark = Bookmark::make(BookmarkType::LinkType, "Bookmark", link, symbol, bookmarkColor());
  }
}

void AddBookmarkStateModel::prepareForCreate() {
  ++generation_;
  isCreate = true;
  // A uid kept from an edit would give the new bookmark the identity of the edited one.
  resetBookmarkUUID = std::nullopt;
  const Color color = randomOpaqueColor();
  bookmarkColor = color;
  bookmarTempColor = color;
  tempEditBookmark = nullptr;
  selectedBookmark = nullptr;
  editBookmarkText = std::string();
  editBookmarkShortSymbol = std::string();
  // Set after clearing the target, whose refresh enables both controls: once the list holds
  // `limit` bookmarks, they end up disabled.
  const bool full = static_cast<int>(switcherModel_.bookmarks().size()) >= limit;
  btnSelectAppIsDisabled = full;
  isDisabledLinkField = full;
}

void AddBookmarkStateModel::prepareForEdit(const BookmarkPtr& bookmark) {
  ++generation_;
  isCreate = false;
  // Editing needs no free place: a full list must not leave the controls of a create form disabled.
  btnSelectAppIsDisabled = false;
  isDisabledLinkField = false;
  selectedBookmark = bookmark;
  // The stored name is the user's own.
  proposedName_.reset();
  tempEditBookmark = bookmark ? bookmark->copy() : nullptr;
  resetBookmarkUUID = bookmark ? std::optional(bookmark->uid) : std::nullopt;
  // A bookmark without a colour keeps the previous colours.
  if (bookmark && bookmark->color) {
    bookmarkColor = *bookmark->color;
    bookmarTempColor = *bookmark->color;
  }
}

BookmarkPtr AddBookmarkStateModel::makeBookmark() const {
  const BookmarkPtr target = selectedBookmark();
  if (!target) return nullptr;
  switch (target->type) {
    case BookmarkType::ApplicaionType:
    case BookmarkType::FileType:
      // Only links carry a colour; folders and links carry a symbol.
      return Bookmark::make(target->uid, target->type, editBookmarkText(), target->path);
    case BookmarkType::FolderType:
      return Bookmark::make(target->uid, target->type, editBookmarkText(), target->path,
                            editBookmarkShortSymbol());
    case BookmarkType::LinkType:
      return Bookmark::make(target->uid, target->type, editBookmarkText(), urlLink(),
                            editBookmarkShortSymbol(), bookmarkColor());
  }
  return nullptr;
}

void AddBookmarkStateModel::chooseFile() {
  if (!fileChooser_ || btnSelectAppIsDisabled()) return;
  fileChooser_->chooseAppFileOrFolder([this, asked = generation_](std::optional<QString> path) {
    // A cancelled choice, or one answered after generation_ moved on, changes nothing.
    if (path && asked == generation_) takeChosenPath(*path);
  });
}

void AddBookmarkStateModel::takeChosenPath(const QString& path) {
  const ChosenItem item = classifyChosenPath(path, Platform::current().workspace);
  if (!item.type) {
    errorMessage = item.problem;
    return;
  }
  std::cout << rawValue(*item.type) << std::endl;
  // Stored as an absolute file URL, whatever form the chooser returned.
  const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  const BookmarkPtr target = selectedBookmark();
  // The uid comes from the current target, else from the bookmark being edited, else a new one: an
  // edit whose link was cleared still replaces its bookmark when a file is then chosen.
  if (target) {
    selectedBookmark = Bookmark::make(target->uid, *item.type, item.name, url);
  } else if (const auto uid = resetBookmarkUUID()) {
    selectedBookmark = Bookmark::make(*uid, *item.type, item.name, url);
  } else {
    selectedBookmark = Bookmark::make(*item.type, item.name, url);
  }
}

bool AddBookmarkStateModel::replaceOrAppend(const BookmarkPtr& bookmark) {
  const auto& list = switcherModel_.bookmarks();
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const BookmarkPtr& b) { return b->uid == bookmark->uid; });
  // Deleted meanwhile (from the panel): the edit is kept as a new bookmark rather than lost.
  if (found == list.end()) return BookmarkCore::addBookmark(bookmark);
  const auto index = found - list.begin();
  switcherModel_.bookmarks.modify(
      [&](std::vector<BookmarkPtr>& l) { l[static_cast<std::size_t>(index)] = bookmark; });
  return true;
}

bool AddBookmarkStateModel::addOrSave() {
  const BookmarkPtr bookmark = makeBookmark();
  // The add button's state is honoured here too, so a refused link cannot be saved.
  if (!bookmark || addBtnIsDisabled()) return false;
  const bool stored = isCreate() ? BookmarkCore::addBookmark(bookmark) : replaceOrAppend(bookmark);
  if (!stored) {
    errorMessage = kListFull;
    return false;
  }
  // Clearing the target refreshes the form to empty; the uid goes so that the next target gets a
  // new one.
  selectedBookmark = nullptr;
  resetBookmarkUUID = std::nullopt;
  return true;
}

void AddBookmarkStateModel::deleteTarget() {
  // Only the uid is needed; without a target, nothing is removed and the form stays.
  const BookmarkPtr bookmark = makeBookmark();
  if (!bookmark) return;
  const auto& list = switcherModel_.bookmarks();
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const BookmarkPtr& b) { return b->uid == bookmark->uid; });
  // A bookmark already gone from the list still resets the form.
  if (found != list.end()) {
    const auto index = found - list.begin();
    switcherModel_.bookmarks.modify([index](std::vector<BookmarkPtr>& l) { l.erase(l.begin() + index); });
  }
  resetBookmarkUUID = std::nullopt;
  selectedBookmark = nullptr;
  isCreate = true;
  // Nothing is being edited any more: Escape compares against nothing.
  tempEditBookmark = nullptr;
}

void AddBookmarkStateModel::reset() {
  selectedBookmark = nullptr;
}

void AddBookmarkStateModel::editorClosed() {
  ++generation_;
  resetBookmarkUUID = std::nullopt;
  selectedBookmark = nullptr;
}

void AddBookmarkStateModel::applyColor() {
  // Applying copies the temporary colour to the stored one; cancelling copies it back.
  bookmarkColor = bookmarTempColor();
  if (ColorWindow* window = colorWindow()) window->closeWindow();
}

void AddBookmarkStateModel::cancelColor(bool close) {
  bookmarTempColor = bookmarkColor();
  // With `close` false, only the temporary colour reverts.
  if (ColorWindow* window = colorWindow(); window && close) window->closeWindow();
}

}  // namespace hv
