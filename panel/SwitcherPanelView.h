#pragma once

#include <QPainterPath>
#include <QWidget>

#include "model/SwitcherModel.h"
#include "panel/DeferredUpdate.h"

namespace hv {

class ActiveApps;
class BookmarksGrid;
class EffectView;
class IconButton;
class LargeAddBookmarkView;

// The panel in the middle of each screen: the running applications on top, then the bookmark grid (or,
// without bookmarks, the large add tile), on a rounded translucent card with the settings button in its
// bottom-left corner and the add button in its bottom-right one. Its size follows its rows; a click
// anywhere on it stays on it.
class SwitcherPanelView : public QWidget {
  Q_OBJECT

 public:
  class ViewModel : public ObservableObject {
   public:
    ViewModel();

    // The switcher does not accept the pointer yet: the applications row and the grid ignore it.
    Published<bool> disabled;
    Published<int> bookmarksCount;
    Published<bool> hoverSettings;
    Published<bool> hoverSmallAdd;
    Cancellables cancellables;
  };

  static constexpr int kCornerRadius = 26;
  static constexpr int kRowTop = 27;
  static constexpr int kGridTop = 14;
  static constexpr int kGridSides = 59;
  static constexpr int kGridBottom = 26;
  static constexpr int kTileTop = 43;
  static constexpr int kTileBottom = 65;
  static constexpr int kShortcutsHeight = 1;
  static constexpr int kBarInset = 20;
  static constexpr int kBarIcon = 16;

  explicit SwitcherPanelView(QWidget* parent = nullptr);

  ViewModel& viewModel() { return viewModel_; }
  ActiveApps* applicationsRow() const { return apps_; }
  BookmarksGrid* grid() const { return grid_; }
  LargeAddBookmarkView* addTile() const { return tile_; }
  IconButton* settingsButton() const { return settings_; }
  IconButton* addButton() const { return add_; }
  // How far the windows above the applications row may reach above the panel's top edge.
  int reachAbove() const;
  // Rows of bookmarks that fit a screen of this height with the rest of the panel and the windows.
  void fitToScreenHeight(qreal height);
  // The grid rows that fit the screen (0 for no limit, and without a grid).
  int maxBookmarkRows() const;
  // The bottom edge of the grid or the add tile, in the view's coordinates.
  int contentBottom() const;
  // The card's outline in the view's coordinates.
  QPainterPath cardShape() const;
  // The middle of the card, clear of its rounded corners, where its material replaces whatever lies
  // beneath (the view's coordinates).
  QRect coveredArea() const;

  QSize sizeHint() const override;

 signals:
  // The panel took a new size.
  void sizeChanged();

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void updateContent();
  void updateBottomBar();
  void layoutChildren();

  ViewModel viewModel_;
  // The card's material and fill.
  EffectView* effect_;
  ActiveApps* apps_;
  BookmarksGrid* grid_ = nullptr;
  LargeAddBookmarkView* tile_ = nullptr;
  IconButton* settings_;
  IconButton* add_;
  qreal screenHeight_ = 0;
  DeferredUpdate updateLater_;
  Subscription willChange_;
};

}  // namespace hv
