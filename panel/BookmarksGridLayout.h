#pragma once

#include <QRectF>

#include <map>
#include <optional>

#include "platform/Screens.h"

namespace hv {

// Where the bookmark grid puts its cells, in the grid's own coordinates (origin at its top-left corner):
// complete rows of `columns` cells of 100 x 126, then the incomplete last row centred beneath them,
// followed while `withEmptyCells` by the empty cells (94 x 116, vertically centred in the row) that
// complete it. The grid never scrolls.
// The column counts a screen can show `count` bookmarks in: no more than its width holds beside its
// margins, no fewer than its height needs to hold every row (`maxRows`, 0 for no limit), and no fewer
// than six where the width holds six. Both bounds are at least 1 and never cross: where even the widest
// grid has too many rows, only the widest is offered.
struct ColumnRange {
  static constexpr int kPreferredMinimum = 6;

  static ColumnRange forScreen(qreal screenWidth, int count, int maxRows);

  int minimum = 1;
  int maximum = 1;

  int clamp(int columns) const;
  friend bool operator==(const ColumnRange&, const ColumnRange&) = default;
};

// The count a screen's grid shows outside the column editor: the stored count of its display, else what
// its width holds; 6 on a screen without a display number. Always within `range`, which is the only place
// the count ever moves from the user's choice: where the rows would not fit otherwise.
int chosenColumns(const Screen& screen, const std::map<DisplayNumber, int>& stored, ColumnRange range);

struct BookmarksGridLayout {
  static constexpr qreal kColumnWidth = 100;
  static constexpr qreal kRowHeight = 126;
  static constexpr qreal kEmptyCellWidth = 94;
  static constexpr qreal kEmptyCellHeight = 116;
  // The icon square of a card: where a drag picks a bookmark up and where it is dropped.
  static constexpr qreal kSquareSide = 76;
  static constexpr qreal kSquareTop = 12;

  // The columns a screen of this width holds beside its margins: Int((width - 240) / 100), which may be
  // below 1 on a narrow screen.
  static int widthDefault(qreal screenWidth);

  int count = 0;
  // At least 1.
  int columns = 1;
  // The column slider of this screen is held: the last row is completed with empty cells.
  bool withEmptyCells = false;
  // The grid keeps the width of all its columns also with a single row (while the slider is held in the
  // column editor).
  bool fullWidth = false;
  // Without any screen the grid takes no width.
  bool hasScreen = true;

  int fullRows() const;
  int rows() const;
  int lastRowCount() const;
  int emptyCellCount() const;
  // The empty cells shown now (none unless withEmptyCells).
  int shownEmptyCells() const;
  qreal width() const;
  qreal height() const;

  QRectF cardFrame(int index) const;
  QRectF emptyCellFrame(int index) const;
  QRectF square(int index) const;
  // The card whose icon square holds the point; -1 for none.
  int squareAt(QPointF point) const;
  // The card whose cell holds the point; -1 for none.
  int cardAt(QPointF point) const;

 private:
  qreal lastRowLeft() const;
};

}  // namespace hv
