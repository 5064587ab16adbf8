/*
 * Builds the card row from an ActiveAppsViewModel over the shared switcher model. Each view-model
 * change requests a deferred refresh, which reuses cards by application id, places them left to
 * right and resizes the row. The windows strip is parented to the panel's root view, not the row.
 * So the row re-places it whenever the row, or any ancestor up to that root, moves, resizes or is
 * reparented.
 */
#include "panel/ActiveApps.h"

#include <QEvent>

#include <cmath>

#include "model/Models.h"
#include "panel/ApplicationCard.h"
#include "panel/ScreenEnvironment.h"
#include "panel/ViewHovering.h"
#include "panel/WindowsPanelView.h"
#include "platform/Platform.h"
#include "uikit/Environment.h"

namespace hv {

ActiveApps::ActiveApps(QWidget* parent)
    : QWidget(parent),
      viewModel_(std::make_unique<ViewModel>(Models::shared().switcherModel, Platform::current().mainQueue)) {
  viewModel_->setScreen(environmentScreen(this));
  willChange_ = viewModel_->objectWillChange.connect([this] { refreshLater_.request(); });
  attachStrip();
  refresh();
}

ActiveApps::~ActiveApps() {
  // The strip's parent is the root view, so Qt would not delete it with the row; QPointer makes
  // this a no-op once the root has deleted it.
  delete strip_.data();
}

std::vector<ApplicationCard*> ActiveApps::cards() const {
  std::vector<ApplicationCard*> list;
  for (const QUuid& id : order_) list.push_back(cards_.at(id));
  return list;
}

bool ActiveApps::acceptsPointer() const {
  if (!isEnabled()) return false;
  // Every ancestor is checked, since the attribute set on a parent is not reflected on its
  // children.
  for (const QWidget* w = this; w; w = w->parentWidget()) {
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
  }
  return true;
}

// Without applications the row is only its side paddings: it takes no height.
QSize ActiveApps::sizeHint() const {
  const double height = viewModel_->applications().empty() ? 0 : apps::kCardSide * viewModel_->scale();
  return {static_cast<int>(std::ceil(viewModel_->appsWidth())), static_cast<int>(std::round(height))};
}

// One card per application, kept by the entry's id; every card's state and place from the mirror.
void ActiveApps::refresh() {
  const ViewModel& vm = *viewModel_;
  const double k = vm.scale();
  std::map<QUuid, ApplicationCard*> kept;
  order_.clear();
  for (const RunningApplicationPtr& app : vm.applications()) {
    // Null entries and repeated ids are skipped, so no entry gets two cards.
    if (!app || kept.contains(app->id)) continue;
    ApplicationCard* card = nullptr;
    if (auto it = cards_.find(app->id); it != cards_.end()) {
      card = it->second;
      cards_.erase(it);
    } else {
      card = new ApplicationCard(app, this);
      // The handlers ask acceptsPointer when the event arrives, so a card made while the row was
      // enabled stops reacting once an ancestor closes to the pointer.
      new ViewHovering(*card,
                       [this, app](bool inside) { viewModel_->hovered(app, inside, acceptsPointer()); });
      card->onClick = [this, app] {
        if (acceptsPointer()) viewModel_->clicked(app);
      };
      card->show();
    }
    const ViewModel::Card state = vm.card(*app);
    card->setState(state.active, state.badgeVisible, state.windowsCount, k);
    // Card n sits kRowPadding plus n scaled card sides from the left; at scale 1 the third card
    // starts at kRowPadding + 2 × kCardSide.
    const double x = apps::kRowPadding + static_cast<double>(order_.size()) * apps::kCardSide * k;
    card->move(static_cast<int>(std::round(x)), 0);
    kept[app->id] = card;
    order_.push_back(app->id);
  }
  // Whatever is left in cards_ belongs to applications no longer listed.
  for (auto& [id, card] : cards_) delete card;
  cards_ = std::move(kept);
  if (sizeHint() != size()) {
    resize(sizeHint());
    updateGeometry();
  }
  placeStrip();
}

// The strip lives in the root view: the ancestor right below the window, or the window itself when the
// row sits directly in it. It stays directly above the ancestor that holds the row (the panel card).
void ActiveApps::attachStrip() {
  std::vector<QWidget*> chain;
  for (QWidget* w = this; w; w = w->parentWidget()) chain.push_back(w);
  if (chain.size() < 2) return;
  // For row → card → root → window the chain has four widgets: host is root and holder is card.
  // With the window as direct parent, host is the window and holder is the row itself.
  QWidget* host = chain.size() == 2 ? chain[1] : chain[chain.size() - 2];
  QWidget* holder = chain.size() == 2 ? chain[0] : chain[chain.size() - 3];
  if (!strip_) {
    strip_ = new WindowsPanelView(host);
    strip_->setPointerGate([this] { return acceptsPointer(); });
  } else if (strip_->parentWidget() != host) {
    strip_->setParent(host);
  }
  strip_->setStackedAbove(holder);
  // Filters from an earlier attachment are removed first, so a reparented row stops listening to
  // its old ancestors.
  for (const QPointer<QWidget>& w : watched_) {
    if (w) w->removeEventFilter(this);
  }
  watched_.clear();
  // Only ancestors below the host are watched, because a move of any of them shifts the row inside
  // the host.
  for (QWidget* w = parentWidget(); w && w != host; w = w->parentWidget()) {
    w->installEventFilter(this);
    watched_.emplace_back(w);
  }
  placeStrip();
}

void ActiveApps::placeStrip() {
  if (!strip_ || !strip_->parentWidget()) return;
  WindowsPanelView::Row row;
  row.origin = mapTo(strip_->parentWidget(), QPoint(0, 0));
  row.size = QSizeF(size());
  row.intersects = viewModel_->intersects();
  row.scale = viewModel_->scale();
  strip_->setRow(std::move(row));
}

bool ActiveApps::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      attachStrip();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      placeStrip();
      break;
    default:
      if (event->type() == kit::environmentChangeEvent()) {
        viewModel_->setScreen(environmentScreen(this));
        update();
      }
      break;
  }
  return QWidget::event(event);
}

bool ActiveApps::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
      event->type() == QEvent::ParentChange)
    placeStrip();
  // Returning false lets the ancestor handle its own event as usual.
  return false;
}

}  // namespace hv
