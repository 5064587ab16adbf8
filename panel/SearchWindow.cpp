#include "panel/SearchWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "panel/ScreenEnvironment.h"
#include "panel/SwitcherView.h"
#include "platform/ModifierFlags.h"
#include "uikit/Compositor.h"

namespace hv {
namespace {

constexpr Qt::WindowFlags kPanelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                        Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;

std::optional<int> arrowKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return keycode::LeftArrow;
    case Qt::Key_Right:
      return keycode::RightArrow;
    case Qt::Key_Down:
      return keycode::DownArrow;
    case Qt::Key_Up:
      return keycode::UpArrow;
    default:
      return std::nullopt;
  }
}

// Whether the point (global) lies on what some shown panel draws.
bool onAnyPanel(QPoint global) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* panel = qobject_cast<SearchWindow*>(widget);
    if (!panel || !panel->isVisible() || panel->isClosed()) continue;
    const QPoint local = panel->mapFromGlobal(global);
    if (panel->rect().contains(local) && (panel->mask().isEmpty() || panel->mask().contains(local)))
      return true;
  }
  return false;
}

}  // namespace

SearchWindow::SearchWindow(const Screen& screen) : QWidget(nullptr, kPanelFlags), screen_(screen) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  // The panel is never the active window; its tooltips show all the same.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setFocusPolicy(Qt::NoFocus);
  setEnvironmentScreen(*this, screen_);
  root_ = new SwitcherView(this);
  connect(root_, &SwitcherView::drawnRegionChanged, this, [this] { updateShape(); });
  // Never shown to the user; it tells the panels apart from the program's other windows (and from the
  // toolkit's group leader, which carries the program's name) for tools that look at the screen.
  setWindowTitle(QStringLiteral("Halverdine switcher"));
  setWindowOpacity(0);
  setGeometry(0, 0, 1, 1);
}

SearchWindow::~SearchWindow() {
  // The root goes with the QWidget base, after this part of the window is gone: it must not call back.
  disconnect(root_, nullptr, this, nullptr);
}

void SearchWindow::setFrame(const QRectF& frame, bool display) {
  if (closed_) return;
  setGeometry(frame.toAlignedRect());
  // The panel always covers its screen; the screen's width decides the bookmark columns.
  screen_.frame = frame;
  setEnvironmentScreen(*this, screen_);
  if (display) update();
}

void SearchWindow::orderFrontRegardless() {
  if (closed_) return;
  compositing_ = kit::compositorRunning();
  root_->setCompositing(compositing_);
  blurred_ = QRegion();  // asked again at each showing: the compositor may have changed meanwhile
  updateShape();
  const bool shown = isVisible();
  show();
  raise();
  if (shown) {
    reportFrameShown();
  } else {
    firstFrameDue_ = true;
  }
}

// The keyboard reaches a shown panel through the desktop backend's grab, never through a focus change
// that would deactivate the user's application.
void SearchWindow::makeKey() {
  if (!closed_) key_ = true;
}

void SearchWindow::resignKey() {
  key_ = false;
}

void SearchWindow::orderOut() {
  if (holdsPointer()) releaseMouse();
  hide();
  firstFrameDue_ = false;
  prepareDrawing();
}

// A panel's first frame would otherwise make its drawing buffer (the window's size, shared with the
// display server) and touch each of its pages for the first time: tens of milliseconds on the way to a
// showing. A hidden panel keeps a buffer of its size: the panels are built at start, once the hotkeys
// are grabbed and before any key is handled, and ordered out there, so the buffer is made then.
void SearchWindow::prepareDrawing() {
  QBackingStore* store = backingStore();
  if (closed_ || isVisible() || !store || store->size() == size()) return;
  store->resize(size());
  const QRegion all(rect());
  store->beginPaint(all);
  QPainter painter(store->paintDevice());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Qt::transparent);
  painter.end();
  store->endPaint();
}

void SearchWindow::close() {
  if (closed_) return;
  closed_ = true;
  key_ = false;
  if (fade_) fade_->stop();
  if (holdsPointer()) releaseMouse();
  QWidget::close();
}

void SearchWindow::animateAlpha(double to, Duration duration, std::function<void()> completion) {
  if (closed_) return;
  if (fade_) {
    fade_->stop();
    fade_->deleteLater();
  }
  // Nothing fades without a compositor: the panel shows and goes at once, so it never hides the
  // chosen window behind an opaque panel for the length of a fade.
  if (!compositing_) {
    setWindowOpacity(to);
    if (completion) completion();
    return;
  }
  fade_ = new QPropertyAnimation(this, "windowOpacity", this);
  fade_->setDuration(static_cast<int>(duration.count()));
  fade_->setStartValue(windowOpacity());
  fade_->setEndValue(to);
  QObject::connect(fade_, &QPropertyAnimation::finished, this, [this, completion = std::move(completion)] {
    if (completion && !closed_) completion();
  });
  fade_->start();
}

double SearchWindow::alpha() const {
  return windowOpacity();
}

std::optional<Screen> SearchWindow::screen() const {
  return screen_;
}

void SearchWindow::keyPressEvent(QKeyEvent* event) {
  event->accept();
  const auto code = arrowKeyCode(event->key());
  if (code && keyDown) keyDown(*code);
}

// The window is drawn first, then what it holds, and the whole is sent to the server after.
void SearchWindow::paintEvent(QPaintEvent*) {
  if (!firstFrameDue_) return;
  firstFrameDue_ = false;
  reportFrameShown();
}

// On the next turn of the event loop: after the frame under way has gone to the server. The pointer is
// held only from then on: the grab waits for the server's answer, which would otherwise stand between the
// press and the first frame.
void SearchWindow::reportFrameShown() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        watchPointer();
        if (frameShown && !closed_) frameShown();
      },
      Qt::QueuedConnection);
}

void SearchWindow::resizeEvent(QResizeEvent*) {
  root_->setGeometry(rect());
}

// With a compositor the window stays whole and asks for blur behind its materials (where the
// compositor offers it); without one it is cut to what it draws.
void SearchWindow::updateShape() {
  if (compositing_) {
    const QRegion material = root_->materialRegion();
    if (material != blurred_) {
      blurred_ = material;
      kit::setBlurBehindRegion(*this, material);
    }
  }
  const QRegion shape = compositing_ ? QRegion() : root_->drawnRegion();
  if (shape == mask()) return;
  if (shape.isEmpty()) {
    clearMask();
  } else {
    setMask(shape);
  }
}

bool SearchWindow::holdsPointer() const {
  return QWidget::mouseGrabber() == this;
}

void SearchWindow::watchPointer() {
  const bool watch =
      !compositing_ && !closed_ && isVisible() && root_->viewModel().visible() && !onAnyPanel(QCursor::pos());
  if (watch && !holdsPointer()) {
    setMouseTracking(true);
    grabMouse();
  } else if (!watch && holdsPointer()) {
    releaseMouse();
  }
}

void SearchWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  watchPointer();
}

void SearchWindow::mouseMoveEvent(QMouseEvent* event) {
  if (holdsPointer()) watchPointer();
  QWidget::mouseMoveEvent(event);
}

void SearchWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (holdsPointer() && !onAnyPanel(event->globalPosition().toPoint())) root_->backgroundClicked();
}

std::unique_ptr<PanelWindow> SearchWindowFactory::createPanel(const Screen& screen) {
  return std::make_unique<SearchWindow>(screen);
}

}  // namespace hv
