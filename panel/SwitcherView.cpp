#include "panel/SwitcherView.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "model/Models.h"
#include "panel/BookmarksCountSettings.h"
#include "panel/InfoPopover.h"
#include "panel/PanelShadow.h"
#include "panel/ScreenEnvironment.h"
#include "panel/SwitcherPanelView.h"
#include "panel/WindowsPanelView.h"
#include "switcher/SwitcherCore.h"
#include "uikit/Environment.h"
#include "uikit/HexColor.h"

namespace hv {
namespace {

// The dimmed screen behind the column editor. It takes every click that misses the editor, and does
// nothing with it.
class DimLayer : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), kit::toQColor(kit::withOpacity(kit::hexColor("#444444"), 0.36)));
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

SwitcherView::ViewModel::ViewModel()
    : visible(*this, Models::shared().switcherModel.visible()),
      mode(*this, Models::shared().switcherModel.mode()) {
  SwitcherModel& model = Models::shared().switcherModel;
  cancellables.push_back(model.visible.sink([this](bool value) { visible = value; }));
  cancellables.push_back(model.mode.sink([this](SwitcherMode value) { mode = value; }));
}

SwitcherView::SwitcherView(QWidget* parent)
    : QWidget(parent),
      panel_(new SwitcherPanelView(this)),
      dim_(new DimLayer(this)),
      updateLater_(*this, [this] { updateState(); }) {
  dim_->hide();
  connect(panel_, &SwitcherPanelView::sizeChanged, this, [this] { layoutChildren(); });
  willChange_ = viewModel_.objectWillChange.connect([this] { updateLater_.request(); });
  updateState();
}

void SwitcherView::setCompositing(bool compositing) {
  if (compositing_ == compositing) return;
  compositing_ = compositing;
  updateState();
}

void SwitcherView::backgroundClicked() {
  if (!viewModel_.visible() || viewModel_.mode() != SwitcherMode::Default) return;
  SwitcherCore::hidePanels(false);
}

QRegion SwitcherView::drawnRegion() const {
  QRegion region;
  if (compositing_ && panel_->isVisibleTo(this)) region += PanelShadow::bounds(panel_->geometry());
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || !widget->isVisibleTo(this)) continue;
    // The card, the windows' bubble and the editor's pieces are rounded; whatever lies around them
    // inside their rectangles is left undrawn.
    if (widget == panel_) {
      region += regionOf(panel_->cardShape(), widget->pos());
    } else if (auto* strip = qobject_cast<WindowsPanelView*>(widget)) {
      region += regionOf(strip->bubbleShape(), widget->pos());
    } else if (widget == editor_) {
      region += regionOf(editor_->drawnShape(), widget->pos());
    } else if (auto* popover = qobject_cast<InfoPopover*>(widget)) {
      region += regionOf(popover->drawnShape(), widget->pos());
    } else {
      region += widget->geometry();
    }
  }
  return region;
}

QRegion SwitcherView::materialRegion() const {
  QRegion region;
  if (panel_->isVisibleTo(this)) region += regionOf(panel_->cardShape(), panel_->pos());
  for (QObject* child : children()) {
    auto* strip = qobject_cast<WindowsPanelView*>(child);
    if (strip && strip->isVisibleTo(this)) region += regionOf(strip->bubbleShape(), strip->pos());
  }
  if (editor_ && editor_->isVisibleTo(this)) region += regionOf(editor_->materialShape(), editor_->pos());
  return region;
}

// Every layer that moves asks again; the outlines themselves change far less often.
QRegion SwitcherView::regionOf(const QPainterPath& path, QPoint at) const {
  auto found =
      std::find_if(outlines_.begin(), outlines_.end(), [&](const auto& kept) { return kept.first == path; });
  if (found == outlines_.end()) {
    if (outlines_.size() == kKeptOutlines) outlines_.pop_back();
    found = outlines_.insert(outlines_.begin(), {path, QRegion(path.toFillPolygon().toPolygon())});
  }
  return found->second.translated(at);
}

bool SwitcherView::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    // Every layer that comes, goes or moves changes what the window draws.
    if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
      widget->installEventFilter(this);
  }
  if (event->type() == QEvent::ChildPolished) {
    // The bubble's tail moves to another card without the strip moving (known once it is built).
    if (auto* strip = qobject_cast<WindowsPanelView*>(static_cast<QChildEvent*>(event)->child()))
      connect(strip, &WindowsPanelView::bubbleShapeChanged, this, &SwitcherView::drawnRegionChanged,
              Qt::UniqueConnection);
  }
  if (event->type() == kit::environmentChangeEvent()) layoutChildren();
  return QWidget::event(event);
}

bool SwitcherView::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      emit drawnRegionChanged();
      break;
    default:
      break;
  }
  return false;
}

void SwitcherView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  backgroundClicked();
}

void SwitcherView::resizeEvent(QResizeEvent*) {
  layoutChildren();
}

void SwitcherView::paintEvent(QPaintEvent*) {
  if (!compositing_) return;
  QPainter painter(this);
  const QRect covered = panel_->isVisible() ? panel_->coveredArea().translated(panel_->pos()) : QRect();
  PanelShadow::draw(painter, panel_->geometry(), covered);
}

void SwitcherView::updateState() {
  const bool editing = viewModel_.mode() == SwitcherMode::EditHorizontalQuantity;
  // Hidden, the root takes no pointer at all: a click during the fade-out does nothing.
  setAttribute(Qt::WA_TransparentForMouseEvents, !viewModel_.visible());
  // While editing, the panel is out of reach: behind the dim layer, or without one (nothing to see
  // through) simply closed to the pointer.
  panel_->setAttribute(Qt::WA_TransparentForMouseEvents, editing);
  dim_->setVisible(editing && compositing_);
  if (editing && !editor_) {
    editor_ = new BookmarksCountSettings(this, panel_->maxBookmarkRows());
    editor_->show();
  }
  if (!editing && editor_) {
    editor_->hide();
    editor_->deleteLater();
  }
  layoutChildren();
  update();
}

SwitcherView::EditingPlacement SwitcherView::placeForEditing(int height, int panelTop, int contentBottom,
                                                             int editorHeight) {
  const int editorTop = height - kEditorBottom - editorHeight;
  const int clear = editorTop - kEditorGap - contentBottom;
  if (panelTop <= clear) return {panelTop, editorTop};
  if (clear >= 0) return {clear, editorTop};
  const int underRows = contentBottom + kEditorGap;
  if (underRows + editorHeight <= height) return {0, underRows};
  return {0, 0};
}

void SwitcherView::layoutChildren() {
  const auto screen = environmentScreen(this);
  const qreal screenHeight = screen ? screen->frame.height() : height();
  panel_->fitToScreenHeight(screenHeight);
  const QSize panel = panel_->sizeHint();
  // Centred; lower where the windows' bubble above the applications would leave the screen, and higher
  // where the panel would run past the bottom.
  const int centred = (height() - panel.height()) / 2;
  int top = std::max(0, std::min(std::max(centred, panel_->reachAbove()), height() - panel.height()));
  if (editor_) {
    const QSize editor = editor_->sizeHint();
    const EditingPlacement place = placeForEditing(height(), top, panel_->contentBottom(), editor.height());
    top = place.panelTop;
    editor_->setGeometry((width() - editor.width()) / 2, place.editorTop, editor.width(), editor.height());
    editor_->raise();
  }
  panel_->setGeometry((width() - panel.width()) / 2, top, panel.width(), panel.height());
  dim_->setGeometry(rect());
  emit drawnRegionChanged();
  update();
}

}  // namespace hv
