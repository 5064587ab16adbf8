/*
 * Hosts one IntroView in a fixed-size top-level window and keeps the application state's
 * introWindow pointing at it while it is shown. showIntroWindow reuses that recorded window or
 * else creates a centred new one. showEvent records the window, and closeEvent stops the
 * permission poll and clears the record. WA_DeleteOnClose then deletes the window and its view
 * with it. Return and Enter that reach the window press the view's main button.
 */
#include "shell/IntroWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <iostream>

#include "model/Models.h"
#include "shell/IntroView.h"
#include "shell/Permissions.h"

namespace hv {

// The view is created first, as a child, so the layout below can take it.
IntroWindow::IntroWindow() : view_(new IntroView(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Welcome to Halverdine"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // The same fixed size as the view, with zero margins, so the view fills the client area exactly.
  setFixedSize(IntroView::kSize);
}

IntroWindow::~IntroWindow() {
  std::cout << "deinit IntroWindow" << std::endl;
}

void IntroWindow::showIntroWindow() {
  ApplicationStateModel& state = Models::shared().applicationStateModel;
  // Reusing the recorded window keeps the step the user had reached; only a new window starts at
  // step 0.
  if (IntroWindow* open = state.introWindow()) {
    open->setFocus();
    open->show();
    open->raise();
    open->activateWindow();
  } else {
    auto* window = new IntroWindow();
    if (QScreen* screen = QGuiApplication::primaryScreen())
      window->move(screen->availableGeometry().center() - window->rect().center());
    // The window holds the focus itself, so that it opens with none of its controls focused (and ringed);
    // Tab reaches them, and Return takes the main button from here too.
    window->setFocus();
    window->show();
    window->raise();
    window->activateWindow();
  }
  // Runs after either branch, so a second request also brings the program forward.
  Platform::current().application.activate(true);
}

void IntroWindow::showEvent(QShowEvent* event) {
  // Recorded on every show rather than in the constructor, so the state names only a window that
  // has actually been shown.
  Models::shared().applicationStateModel.introWindow = this;
  QWidget::showEvent(event);
}

void IntroWindow::keyPressEvent(QKeyEvent* event) {
  // Only Return and Enter are taken here; every other key goes on to QWidget's default handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    view_->activateMainButton();
    return;
  }
  QWidget::keyPressEvent(event);
}

void IntroWindow::closeEvent(QCloseEvent* event) {
  // Ends any running permission poll before the window, and the view inside it, are deleted on
  // close.
  Permissions::stopPolling();
  Models::shared().applicationStateModel.introWindow = nullptr;
  std::cout << "window will close" << std::endl;
  QWidget::closeEvent(event);
}

}  // namespace hv
