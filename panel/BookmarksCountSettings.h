#pragma once

#include <QAbstractButton>
#include <QPainterPath>
#include <QWidget>

#include <optional>

#include "panel/BookmarksGridLayout.h"
#include "platform/Screens.h"

class QSlider;

namespace hv {

class SwitcherModel;

// The small panel in which the user picks how many bookmark columns the grid of one screen shows: a
// slider between "Cancel" and "Save". The grid of the screen follows the slider at once; "Save" stores
// the count for the screen's display; both end editing on every screen and close the switcher.
class BookmarksCountSettings : public QWidget {
 public:
  // What the editor reads and writes of the switcher model, for one screen.
  class ViewModel {
   public:
    // `maxRows`: how many grid rows the panel has room for on the screen (0 for no limit).
    explicit ViewModel(std::optional<Screen> screen, int maxRows = 0);
    // Editing ends with the editor: nothing it wrote for its screen outlives it.
    ~ViewModel();
    ViewModel(const ViewModel&) = delete;
    ViewModel& operator=(const ViewModel&) = delete;

    // The slider offers only the counts the screen can show the bookmarks in (the grid's ColumnRange);
    // 6 to 12 without a screen.
    int minimum() const { return bounds_.minimum; }
    int maximum() const { return bounds_.maximum; }
    // The count the screen's grid shows now, so that opening the editor changes nothing; 12 without a
    // screen.
    int initialQuantity() const;
    int range() const { return range_; }

    // Each time the editor comes on screen: the slider starts from the initial count, which the grid of
    // the screen keeps showing.
    void appear();
    void setRange(int range);
    void setKnobHeld(bool held);
    // A count can be stored only for a screen with a display number.
    bool canSave() const;
    void save();
    // Back to switching, and the switcher closes without activating anything.
    void close();

   private:
    void forgetEditing();

    std::optional<Screen> screen_;
    SwitcherModel& model_;
    ColumnRange bounds_;
    int range_;
  };

  static constexpr int kRowWidth = 506;
  static constexpr int kRowHeight = 48;

  explicit BookmarksCountSettings(QWidget* parent = nullptr, int maxRows = 0);

  ViewModel& viewModel() { return viewModel_; }
  QSlider* slider() const { return slider_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  QAbstractButton* saveButton() const { return save_; }
  QSize sizeHint() const override;
  // What the editor draws, in its own coordinates: the title's plate and the row. The title lies on a
  // plate of the dimming colour: on the window's undrawn black without a compositor, and over the dimmed
  // desktop with one, where a light window behind would leave the light title unread.
  QPainterPath drawnShape() const;
  // The row's rounded outline, where its material lies.
  QPainterPath materialShape() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPainterPath titlePlate() const;

  ViewModel viewModel_;
  QWidget* row_;
  QSlider* slider_;
  QAbstractButton* cancel_;
  QAbstractButton* save_;
};

// A flat button of the column editor: its text on a hover fill while the pointer is over it and a
// pressed fill while it is held down, in the colours of the scheme; the whole rectangle takes clicks.
class PannelButton : public QAbstractButton {
 public:
  PannelButton(const QString& text, QWidget* parent = nullptr);
  bool hovered() const { return hovered_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace hv
