#pragma once

#include <QWidget>

#include <memory>

namespace hv {

class AddBookmarkStateModel;
class AddBookmarkView;
class ApplicationStateModel;
class FileChooser;

// Whether Escape closes the editor: always without a target; while creating with a target, never; while
// editing, only when the form's bookmark has the content the edit began with (a colour picked but not
// committed is no change).
bool shouldCloseOnEscape(const AddBookmarkStateModel& model);

// The bookmark editor's window: 534 x 440 inside the window manager's frame, titled "Bookmark editor",
// in the taskbar while open. It records itself in the application state while it exists, closes on
// Escape when nothing would be lost, and on closing also closes (reverting) the colour picker and clears
// the target. Once the window manager has mapped it, it asks to be made the active window.
class AddBookmarkWindow : public QWidget {
 public:
  AddBookmarkWindow(AddBookmarkStateModel& model, ApplicationStateModel& application);
  ~AddBookmarkWindow() override;

  AddBookmarkView& view() { return *view_; }
  // Brings the open window forward again (a second request).
  void bringForward();
  void openColorPicker();

 protected:
  void keyPressEvent(class QKeyEvent* event) override;
  void closeEvent(class QCloseEvent* event) override;
  void moveEvent(class QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void requestActivation();

  AddBookmarkStateModel& model_;
  ApplicationStateModel& application_;
  AddBookmarkView* view_;
  std::unique_ptr<FileChooser> chooser_;
  bool activationRequested_ = false;
};

// Installs the editor as what `WindowsCore::showAddBookmarkWindow` opens: the open window, brought
// forward, or a new one, centred.
void installAddBookmarkWindowOpener();

}  // namespace hv
