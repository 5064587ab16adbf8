#pragma once

#include <QFileDialog>
#include <QPointer>

#include "model/FileChooser.h"

class QFileDialog;
class QWidget;

namespace hv {

// The open dialog of the editor: our own (not the desktop's) file dialog, window-modal on the editor,
// taking one file or one folder ("Open" on a selected folder chooses it, a double click enters it), with
// the application folders in its sidebar. It never runs a nested event loop: the answer comes when the
// dialog finishes; a request while it is open raises it.
class QtFileChooser : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* parent);
  ~QtFileChooser() override;

  void chooseAppFileOrFolder(std::function<void(std::optional<QString>)> done) override;
  QFileDialog* dialog() const { return dialog_; }

 private:
  QWidget* parent_;
  QPointer<QFileDialog> dialog_;
};

}  // namespace hv
