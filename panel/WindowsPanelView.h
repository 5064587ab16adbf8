#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

#include "panel/AppsLayout.h"
#include "panel/DeferredUpdate.h"
#include "panel/StripTrack.h"
#include "panel/WindowsPanelViewModel.h"

class QPropertyAnimation;

namespace hv {

class CancelView;
class EffectView;
class FadeEffect;
class ToApplicationView;
class WindowCard;

// The windows of the active application in a bubble above the applications row, its tail at the
// active card. The row owns it and tells it where the row lies; it lives in the panel's root view,
// above the panel card, since it reaches far above the card's top edge.
//
// Cards are kept by window number, so a preview captured late fills its card in place. The strip is
// never wider than its screen: a row of cards that is wider scrolls inside the bubble, keeping the
// selected card in view.
class WindowsPanelView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kSidePadding = 14;
  static constexpr double kTopPadding = 14;
  static constexpr double kBottomPadding = 24;
  // The strip sits this far above the middle of the row, before its own height is counted.
  static constexpr double kLift = 320;
  static constexpr int kFadeInMs = 100;

  explicit WindowsPanelView(QWidget* parent);
  ~WindowsPanelView() override;

  WindowsPanelViewModel& viewModel() { return *viewModel_; }

  // Where the applications row lies in this view's parent, its size, its card squares and its scale.
  struct Row {
    QPointF origin;
    QSizeF size;
    std::map<QUuid, QRectF> intersects;
    double scale = 1;
  };
  void setRow(Row row);
  // The sibling (the panel card) the strip stays directly above whenever it shows.
  void setStackedAbove(QWidget* sibling);
  // Whether the row takes the pointer now (it does not while the switcher does not allow hover).
  void setPointerGate(std::function<bool()> acceptsPointer);

  // What is laid out, in order, for tests and the gallery.
  std::vector<WindowCard*> cards() const;
  ToApplicationView* leadingTile() const { return leading_; }
  QWidget* trailingTile() const;
  apps::StripPlacement placement() const { return placement_; }
  // How far the row of cards is scrolled inside the bubble (0 while it fits).
  double scroll() const { return scroll_; }
  // The bubble's outline with its tail, in this view's coordinates: all the strip draws.
  QPainterPath bubbleShape() const;

 signals:
  void bubbleShapeChanged();

 public:
  double shownOpacity() const;

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void refresh();
  void reconcileCards();
  // A card or tile of the row, with where it is drawn inside its place.
  struct Piece {
    QWidget* widget;
    strip::TrackItem item;
    QPointF inset;
    bool selected;
  };
  void layOut();
  void showTiles();
  std::vector<Piece> rowPieces() const;
  // Places the pieces in the track; returns the track's width.
  double placePieces(const std::vector<Piece>& pieces);
  void followOpacity();
  bool acceptsPointer() const;

  std::unique_ptr<WindowsPanelViewModel> viewModel_;
  Row row_;
  std::function<bool()> acceptsPointer_;
  QPointer<QWidget> above_;
  EffectView* bubble_;
  // The cards and tiles, cut at the bubble's side paddings when they scroll.
  QWidget* track_;
  ToApplicationView* leading_;
  ToApplicationView* trailingToApps_;
  CancelView* close_;
  std::map<WindowNumber, WindowCard*> cards_;
  std::vector<WindowNumber> order_;
  apps::StripPlacement placement_;
  double scroll_ = 0;
  FadeEffect* opacity_;
  QPointer<QPropertyAnimation> fade_;
  double shownTarget_ = 0;
  QPainterPath shownShape_;
  DeferredUpdate refreshLater_{*this, [this] { refresh(); }};
  Cancellables cancellables_;
};

}  // namespace hv
