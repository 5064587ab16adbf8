#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <utility>
#include <vector>

#include "model/SwitcherModel.h"
#include "panel/BookmarksCountSettings.h"
#include "panel/DeferredUpdate.h"

namespace hv {

class SwitcherPanelView;

// The root of one screen's panel window. It covers the screen and centres the panel on it (lower where
// the windows above the applications would leave the screen), takes a click anywhere outside the panel
// as closing the switcher without activating anything, and, while the column counts are edited, dims
// the screen and shows the column editor near the bottom. It takes the pointer only while the switcher
// is shown.
//
// Without a compositor nothing can be seen through the window: then it draws no dim layer, and its
// window is shaped to what it draws (drawnRegion). Its layout is the screen's whatever part of it the
// window shows.
class SwitcherView : public QWidget {
  Q_OBJECT

 public:
  class ViewModel : public ObservableObject {
   public:
    ViewModel();
    Published<bool> visible;
    Published<SwitcherMode> mode;
    Cancellables cancellables;
  };

  static constexpr int kEditorBottom = 106;
  // The least room between the grid's last row and the column editor.
  static constexpr int kEditorGap = 8;

  struct EditingPlacement {
    int panelTop;
    int editorTop;
    friend bool operator==(const EditingPlacement&, const EditingPlacement&) = default;
  };
  // Where the panel and the column editor go on a root `height` high, so that the editor never covers
  // the grid's last row (`contentBottom`, in the panel): the editor 106 above the bottom and the panel
  // where it is, or lifted just enough; a panel too tall to lift clear goes to the top with the editor
  // under its rows, or, with no room there either, over its applications row.
  static EditingPlacement placeForEditing(int height, int panelTop, int contentBottom, int editorHeight);

  explicit SwitcherView(QWidget* parent = nullptr);

  ViewModel& viewModel() { return viewModel_; }
  SwitcherPanelView* panel() const { return panel_; }
  QWidget* dimLayer() const { return dim_; }
  BookmarksCountSettings* editor() const { return editor_; }

  void setCompositing(bool compositing);
  bool compositing() const { return compositing_; }
  // What the view draws, in its own coordinates: the panel's card (with its shadow, where a compositor
  // shows it) and every other layer not hidden. Also while the window is hidden: the window is fitted to
  // it before it shows.
  QRegion drawnRegion() const;
  // Where its materials lie over the desktop, in its own coordinates: the card, the windows' bubble and
  // the column editor's row; what a compositor is asked to blur.
  QRegion materialRegion() const;

  // A click that no view in front took: closes the switcher while it is shown and not being edited.
  void backgroundClicked();

 signals:
  // drawnRegion() changed.
  void drawnRegionChanged();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateState();
  void layoutChildren();
  // The region an outline covers, moved to `at`.
  QRegion regionOf(const QPainterPath& path, QPoint at) const;

  ViewModel viewModel_;
  SwitcherPanelView* panel_;
  QWidget* dim_;
  QPointer<BookmarksCountSettings> editor_;
  bool compositing_ = true;
  DeferredUpdate updateLater_;
  Subscription willChange_;
  // The regions of the outlines asked for last (the card, the bubble, the editor's pieces, a window's
  // explanation).
  static constexpr std::size_t kKeptOutlines = 5;
  mutable std::vector<std::pair<QPainterPath, QRegion>> outlines_;
};

}  // namespace hv
