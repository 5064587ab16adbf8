#include "panel/WindowsPanelView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

#include "model/Models.h"
#include "panel/AppWindowsBackground.h"
#include "panel/EffectView.h"
#include "panel/FadeEffect.h"
#include "panel/PanelColors.h"
#include "panel/ScreenEnvironment.h"
#include "panel/WindowCard.h"
#include "platform/Platform.h"
#include "uikit/Environment.h"
#include "uikit/HexColor.h"
#include "uikit/Palette.h"

namespace hv {
namespace {

constexpr double kTileMargin = 10;
constexpr double kTileStep = 124;

// The bubble: the material inside the outline, a light or dark tint over it. It hangs over the desktop
// and, with its tail, over the panel's card; where the material cannot show the desktop blurred it is as
// solid as the card, and a thin outline keeps the bubble and its tail apart from it.
class StripBubble : public EffectView {
 public:
  explicit StripBubble(QWidget* parent)
      : EffectView(kit::EffectMaterial::fullScreenUI, kit::EffectBlendingMode::withinWindow, parent) {
    setOverDesktop(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    EffectView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::ColorScheme scheme = kit::environmentColorScheme(this);
    const QPainterPath shape = shapePath();
    painter.fillPath(shape, kit::toQColor(panelcolors::panelFill(scheme)));
    if (!seesThrough()) {
      // Half of a two-pixel line, inside the outline: what lies outside it is not drawn.
      painter.setClipPath(shape);
      painter.strokePath(shape, QPen(kit::toQColor(panelcolors::bubbleOutline(scheme)), 2));
    }
  }
};

}  // namespace

WindowsPanelView::WindowsPanelView(QWidget* parent)
    : QWidget(parent),
      viewModel_(std::make_unique<WindowsPanelViewModel>(
          Models::shared().switcherModel, Platform::current().mainQueue, Platform::current().modifiers)),
      bubble_(new StripBubble(this)),
      track_(new QWidget(this)),
      leading_(new ToApplicationView(track_)),
      trailingToApps_(new ToApplicationView(track_)),
      close_(new CancelView(track_)),
      opacity_(new FadeEffect(*this, 0)) {
  for (QWidget* tile : std::initializer_list<QWidget*>{leading_, trailingToApps_, close_}) {
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->hide();
  }
  hide();
  cancellables_.push_back(viewModel_->objectWillChange.connect([this] { refreshLater_.request(); }));
  refresh();
}

WindowsPanelView::~WindowsPanelView() {
  for (auto& [number, card] : cards_) card->onHover = nullptr;
}

void WindowsPanelView::setRow(Row row) {
  row_ = std::move(row);
  layOut();
}

void WindowsPanelView::setStackedAbove(QWidget* sibling) {
  above_ = sibling;
}

void WindowsPanelView::setPointerGate(std::function<bool()> acceptsPointer) {
  acceptsPointer_ = std::move(acceptsPointer);
}

bool WindowsPanelView::acceptsPointer() const {
  return shownTarget_ > 0 && (!acceptsPointer_ || acceptsPointer_());
}

std::vector<WindowCard*> WindowsPanelView::cards() const {
  std::vector<WindowCard*> list;
  for (WindowNumber n : order_) list.push_back(cards_.at(n));
  return list;
}

QWidget* WindowsPanelView::trailingTile() const {
  if (trailingToApps_->isVisibleTo(this)) return trailingToApps_;
  if (close_->isVisibleTo(this)) return close_;
  return nullptr;
}

QPainterPath WindowsPanelView::bubbleShape() const {
  return bubble_->shapePath();
}

double WindowsPanelView::shownOpacity() const {
  return isVisible() ? opacity_->opacity() : 0;
}

void WindowsPanelView::refresh() {
  reconcileCards();
  layOut();
  followOpacity();
}

// One card per window of the active application, kept by window number; a card that goes first stops
// reporting hover, so its removal selects nothing.
void WindowsPanelView::reconcileCards() {
  const WindowsPanelViewModel& vm = *viewModel_;
  const std::vector<RunningWindow> windows = vm.activeAppWindows();
  std::map<WindowNumber, WindowCard*> kept;
  order_.clear();
  for (const RunningWindow& window : windows) {
    if (kept.contains(window.windowNumber)) continue;
    WindowCard* card = nullptr;
    if (auto it = cards_.find(window.windowNumber); it != cards_.end()) {
      card = it->second;
      cards_.erase(it);
    } else {
      card = new WindowCard(track_);
      card->onHover = [this, card] {
        if (acceptsPointer()) viewModel_->selectWindow(card->window());
      };
      card->onClick = [this, card] {
        if (acceptsPointer()) viewModel_->openWindow(card->window());
      };
      card->show();
    }
    const WindowsPanelViewModel::Card state = vm.card(window);
    card->setWindow(window, state.active, state.disabled);
    kept[window.windowNumber] = card;
    order_.push_back(window.windowNumber);
  }
  for (auto& [number, card] : cards_) {
    card->onHover = nullptr;
    card->onClick = nullptr;
    card->hide();
    card->deleteLater();
  }
  cards_ = std::move(kept);
  close_->setActive(vm.closeWindowsActive());
}

void WindowsPanelView::showTiles() {
  const WindowsPanelViewModel::Tile trailing = viewModel_->trailingTile();
  leading_->setVisible(viewModel_->leadingTile() == WindowsPanelViewModel::Tile::ToApplications);
  trailingToApps_->setVisible(trailing == WindowsPanelViewModel::Tile::ToApplications);
  close_->setVisible(trailing == WindowsPanelViewModel::Tile::Close);
}

std::vector<WindowsPanelView::Piece> WindowsPanelView::rowPieces() const {
  const QPointF tileInset(kTileMargin, kTileMargin);
  std::vector<Piece> pieces;
  if (leading_->isVisibleTo(this)) pieces.push_back({leading_, {kTileStep, true}, tileInset, false});
  for (WindowNumber n : order_) {
    WindowCard* card = cards_.at(n);
    pieces.push_back({card, {double(card->width()), false}, {}, card->isActive()});
  }
  if (trailingToApps_->isVisibleTo(this))
    pieces.push_back({trailingToApps_, {kTileStep, true}, tileInset, false});
  if (close_->isVisibleTo(this)) pieces.push_back({close_, {kTileStep, true}, {}, close_->isActive()});
  return pieces;
}

// Never wider than the screen the strip is shown on: a longer row is scrolled to show the selection.
double WindowsPanelView::placePieces(const std::vector<Piece>& pieces) {
  std::vector<strip::TrackItem> items;
  std::optional<std::size_t> selected;
  double rowWidth = 0;
  for (const Piece& piece : pieces) {
    if (piece.selected) selected = items.size();
    items.push_back(piece.item);
    rowWidth += piece.item.width;
  }
  const double viewWidth =
      parentWidget() ? std::clamp(parentWidget()->width() - 2 * kSidePadding, 0.0, rowWidth) : rowWidth;
  scroll_ = strip::scrollToShow(items, selected, scroll_, viewWidth);
  double x = -scroll_;
  for (const Piece& piece : pieces) {
    piece.widget->move((QPointF(x, kTopPadding) + piece.inset).toPoint());
    x += piece.item.width;
  }
  return viewWidth;
}

void WindowsPanelView::layOut() {
  const WindowsPanelViewModel& vm = *viewModel_;
  showTiles();
  const std::vector<Piece> pieces = rowPieces();
  const double viewWidth = placePieces(pieces);
  const double width = viewWidth + 2 * kSidePadding;
  const double height = kTopPadding + (pieces.empty() ? 0 : WindowCard::kHeight) + kBottomPadding;
  viewModel_->windowsWidth = width;
  placement_ = vm.placement(row_.intersects, row_.size.width());
  if (parentWidget())
    placement_ = apps::keepOnScreen(placement_, row_.origin.x(), width, parentWidget()->width());

  AppWindowsBackground background;
  background.alignment = placement_.alignment;
  background.scale = vm.bubbleScale(environmentScreen(this));
  background.itemIndex = vm.activeAppIndex();
  background.apexX = placement_.apexX;
  bubble_->setShape([background](const QRectF& rect) { return background.path(rect); });

  const double top = row_.origin.y() + row_.size.height() / 2 - (height + kLift) / 2;
  setGeometry(QRectF(row_.origin.x() + placement_.offset, top, width, height).toRect());
  bubble_->setGeometry(rect());
  bubble_->lower();
  track_->setGeometry(QRectF(kSidePadding, 0, viewWidth, height).toRect());
  if (QPainterPath shape = bubbleShape(); shape != shownShape_) {
    shownShape_ = std::move(shape);
    emit bubbleShapeChanged();
  }
}

// Hidden at once; shown with a short linear fade. While hidden the strip takes no pointer at all, and
// cards stop reporting before it hides, so hiding selects nothing.
void WindowsPanelView::followOpacity() {
  const double target = viewModel_->windowsOpacity();
  if (target == shownTarget_) return;
  shownTarget_ = target;
  if (fade_) fade_->stop();
  if (target <= 0) {
    opacity_->setOpacity(0);
    hide();
    return;
  }
  show();
  if (above_ && above_->parentWidget() == parentWidget()) {
    // Directly above the panel card, below whatever the root puts over the card.
    stackUnder(above_);
    above_->stackUnder(this);
  }
  // Where nothing can be seen through the window, a fade would start from its undrawn black.
  if (!bubble_->isTranslucent()) {
    opacity_->setOpacity(1);
    return;
  }
  fade_ = new QPropertyAnimation(opacity_, "opacity", this);
  fade_->setDuration(kFadeInMs);
  fade_->setEasingCurve(QEasingCurve::Linear);
  fade_->setStartValue(opacity_->opacity());
  fade_->setEndValue(1.0);
  fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

bool WindowsPanelView::event(QEvent* event) {
  if (event->type() == kit::environmentChangeEvent()) layOut();
  return QWidget::event(event);
}

void WindowsPanelView::mousePressEvent(QMouseEvent* event) {
  // The bubble keeps its clicks: one between the cards does not close the switcher.
  event->accept();
}

}  // namespace hv
