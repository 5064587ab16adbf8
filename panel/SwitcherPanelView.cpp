#include "panel/SwitcherPanelView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/Models.h"
#include "panel/ActiveApps.h"
#include "panel/BookmarksGrid.h"
#include "panel/EffectView.h"
#include "panel/IconButton.h"
#include "panel/LargeAddBookmarkView.h"
#include "panel/PanelColors.h"
#include "panel/PanelShortcuts.h"
#include "panel/WindowCard.h"
#include "panel/WindowsPanelView.h"
#include "uikit/HexColor.h"
#include "uikit/Layers.h"
#include "uikit/Shapes.h"

namespace hv {
namespace {

constexpr double kIdle = 0.7;
// The windows strip hangs centred on the applications row, lifted: its whole height and lift.
constexpr double kStripExtent = WindowsPanelView::kTopPadding + WindowCard::kHeight +
                                WindowsPanelView::kBottomPadding + WindowsPanelView::kLift;

// The side of the squares at the card's corners that hold the rounding of a corner reaching `reach`.
int cornerSide(qreal reach) {
  return static_cast<int>(std::ceil(reach)) + 1;
}

// The card: the material behind the window and the fill laid on it, in the card's outline. Inside the
// rounded corners the two are one colour, written once; the corners are drawn as the two fills. Without
// a compositor nothing lies under the card, and the corners come from kept layers.
class CardBackground : public EffectView {
 public:
  explicit CardBackground(SwitcherPanelView& panel)
      : EffectView(kit::EffectMaterial::fullScreenUI, kit::EffectBlendingMode::behindWindow, &panel) {
    setShape([&panel](const QRectF&) { return panel.cardShape(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor material = kit::toQColor(materialTint());
    const QColor fill = kit::toQColor(panelcolors::panelFill(kit::environmentColorScheme(this)));
    const QPainterPath shape = shapePath();
    const auto bothFills = [&](QPainter& p) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillPath(shape, material);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.fillPath(shape, fill);
    };
    QPainter painter(this);
    const qreal reach = kit::continuousCornerReach(QRectF(rect()), SwitcherPanelView::kCornerRadius);
    const int corner = cornerSide(reach);
    const std::optional<QColor> flat = kit::flattenedFill(fill, material);
    if (!flat || 2 * corner > width() || 2 * corner > height()) {
      bothFills(painter);
      return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(corner, 0, width() - 2 * corner, corner), *flat);
    painter.fillRect(QRect(0, corner, width(), height() - 2 * corner), *flat);
    painter.fillRect(QRect(corner, height() - corner, width() - 2 * corner, corner), *flat);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect corners[] = {
        {0, 0, corner, corner},
        {width() - corner, 0, corner, corner},
        {width() - corner, height() - corner, corner, corner},
        {0, height() - corner, corner, corner},
    };
    if (isTranslucent()) {
      // Over the panel's shadow: the two fills, in the corners only.
      QRegion rim;
      for (const QRect& box : corners) rim += box;
      painter.setClipRegion(rim);
      bothFills(painter);
      return;
    }
    const QString colours = QStringLiteral("%1:%2:%3")
                                .arg(QString::number(reach, 'g', 17))
                                .arg(static_cast<quint64>(material.rgba64()), 0, 16)
                                .arg(static_cast<quint64>(fill.rgba64()), 0, 16);
    for (int i = 0; i < 4; ++i)
      kit::paintLayer(painter, QStringLiteral("card-corner:%1:%2").arg(i).arg(colours), corners[i],
                      bothFills);
  }
};

}  // namespace

SwitcherPanelView::ViewModel::ViewModel()
    : disabled(*this, !Models::shared().switcherModel.canHover()),
      bookmarksCount(*this, static_cast<int>(Models::shared().switcherModel.bookmarks().size())),
      hoverSettings(*this, false),
      hoverSmallAdd(*this, false) {
  SwitcherModel& model = Models::shared().switcherModel;
  cancellables.push_back(model.canHover.sink([this](bool canHover) { disabled = !canHover; }));
  cancellables.push_back(model.bookmarks.sink(
      [this](const std::vector<BookmarkPtr>& list) { bookmarksCount = static_cast<int>(list.size()); }));
}

SwitcherPanelView::SwitcherPanelView(QWidget* parent)
    : QWidget(parent),
      effect_(new CardBackground(*this)),
      apps_(new ActiveApps(this)),
      settings_(new IconButton(
          QSize(kBarIcon, kBarIcon), QStringLiteral("panel/settings-icon@switcher"), {},
          [] { Models::shared().switcherModel.mode = SwitcherMode::EditHorizontalQuantity; }, this)),
      add_(new IconButton(
          QSize(kBarIcon, kBarIcon), QStringLiteral("panel/add-small@swithcer"), {},
          [] { PanelShortcuts::addBookmark(); }, this)),
      updateLater_(*this, [this] { updateContent(); }) {
  settings_->setTinted(true);
  add_->setTinted(true);
  settings_->onHover = [this](bool inside) { viewModel_.hoverSettings = inside; };
  add_->onHover = [this](bool inside) { viewModel_.hoverSmallAdd = inside; };
  willChange_ = viewModel_.objectWillChange.connect([this] { updateLater_.request(); });
  updateContent();
}

QPainterPath SwitcherPanelView::cardShape() const {
  return kit::continuousRoundedRect(QRectF(rect()), kCornerRadius);
}

QRect SwitcherPanelView::coveredArea() const {
  const int corner = cornerSide(kit::continuousCornerReach(QRectF(rect()), kCornerRadius));
  return rect().adjusted(corner, corner, -corner, -corner);
}

int SwitcherPanelView::reachAbove() const {
  // Smaller cards (many applications) put the windows' bubble higher above the row.
  const double aboveRow = kStripExtent / 2 - apps_->sizeHint().height() / 2.0;
  return static_cast<int>(std::ceil(aboveRow)) - kRowTop;
}

void SwitcherPanelView::fitToScreenHeight(qreal height) {
  screenHeight_ = height;
  if (!grid_) return;
  const int fixed =
      reachAbove() + kRowTop + apps_->sizeHint().height() + kGridTop + kGridBottom + kShortcutsHeight;
  const int rows = static_cast<int>(std::floor((height - fixed) / BookmarksGridLayout::kRowHeight));
  grid_->setMaxRows(height > 0 ? std::max(1, rows) : 0);
  layoutChildren();
}

int SwitcherPanelView::maxBookmarkRows() const {
  return grid_ ? grid_->viewModel().maxRows : 0;
}

int SwitcherPanelView::contentBottom() const {
  const int below = kRowTop + apps_->sizeHint().height();
  if (grid_) return below + kGridTop + grid_->sizeHint().height();
  return below + kTileTop + tile_->sizeHint().height();
}

QSize SwitcherPanelView::sizeHint() const {
  const QSize row = apps_->sizeHint();
  int width = row.width();
  int height = kRowTop + row.height() + kShortcutsHeight;
  if (grid_) {
    const QSize grid = grid_->sizeHint();
    width = std::max(width, grid.width() + 2 * kGridSides);
    height += kGridTop + grid.height() + kGridBottom;
  } else {
    // The tile's text keeps clear of the card's edges when the row is short (few or no applications).
    const QSize tile = tile_->sizeHint();
    width = std::max(width, tile.width() + 2 * kBarInset);
    height += kTileTop + tile.height() + kTileBottom;
  }
  return {width, height};
}

bool SwitcherPanelView::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) layoutChildren();
  return QWidget::event(event);
}

void SwitcherPanelView::mousePressEvent(QMouseEvent* event) {
  // The card takes every click that lands on it, so none reaches the screen behind it.
  event->accept();
}

// The grid and the add tile take turns as the list becomes empty or stops being empty; a grid built
// anew starts with a new view model.
void SwitcherPanelView::updateContent() {
  const bool empty = viewModel_.bookmarksCount() == 0;
  if (empty && grid_) {
    delete grid_;
    grid_ = nullptr;
  }
  if (!empty && tile_) {
    delete tile_;
    tile_ = nullptr;
  }
  if (empty && !tile_) {
    tile_ = new LargeAddBookmarkView(this);
    tile_->show();
  }
  if (!empty && !grid_) {
    grid_ = new BookmarksGrid(this);
    grid_->show();
    if (screenHeight_ > 0) fitToScreenHeight(screenHeight_);
  }
  // Until the switcher accepts the pointer, the row and the grid ignore it; the bar and the tile not.
  apps_->setAttribute(Qt::WA_TransparentForMouseEvents, viewModel_.disabled());
  if (grid_) grid_->setGridEnabled(!viewModel_.disabled());
  updateBottomBar();
  layoutChildren();
}

void SwitcherPanelView::updateBottomBar() {
  settings_->setOpacity(viewModel_.hoverSettings() ? 1.0 : kIdle);
  const bool full = viewModel_.bookmarksCount() >= Models::shared().addBookmarkStateModel.limit;
  add_->setEnabled(!full);
  add_->setOpacity(!full && viewModel_.hoverSmallAdd() ? 1.0 : kIdle);
  add_->setToolTip(full ? QCoreApplication::translate("Panel", "You have reached the limit.") : QString());
}

void SwitcherPanelView::layoutChildren() {
  const QSize size = sizeHint();
  const bool resized = size != this->size();
  resize(size);
  effect_->setGeometry(rect());
  effect_->lower();
  const QSize row = apps_->sizeHint();
  apps_->setGeometry((size.width() - row.width()) / 2, kRowTop, row.width(), row.height());
  const int below = kRowTop + row.height();
  if (grid_) {
    const QSize grid = grid_->sizeHint();
    grid_->setGeometry((size.width() - grid.width()) / 2, below + kGridTop, grid.width(), grid.height());
  }
  if (tile_) {
    const QSize tile = tile_->sizeHint();
    tile_->setGeometry((size.width() - tile.width()) / 2, below + kTileTop, tile.width(), tile.height());
  }
  const int barTop = size.height() - kBarInset - kBarIcon;
  settings_->move(kBarInset, barTop);
  add_->move(size.width() - kBarInset - kBarIcon, barTop);
  settings_->raise();
  add_->raise();
  if (resized) emit sizeChanged();
}

}  // namespace hv
