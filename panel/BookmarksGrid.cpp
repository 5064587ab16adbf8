/*
 * Shows the shared switcher model's bookmarks as a grid of cards and turns pointer input on them
 * into model changes. The ViewModel starts from the shared models' values and copies each later
 * change into its own fields. Any change to those fields requests a rebuild, which runs once on a
 * later turn of the event loop. A rebuild reuses or creates cards, places them through
 * BookmarksGridLayout and sets their looks. A press that moves at least kDragDistance becomes a
 * drag: the bookmark under the press's icon square is picked up, each square it passes over moves
 * it in BookmarkCore, and a floating label in the panel's root follows the pointer until release.
 */
#include "panel/BookmarksGrid.h"

#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <algorithm>
#include <cmath>

#include "model/BookmarkCore.h"
#include "model/Models.h"
#include "panel/BookmarkCard.h"
#include "panel/EmptyBookmarkCell.h"
#include "panel/IconCache.h"
#include "panel/ScreenEnvironment.h"
#include "panel/ViewHovering.h"
#include "platform/Platform.h"
#include "switcher/SwitcherCore.h"
#include "uikit/Environment.h"

namespace hv {
namespace {

// Used when the grid has no screen, both as the column count and as both bounds of the range.
constexpr int kDefaultColumns = 6;
// The floating card of a drag is drawn 1.2 times the card's width and height.
constexpr double kGhostScale = 1.2;

}  // namespace

// Each field starts from the shared model's current value, so the grid is right before any change
// is sent.
BookmarksGrid::ViewModel::ViewModel(std::optional<Screen> screen)
    : visible(*this, Models::shared().switcherModel.visible()),
      mode(*this, Models::shared().switcherModel.mode()),
      bookmarks(*this, Models::shared().switcherModel.bookmarks()),
      activeBookmark(*this, Models::shared().switcherModel.activeBookmark()),
      horizontalQuantity(*this, Models::shared().switcherModel.horizontalQuantity()),
      editHorizontalQuantity(*this, Models::shared().switcherModel.editHorizontalQuantity()),
      edittingHorizontalQuantity(*this, Models::shared().switcherModel.edittingHorizontalQuantity()),
      bookmarkOnlyClick(*this, Models::shared().applicationStateModel.bookmarkOnlyClick()),
      screen(std::move(screen)) {
  subscribe();
}

void BookmarksGrid::ViewModel::subscribe() {
  SwitcherModel& m = Models::shared().switcherModel;
  // The sink captures the field by reference, so it must not outlive this ViewModel;
  // `cancellables` holds each subscription.
  const auto mirror = [this](auto& source, auto& field) {
    cancellables.push_back(source.sink([&field](const auto& value) { field = value; }));
  };
  mirror(m.visible, visible);
  mirror(m.mode, mode);
  mirror(m.bookmarks, bookmarks);
  // The icon cache gets every new bookmark list, apart from the mirrored field.
  cancellables.push_back(m.bookmarks.sink([](const auto& list) { IconCache::shared().setBookmarks(list); }));
  mirror(m.activeBookmark, activeBookmark);
  mirror(m.horizontalQuantity, horizontalQuantity);
  mirror(m.editHorizontalQuantity, editHorizontalQuantity);
  mirror(m.edittingHorizontalQuantity, edittingHorizontalQuantity);
  mirror(Models::shared().applicationStateModel.bookmarkOnlyClick, bookmarkOnlyClick);
}

// With a screen 1440 wide, 30 bookmarks and maxRows 3: maximum (1440 - 240) / 100 = 12, minimum
// ceil(30 / 3) = 10.
ColumnRange BookmarksGrid::ViewModel::columnRange() const {
  if (!screen) return {kDefaultColumns, kDefaultColumns};
  return ColumnRange::forScreen(screen->frame.width(), static_cast<int>(bookmarks().size()), maxRows);
}

// Precedence: this screen's edited count while the column editor runs, the width default in any
// other non-default mode, else the stored count; each is clamped to the range.
int BookmarksGrid::ViewModel::columns() const {
  if (!screen) return kDefaultColumns;
  const ColumnRange range = columnRange();
  if (mode() == SwitcherMode::EditHorizontalQuantity) {
    if (auto it = editHorizontalQuantity().find(screen->id); it != editHorizontalQuantity().end())
      return range.clamp(it->second);
  }
  if (mode() != SwitcherMode::Default)
    return range.clamp(BookmarksGridLayout::widthDefault(screen->frame.width()));
  return chosenColumns(*screen, horizontalQuantity(), range);
}

// Only an entry for this screen id that is true counts as editing.
bool BookmarksGrid::ViewModel::editing() const {
  if (!screen) return false;
  const auto it = edittingHorizontalQuantity().find(screen->id);
  return it != edittingHorizontalQuantity().end() && it->second;
}

BookmarksGridLayout BookmarksGrid::ViewModel::layout() const {
  BookmarksGridLayout layout;
  layout.count = static_cast<int>(bookmarks().size());
  layout.columns = columns();
  layout.withEmptyCells = editing();
  layout.fullWidth = mode() == SwitcherMode::EditHorizontalQuantity && editing();
  layout.hasScreen = screen.has_value();
  return layout;
}

// The layout's count is the list's size, so any index it returns is inside the list.
BookmarkPtr BookmarksGrid::ViewModel::bookmarkAtSquare(QPointF point) const {
  const int index = layout().squareAt(point);
  return index < 0 ? nullptr : bookmarks()[static_cast<std::size_t>(index)];
}

// For example, dragging the bookmark at index 2 over the icon square of index 5 gives {2, 5}.
std::optional<std::pair<int, int>> BookmarksGrid::ViewModel::moveFor(const std::string& dragged,
                                                                     QPointF location) const {
  const int to = layout().squareAt(location);
  if (to < 0) return std::nullopt;
  const auto& list = bookmarks();
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const BookmarkPtr& b) { return b->uid == dragged; });
  if (found == list.end()) return std::nullopt;
  const int from = static_cast<int>(found - list.begin());
  // Over its own square the order stays: nothing to store.
  if (from == to) return std::nullopt;
  return std::pair{from, to};
}

BookmarksGrid::BookmarksGrid(QWidget* parent)
    : QWidget(parent),
      viewModel_(std::make_unique<ViewModel>(environmentScreenOrMain(parent))),
      blocker_(new QWidget(this)),
      rebuildLater_(*this, [this] { rebuild(); }) {
  // Until the switcher accepts the pointer, this layer over the cells takes hovering and clicks.
  blocker_->hide();
  // Every change to the ViewModel leads to a deferred rebuild; the first rebuild runs at once so
  // the grid has its cards and size from the start.
  willChange_ = viewModel_->objectWillChange.connect([this] { scheduleRebuild(); });
  rebuild();
}

BookmarksGrid::~BookmarksGrid() {
  // The ghost is a child of the panel's root, not of the grid, so the grid deletes it itself; the
  // QPointer is null if the root deleted it first.
  if (ghost_) delete ghost_;
}

void BookmarksGrid::setGridEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scheduleRebuild();
}

// maxRows is set directly and already holds its new value, so the rebuild need not wait for the
// next turn of the loop.
void BookmarksGrid::setMaxRows(int rows) {
  if (viewModel_->maxRows == rows) return;
  viewModel_->maxRows = rows;
  rebuild();
}

BookmarkCard* BookmarksGrid::cardOf(const std::string& uid) const {
  for (const auto& [id, card] : cardsById_) {
    if (card->bookmark()->uid == uid) return card;
  }
  return nullptr;
}

// Cards come in bookmark order; a bookmark with no card yet is skipped.
std::vector<BookmarkCard*> BookmarksGrid::cards() const {
  std::vector<BookmarkCard*> list;
  for (const BookmarkPtr& b : viewModel_->bookmarks()) {
    if (auto it = cardsById_.find(b->id); it != cardsById_.end()) list.push_back(it->second);
  }
  return list;
}

QSize BookmarksGrid::sizeHint() const {
  const BookmarksGridLayout layout = viewModel_->layout();
  return QSize(static_cast<int>(std::ceil(layout.width())), static_cast<int>(std::ceil(layout.height())));
}

bool BookmarksGrid::event(QEvent* event) {
  // The grid may have moved to another screen: the screen is read again and the layout rebuilt.
  if (event->type() == kit::environmentChangeEvent()) {
    viewModel_->screen = environmentScreenOrMain(this);
    scheduleRebuild();
  }
  return QWidget::event(event);
}

// Model changes arrive before the model holds them: the grid is rebuilt on the next turn of the loop,
// once for a burst of changes.
void BookmarksGrid::scheduleRebuild() {
  rebuildLater_.request();
}

// Cards are matched by bookmark id: each card found is taken out of `cardsById_`, so whatever
// remains afterwards belongs to bookmarks that are gone.
void BookmarksGrid::rebuild() {
  const auto& list = viewModel_->bookmarks();
  std::map<std::int64_t, BookmarkCard*> kept;
  for (const BookmarkPtr& bookmark : list) {
    BookmarkCard* card = nullptr;
    if (auto it = cardsById_.find(bookmark->id); it != cardsById_.end()) {
      card = it->second;
      cardsById_.erase(it);
      card->setBookmark(bookmark);
    } else {
      card = new BookmarkCard(bookmark, this);
      new ViewHovering(*card, [this, card](bool inside) { cellHovered(card->bookmark(), inside); });
      card->show();
    }
    kept[bookmark->id] = card;
  }
  // Removed cards are hidden at once and deleted later by the event loop.
  for (auto& [id, card] : cardsById_) {
    card->hide();
    card->deleteLater();
  }
  cardsById_ = std::move(kept);

  const BookmarksGridLayout layout = viewModel_->layout();
  // Records the column count this screen shows in the shared switcher model.
  if (viewModel_->screen)
    Models::shared().switcherModel.shownBookmarkColumns[viewModel_->screen->id] = layout.columns;
  // Empty cells are added or deleted from the end until their number matches the layout's.
  const auto shown = static_cast<std::size_t>(layout.shownEmptyCells());
  while (emptyCells_.size() > shown) {
    delete emptyCells_.back();
    emptyCells_.pop_back();
  }
  while (emptyCells_.size() < shown) {
    emptyCells_.push_back(new EmptyBookmarkCell(this));
    emptyCells_.back()->show();
  }

  std::vector<std::string> order;
  for (const BookmarkPtr& b : list) order.push_back(b->uid);
  // The first rebuild has no placed order, so its cards take their places without animation.
  const bool reordered = !placedOrder_.empty() && order != placedOrder_;
  placedOrder_ = std::move(order);
  placeCards(reordered);
  updateCardLooks();
  resize(sizeHint());
  // The blocker covers the whole grid and lies above every card; it is shown only while the grid
  // is disabled.
  blocker_->setGeometry(rect());
  blocker_->setVisible(!enabled_);
  blocker_->raise();
  updateGeometry();
}

// A reorder moves the cards to their new places after a short pause; everything else takes its place
// at once.
void BookmarksGrid::placeCards(bool animated) {
  // Cards are placed by their index in the bookmark order.
  const BookmarksGridLayout layout = viewModel_->layout();
  const std::vector<BookmarkCard*> list = cards();
  for (std::size_t i = 0; i < list.size(); ++i) {
    BookmarkCard* card = list[i];
    const QPoint target = layout.cardFrame(static_cast<int>(i)).topLeft().toPoint();
    // A slide still running from an earlier reorder is deleted so it cannot carry the card to its
    // old target.
    if (card->findChild<QSequentialAnimationGroup*>()) delete card->findChild<QSequentialAnimationGroup*>();
    if (!animated || card->pos() == target) {
      card->move(target);
      continue;
    }
    // The slide waits kReorderDelayMs (200 ms), then moves the card over 250 ms.
    auto* group = new QSequentialAnimationGroup(card);
    group->addPause(kReorderDelayMs);
    auto* slide = new QPropertyAnimation(card, "pos", group);
    slide->setDuration(250);
    slide->setEndValue(target);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    group->addAnimation(slide);
    group->start(QAbstractAnimation::DeleteWhenStopped);
  }
  // Empty cells are never animated.
  for (std::size_t i = 0; i < emptyCells_.size(); ++i)
    emptyCells_[i]->move(layout.emptyCellFrame(static_cast<int>(i)).topLeft().toPoint());
}

void BookmarksGrid::updateCardLooks() {
  const BookmarkPtr& active = viewModel_->activeBookmark();
  // Hover looks are off during a drag or while the switcher is hidden; the dragged card is hidden
  // because the ghost shows it.
  const bool disableHover = drag_.has_value() || !viewModel_->visible();
  for (const auto& [id, card] : cardsById_) {
    const std::string& uid = card->bookmark()->uid;
    card->setActive(active && active->uid == uid);
    card->setDisableHover(disableHover);
    card->setHidden(drag_ == uid);
  }
}

void BookmarksGrid::cellHovered(const BookmarkPtr& bookmark, bool inside) {
  // Only the pointer entering a card selects it; leaving changes nothing, and nothing happens
  // while disabled or dragging.
  if (!inside || !enabled_ || drag_) return;
  Models::shared().switcherModel.setActiveBookmark(bookmark, SetBookmarkType::Hover);
}

void BookmarksGrid::cellTapped(const BookmarkPtr& bookmark) {
  if (drag_) return;
  Models::shared().switcherModel.setActiveBookmark(bookmark, SetBookmarkType::Tap);
  SwitcherCore::hidePanels(true);
}

void BookmarksGrid::mousePressEvent(QMouseEvent* event) {
  // The press is accepted even when ignored, so it does not pass on to the parent widget.
  event->accept();
  if (!enabled_ || event->button() != Qt::LeftButton) return;
  pressPoint_ = event->position();
  dragging_ = false;
}

void BookmarksGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!pressPoint_ || !enabled_) return;
  // A move of less than 2 px from the press is not yet a drag; once dragging, every move counts.
  if (!dragging_ && QLineF(*pressPoint_, event->position()).length() < kDragDistance) return;
  dragging_ = true;
  dragChanged(event->position());
}

void BookmarksGrid::mouseReleaseEvent(QMouseEvent* event) {
  // A drag ends on release even if the grid was disabled meanwhile; a tap needs press and release
  // inside the same card's cell.
  if (!pressPoint_) return;
  const QPointF press = *pressPoint_;
  pressPoint_.reset();
  if (dragging_) {
    dragEnded();
    return;
  }
  if (!enabled_) return;
  const BookmarksGridLayout layout = viewModel_->layout();
  const int pressed = layout.cardAt(press);
  if (pressed >= 0 && pressed == layout.cardAt(event->position()))
    cellTapped(viewModel_->bookmarks()[static_cast<std::size_t>(pressed)]);
}

void BookmarksGrid::dragChanged(QPointF location) {
  if (!drag_) {
    // Only a press on an icon square picks a bookmark up.
    if (const BookmarkPtr picked = viewModel_->bookmarkAtSquare(*pressPoint_)) {
      drag_ = picked->uid;
      // Kept until dragEnded resets it.
      dragWrites_ = Platform::current().defaults.deferWrites();
      updateCardLooks();
    }
  }
  location_ = location;
  if (drag_) {
    if (const auto move = viewModel_->moveFor(*drag_, location))
      BookmarkCore::moveBookmark(move->first, move->second);
  }
  updateGhost();
}

void BookmarksGrid::dragEnded() {
  drag_.reset();
  dragWrites_.reset();
  // Clearing the pixmap makes the next drag draw its own card's image.
  if (ghost_) ghost_->clear();
  updateGhost();
  updateCardLooks();
}

void BookmarksGrid::updateGhost() {
  if (!drag_) {
    if (ghost_) ghost_->hide();
    return;
  }
  // In the panel's root, where the floating card may leave the grid.
  QWidget* root = panelRoot(this);
  if (!ghost_) {
    ghost_ = new QLabel(root);
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost_->setScaledContents(true);
  }
  // The image is drawn once per drag, while the label has no pixmap.
  if (BookmarkCard* card = cardOf(*drag_); card && ghost_->pixmap().isNull()) {
    ghost_->setPixmap(BookmarkCard::dragImage(card->bookmark(), *this));
  }
  const QSizeF size = QSizeF(BookmarkCard::kWidth, BookmarkCard::kHeight) * kGhostScale;
  // The label is centred on the pointer, mapped from the grid's coordinates into the root's.
  const QPointF centre = mapTo(root, location_.toPoint());
  ghost_->setGeometry(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).toRect());
  ghost_->raise();
  ghost_->show();
}

}  // namespace hv
