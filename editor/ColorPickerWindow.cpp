/*
 * A dialog owned by the editor window that hosts CustomColorPicker. It registers itself as the
 * model's colorWindow when created and clears that registration on close and on destruction.
 * besideEditor computes where the frame goes.
 */
#include "editor/ColorPickerWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

#include "editor/CustomColorPicker.h"
#include "editor/EditorLook.h"
#include "model/ApplicationStateModel.h"

namespace hv {

ColorPickerWindow::ColorPickerWindow(AddBookmarkStateModel& model, ApplicationStateModel& application,
                                     QWidget* editorWindow)
    : QWidget(editorWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model),
      application_(application),
      picker_(new CustomColorPicker(model, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Colour"));
  editorlook::fillBackground(*this, "#F6F6F6");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picker_);
  setFixedSize(240, 337);
  model_.colorWindow = this;
}

QPoint ColorPickerWindow::besideEditor(const QRect& editorFrame, const QSize& pickerFrame,
                                       const QRect& screen) {
  // QRect's right() is left + width - 1, hence the + 1 when placing on the right. Worked: with a
  // screen right of 1919, an editor right of 1500 and a gap of 8, there are 411 pixels of room.
  const int roomRight = screen.right() - editorFrame.right() - kGap;
  const int roomLeft = editorFrame.left() - screen.left() - kGap;
  int x = 0;
  if (roomRight >= pickerFrame.width()) {
    x = editorFrame.right() + 1 + kGap;
  } else if (roomLeft >= pickerFrame.width()) {
    x = editorFrame.left() - kGap - pickerFrame.width();
  } else {
    x = roomRight >= roomLeft ? screen.right() + 1 - pickerFrame.width() : screen.left();
  }
  // When the picker is taller than the screen, the max pins it to the screen's top.
  const int lowest = std::max(screen.top(), screen.bottom() + 1 - pickerFrame.height());
  return {x, std::clamp(editorFrame.top(), screen.top(), lowest)};
}

ColorPickerWindow::~ColorPickerWindow() {
  // Covers deletion without a close event, so the model never keeps a pointer to a destroyed
  // window.
  forget();
}

void ColorPickerWindow::closeEvent(QCloseEvent* event) {
  // The working colour goes back to the committed colour only while the editor is still recorded.
  // The editor closes the picker before clearing that record, so the revert also happens then.
  if (application_.addBookmarkWindow()) model_.bookmarTempColor = model_.bookmarkColor();
  forget();
  std::cout << "color window will close" << std::endl;
  event->accept();
}

void ColorPickerWindow::forget() {
  // The identity check keeps another picker's registration intact.
  if (model_.colorWindow() == this) model_.colorWindow = nullptr;
}

}  // namespace hv
