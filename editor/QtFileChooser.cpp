/*
 * Shows a non-native, window-modal file dialog that returns one existing file or one selected
 * folder through a callback. FileOrFolderDialog records the answer in `chosen`. Its accept takes a
 * lone selected folder and closes through QDialog::accept, skipping QFileDialog's own accept,
 * which would enter the folder. Its done takes the first selected file otherwise. The dialog
 * deletes itself when it finishes; that clears the QPointer, so the next request builds a new
 * dialog.
 */
#include "editor/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "platform/ApplicationFolders.h"

namespace hv {
namespace {

// Accepts a selected folder as the answer instead of entering it.
class FileOrFolderDialog : public QFileDialog {
 public:
  explicit FileOrFolderDialog(QWidget* parent) : QFileDialog(parent) {}
  QString chosen;

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1 && QFileInfo(files.front()).isDir()) {
      chosen = files.front();
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }
  void done(int result) override {
    // An empty `chosen` here means a file was accepted; a folder set by accept is kept.
    if (result == QDialog::Accepted && chosen.isEmpty()) chosen = selectedFiles().value(0);
    QFileDialog::done(result);
  }
};

QList<QUrl> sidebar() {
  QList<QUrl> urls{QUrl::fromLocalFile(QDir::homePath())};
  for (const QString& folder : applicationFolders()) {
    if (QFileInfo(folder).isDir()) urls << QUrl::fromLocalFile(folder);
  }
  return urls;
}

}  // namespace

QtFileChooser::QtFileChooser(QWidget* parent) : parent_(parent) {}

QtFileChooser::~QtFileChooser() {
  // This is null once the dialog has deleted itself, and deleting null does nothing.
  delete dialog_.data();
}

void QtFileChooser::chooseAppFileOrFolder(std::function<void(std::optional<QString>)> done) {
  if (dialog_) {
    dialog_->raise();
    dialog_->activateWindow();
    return;
  }
  auto* dialog = new FileOrFolderDialog(parent_);
  dialog_ = dialog;
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setSidebarUrls(sidebar());
  // Not the program's working folder (often its build tree): the user's own files.
  dialog->setDirectory(QDir::homePath());
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
    if (result == QDialog::Accepted && !dialog->chosen.isEmpty()) {
      done(dialog->chosen);
    } else {
      done(std::nullopt);
    }
  });
  dialog->open();
}

}  // namespace hv
