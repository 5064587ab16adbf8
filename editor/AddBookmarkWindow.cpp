#include "editor/AddBookmarkWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <iostream>

#include "editor/AddBookmarkView.h"
#include "editor/ColorPickerWindow.h"
#include "editor/QtFileChooser.h"
#include "model/AddBookmarkStateModel.h"
#include "model/ApplicationStateModel.h"
#include "model/ColorUtilities.h"
#include "model/Models.h"
#include "model/WindowsCore.h"
#include "platform/Platform.h"

namespace hv {

bool shouldCloseOnEscape(const AddBookmarkStateModel& model) {
  if (!model.selectedBookmark()) return true;
  if (!model.tempEditBookmark) return false;
  const BookmarkPtr form = model.makeBookmark();
  return form && form->hasSameContent(*model.tempEditBookmark);
}

AddBookmarkWindow::AddBookmarkWindow(AddBookmarkStateModel& model, ApplicationStateModel& application)
    : QWidget(nullptr, Qt::Window),
      model_(model),
      application_(application),
      view_(new AddBookmarkView(
          model, application, [this] { openColorPicker(); }, [this] { close(); }, this)),
      chooser_(std::make_unique<QtFileChooser>(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Bookmark editor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFixedSize(534, 440);
  model_.setFileChooser(chooser_.get());
  application_.addBookmarkWindow = this;
}

AddBookmarkWindow::~AddBookmarkWindow() {
  if (auto* picker = dynamic_cast<ColorPickerWindow*>(model_.colorWindow())) picker->close();
  model_.setFileChooser(nullptr);
  if (application_.addBookmarkWindow() == this) application_.addBookmarkWindow = nullptr;
}

void AddBookmarkWindow::openColorPicker() {
  if (auto* open = dynamic_cast<ColorPickerWindow*>(model_.colorWindow())) {
    open->raise();
    open->activateWindow();
    return;
  }
  auto* picker = new ColorPickerWindow(model_, application_, this);
  // The picker has no frame before it is shown: the editor's tells how much the window manager adds.
  const QSize decorations = frameGeometry().size() - size();
  const QRect screenArea = screen() ? screen()->availableGeometry() : frameGeometry();
  picker->move(ColorPickerWindow::besideEditor(frameGeometry(), picker->size() + decorations, screenArea));
  picker->show();
  picker->raise();
  picker->activateWindow();
}

void AddBookmarkWindow::bringForward() {
  view_->showForm();
  show();
  raise();
  activateWindow();
  requestActivation();
}

void AddBookmarkWindow::keyPressEvent(QKeyEvent* event) {
  // Every key that reaches the window stops here, silently; only Escape can close it.
  event->accept();
  if (event->key() == Qt::Key_Escape && shouldCloseOnEscape(model_)) close();
}

void AddBookmarkWindow::closeEvent(QCloseEvent* event) {
  // The picker goes first, while the editor is still recorded: closing it reverts the working colour.
  if (auto* picker = dynamic_cast<ColorPickerWindow*>(model_.colorWindow())) picker->close();
  application_.addBookmarkWindow = nullptr;
  model_.editorClosed();
  std::cout << "window will close" << std::endl;
  event->accept();
}

void AddBookmarkWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (auto* picker = dynamic_cast<ColorPickerWindow*>(model_.colorWindow()))
    picker->move(picker->pos() + event->pos() - event->oldPos());
}

bool AddBookmarkWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate)
    std::cout << "windowDidBecomeKey AddBookmarkWindowDelegate" << std::endl;
  if (event->type() == QEvent::Show && windowHandle()) windowHandle()->installEventFilter(this);
  return QWidget::event(event);
}

bool AddBookmarkWindow::eventFilter(QObject* watched, QEvent* event) {
  // The first exposure means the window manager has mapped the window: only now can it be activated.
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() &&
      !activationRequested_) {
    activationRequested_ = true;
    QMetaObject::invokeMethod(
        this, [this] { requestActivation(); }, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

void AddBookmarkWindow::requestActivation() {
  // The program shows no taskbar entry of its own and the engine has just given the focus back to the
  // previous application: ask the window manager as a pager would, with a fresh time.
  Platform& platform = Platform::current();
  platform.windowServer.setFrontProcessWithWindow(platform.application.processIdentifier(),
                                                  static_cast<WindowNumber>(winId()));
}

void installAddBookmarkWindowOpener() {
  WindowsCore::installAddBookmarkWindowOpener([] {
    Models& models = Models::shared();
    if (AddBookmarkWindow* open = models.applicationStateModel.addBookmarkWindow()) {
      open->bringForward();
    } else {
      auto* window = new AddBookmarkWindow(models.addBookmarkStateModel, models.applicationStateModel);
      if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(centeredOrigin(screen->availableGeometry(), window->size()).toPoint());
      window->show();
      window->raise();
      window->activateWindow();
    }
    Platform::current().application.activate(true);
  });
}

}  // namespace hv
