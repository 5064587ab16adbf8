#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <optional>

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
    static constexpr int kMinimum = 6;

    explicit ViewModel(std::optional<Screen> screen);
    // Editing ends with the editor: nothing it wrote for its screen outlives it.
    ~ViewModel();
    ViewModel(const ViewModel&) = delete;
    ViewModel& operator=(const ViewModel&) = delete;

    // Int((width - 240) / 100), 12 without a screen.
    static int maxQuantity(const std::optional<Screen>& screen);
    // The slider's bounds: from 6 to the screen's maximum, never inverted on a narrow screen.
    int minimum() const { return kMinimum; }
    int maximum() const;
    // The stored count of the screen's display, else the width's default; 12 without a display number.
    int initialQuantity() const;
    int range() const { return range_; }

    // Each time the editor comes on screen: the slider starts from the initial count (inside its
    // bounds), which the grid of the screen shows at once.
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
    int range_ = kMinimum;
  };

  static constexpr int kRowWidth = 506;
  static constexpr int kRowHeight = 48;

  explicit BookmarksCountSettings(QWidget* parent = nullptr);

  ViewModel& viewModel() { return viewModel_; }
  QSlider* slider() const { return slider_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  QAbstractButton* saveButton() const { return save_; }
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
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
