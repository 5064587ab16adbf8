#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/SwitcherModel.h"
#include "panel/BookmarksGridLayout.h"
#include "panel/DeferredUpdate.h"
#include "platform/Screens.h"

namespace hv {

class BookmarkCard;
class EmptyBookmarkCell;

// The grid of the user's bookmarks under the applications row. Hovering a card selects it, a click
// selects and opens it, and dragging a card's icon square over another card's moves the bookmark there,
// each step stored. How many columns a screen shows: its stored count, else what its width holds, and
// live while the column editor runs; never more than its width holds, nor so few that the rows would
// not fit its height.
class BookmarksGrid : public QWidget {
 public:
  // Mirrors of the shared models, copied at creation and then kept current.
  class ViewModel : public ObservableObject {
   public:
    explicit ViewModel(std::optional<Screen> screen);

    Published<bool> visible;
    Published<SwitcherMode> mode;
    Published<std::vector<BookmarkPtr>> bookmarks;
    Published<BookmarkPtr> activeBookmark;
    Published<std::map<DisplayNumber, int>> horizontalQuantity;
    Published<std::map<ScreenId, int>> editHorizontalQuantity;
    Published<std::map<ScreenId, bool>> edittingHorizontalQuantity;
    Published<bool> bookmarkOnlyClick;
    Cancellables cancellables;

    // The panel's screen, else the main screen.
    std::optional<Screen> screen;
    // How many rows the panel has room for on its screen; 0 for no limit.
    int maxRows = 0;

    // The counts this panel's screen can show its bookmarks in (see ColumnRange).
    ColumnRange columnRange() const;
    // The column count of this panel by the stored and edited counts, within `columnRange`.
    int columns() const;
    // The column slider of this screen is held.
    bool editing() const;
    // The cells as shown, in `columns` columns.
    BookmarksGridLayout layout() const;

    // The bookmark whose icon square holds the point, in the current layout.
    BookmarkPtr bookmarkAtSquare(QPointF point) const;
    // The move that a drag of `dragged` over `location` makes: from its index to the index of the card
    // whose square holds the point. None over empty space, over its own square or for an unknown uid.
    std::optional<std::pair<int, int>> moveFor(const std::string& dragged, QPointF location) const;

   private:
    void subscribe();
  };

  static constexpr int kDragDistance = 2;
  static constexpr int kReorderDelayMs = 200;

  explicit BookmarksGrid(QWidget* parent = nullptr);
  ~BookmarksGrid() override;

  ViewModel& viewModel() { return *viewModel_; }
  // While false (the switcher does not accept the pointer yet) hovering, clicks and drags do nothing.
  void setGridEnabled(bool enabled);
  bool gridEnabled() const { return enabled_; }
  // Room for rows on the screen, from the panel.
  void setMaxRows(int rows);

  // The uid of the bookmark being dragged.
  const std::optional<std::string>& drag() const { return drag_; }
  BookmarkCard* cardOf(const std::string& uid) const;
  std::vector<BookmarkCard*> cards() const;
  int emptyCellCount() const { return static_cast<int>(emptyCells_.size()); }
  // The floating card of a drag, a child of the panel's root; null when no drag runs.
  QWidget* dragGhost() const { return ghost_.data(); }

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void scheduleRebuild();
  void rebuild();
  void placeCards(bool animated);
  void cellHovered(const BookmarkPtr& bookmark, bool inside);
  void cellTapped(const BookmarkPtr& bookmark);
  void dragChanged(QPointF location);
  void dragEnded();
  void updateGhost();
  void updateCardLooks();

  std::unique_ptr<ViewModel> viewModel_;
  QWidget* blocker_;
  std::map<std::int64_t, BookmarkCard*> cardsById_;
  std::vector<EmptyBookmarkCell*> emptyCells_;
  std::vector<std::string> placedOrder_;
  bool enabled_ = true;
  std::optional<std::string> drag_;
  // Held while a bookmark is dragged: each step is stored at once, the file written once a second.
  std::shared_ptr<void> dragWrites_;
  std::optional<QPointF> pressPoint_;
  bool dragging_ = false;
  QPointF location_;
  QPointer<QLabel> ghost_;
  DeferredUpdate rebuildLater_;
  Subscription willChange_;
};

}  // namespace hv
