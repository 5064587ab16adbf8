#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "model/AddBookmarkStateModel.h"

class QAbstractButton;

namespace hv {

class LimitedField;

// The live tile of the bookmark being edited: a faded "Aa" placeholder without a target; else the kind's
// tile (the application's icon; the file's opener on a page; the symbol on the working colour with the
// colour button; the symbol on a folder) and the name field under it. Symbol and name are cut in
// characters as the user sees them: the symbol from 3 to 2, the name from 9 to 13.
class BookmarkPreview : public QWidget {
 public:
  static constexpr int kTileArea = 128;

  BookmarkPreview(AddBookmarkStateModel& model, std::function<void()> onColorPickerClick,
                  QWidget* parent = nullptr);

  LimitedField& nameField() { return *name_; }
  LimitedField& symbolField() { return *symbol_; }
  QAbstractButton& colorButton() { return *colorButton_; }
  // The kind shown now; none for the placeholder.
  std::optional<BookmarkType> shownKind() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  void showKind();
  void paintTile(class QPainter& painter, const Bookmark& target);
  void paintPlaceholder(QPainter& painter);

  AddBookmarkStateModel& model_;
  LimitedField* symbol_;
  LimitedField* name_;
  QAbstractButton* colorButton_;
  Cancellables subscriptions_;
};

}  // namespace hv
