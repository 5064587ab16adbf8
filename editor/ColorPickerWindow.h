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
  // Placed at (343, 5) from the editor frame's top-left corner.
  static constexpr QPoint kOffset{343, 5};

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
