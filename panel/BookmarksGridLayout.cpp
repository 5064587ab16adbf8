/*
 * Pure geometry for the bookmark grid: which column counts a screen allows, which count it shows,
 * and where each card, empty cell and icon square lies. ColumnRange bounds every count,
 * chosenColumns picks one within it, and BookmarksGridLayout turns count and columns into
 * rectangles.
 */
#include "panel/BookmarksGridLayout.h"

#include <algorithm>

namespace hv {

// The 240 is subtracted before dividing and the result truncated: width 1440 gives 12, width 300
// gives 0.
int BookmarksGridLayout::widthDefault(qreal screenWidth) {
  return static_cast<int>((screenWidth - 240) / kColumnWidth);
}

ColumnRange ColumnRange::forScreen(qreal screenWidth, int count, int maxRows) {
  ColumnRange range;
  range.maximum = std::max(1, BookmarksGridLayout::widthDefault(screenWidth));
  const int preferred = range.maximum >= kPreferredMinimum ? kPreferredMinimum : 1;
  // Rows needed, rounded up: 25 bookmarks in at most 3 rows need ceil(25 / 3) = 9 columns.
  const int needed = maxRows > 0 && count > 0 ? (count + maxRows - 1) / maxRows : 1;
  // Capping the minimum at the maximum keeps the bounds from crossing.
  range.minimum = std::min(std::max(preferred, needed), range.maximum);
  return range;
}

int ColumnRange::clamp(int columns) const {
  return std::clamp(columns, minimum, maximum);
}

int chosenColumns(const Screen& screen, const std::map<DisplayNumber, int>& stored, ColumnRange range) {
  constexpr int kWithoutDisplay = 6;
  if (!screen.displayNumber) return range.clamp(kWithoutDisplay);
  // A stored count below 1 cannot lay out a grid: it counts as none.
  if (auto it = stored.find(*screen.displayNumber); it != stored.end() && it->second >= 1)
    return range.clamp(it->second);
  return range.clamp(BookmarksGridLayout::widthDefault(screen.frame.width()));
}

int BookmarksGridLayout::fullRows() const {
  // With 14 bookmarks in 6 columns: 2 full rows, 3 rows, 2 cards in the last row and 4 empty cells
  // to complete it.
  return count == 0 ? 0 : (count - count % columns) / columns;
}

int BookmarksGridLayout::rows() const {
  return count == 0 ? 0 : (count + columns - 1) / columns;
}

int BookmarksGridLayout::lastRowCount() const {
  return count % columns;
}

// Gives `columns`, not 0, when the last row is full; shownEmptyCells shows none in that case.
int BookmarksGridLayout::emptyCellCount() const {
  return count == 0 ? 0 : columns - count % columns;
}

int BookmarksGridLayout::shownEmptyCells() const {
  return withEmptyCells && hasScreen && lastRowCount() > 0 ? emptyCellCount() : 0;
}

qreal BookmarksGridLayout::width() const {
  if (!hasScreen) return 0;
  // A single row is only as wide as its cards unless fullWidth is set.
  if (rows() > 1 || fullWidth) return columns * kColumnWidth;
  return count * kColumnWidth;
}

qreal BookmarksGridLayout::height() const {
  return rows() * kRowHeight;
}

// In 6 columns (600 wide), 2 cards and 4 shown empty cells take 200 + 376 = 576, so the last row
// starts at 12.
qreal BookmarksGridLayout::lastRowLeft() const {
  const qreal rowWidth = lastRowCount() * kColumnWidth + shownEmptyCells() * kEmptyCellWidth;
  return (width() - rowWidth) / 2;
}

QRectF BookmarksGridLayout::cardFrame(int index) const {
  const int full = fullRows() * columns;
  if (index < full) {
    const qreal left = (width() - columns * kColumnWidth) / 2;
    return QRectF(left + (index % columns) * kColumnWidth, (index / columns) * kRowHeight, kColumnWidth,
                  kRowHeight);
  }
  return QRectF(lastRowLeft() + (index - full) * kColumnWidth, fullRows() * kRowHeight, kColumnWidth,
                kRowHeight);
}

QRectF BookmarksGridLayout::emptyCellFrame(int index) const {
  const qreal left = lastRowLeft() + lastRowCount() * kColumnWidth + index * kEmptyCellWidth;
  // (126 - 116) / 2 = 5 below the top of the last row.
  const qreal top = fullRows() * kRowHeight + (kRowHeight - kEmptyCellHeight) / 2;
  return QRectF(left, top, kEmptyCellWidth, kEmptyCellHeight);
}

QRectF BookmarksGridLayout::square(int index) const {
  const QRectF card = cardFrame(index);
  // For a card at x 0: the square spans 12 to 88 across and 12 to 88 down.
  return QRectF(card.center().x() - kSquareSide / 2, card.top() + kSquareTop, kSquareSide, kSquareSide);
}

int BookmarksGridLayout::squareAt(QPointF point) const {
  // Checks in index order and returns the first hit.
  for (int i = 0; i < count; ++i) {
    if (square(i).contains(point)) return i;
  }
  return -1;
}

int BookmarksGridLayout::cardAt(QPointF point) const {
  for (int i = 0; i < count; ++i) {
    if (cardFrame(i).contains(point)) return i;
  }
  return -1;
}

}  // namespace hv
