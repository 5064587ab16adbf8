#pragma once

#include <QWidget>

#include "model/AddBookmarkStateModel.h"

namespace hv {

class ApplicationStateModel;
class CustomColorPicker;

// The colour picker's window: 240 x 337 inside the window manager's frame, transient for the editor
// window (kept above it; the editor moves it along). It records itself in the model while open; closing
// it by its close box, "Cancel" or with the editor reverts the working colour, "Done" commits first.
class ColorPickerWindow : public QWidget, public ColorWindow {
 public:
  // The space between the editor's frame and the picker's.
  static constexpr int kGap = 8;

  // Where the picker's frame goes: beside the editor's frame, top edges level, on the right when the
  // screen has room there, else on the left; when neither side has room, against the screen's edge on
  // the roomier side. Never over the editor's title bar while there is room, whichever side the window
  // manager puts its buttons on.
  static QPoint besideEditor(const QRect& editorFrame, const QSize& pickerFrame, const QRect& screen);

  ColorPickerWindow(AddBookmarkStateModel& model, ApplicationStateModel& application, QWidget* editorWindow);
  ~ColorPickerWindow() override;

  void closeWindow() override { close(); }
  CustomColorPicker& picker() { return *picker_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void forget();

  AddBookmarkStateModel& model_;
  ApplicationStateModel& application_;
  CustomColorPicker* picker_;
};

}  // namespace hv
