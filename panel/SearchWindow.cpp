#include "panel/SearchWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWindow>

#include "panel/BookmarksCountSettings.h"
#include "panel/ScreenEnvironment.h"
#include "panel/SwitcherPanelView.h"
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
  // Never shown to the user; it tells the panels apart from the program's other windows (and from the
  // toolkit's group leader, which carries the program's name) for tools that look at the screen.
  setWindowTitle(QStringLiteral("Halverdine switcher"));
  setWindowOpacity(0);
  // The window moves and changes size around what it draws: what it shows stays in place meanwhile.
  kit::keepContentsInPlace(*this);
  root_ = new SwitcherView(this);
  connect(root_, &SwitcherView::drawnRegionChanged, this, [this] { updateShape(); });
  root_->resize(screen_.frame.toAlignedRect().size());
  updateShape();
  holdAgain_.setInterval(kHoldAgainInterval);
  connect(&holdAgain_, &QTimer::timeout, this, [this] {
    if (holdsPointer() && windowHandle()) windowHandle()->setMouseGrabEnabled(true);
  });
  cancellables_.push_back(root_->viewModel().visible.onStore([this](bool visible) {
    if (visible) showOffScreenLater_.request();
  }));
}

SearchWindow::~SearchWindow() {
  // The root goes with the QWidget base, after this part of the window is gone: it must not call back.
  disconnect(root_, nullptr, this, nullptr);
}

void SearchWindow::setFrame(const QRectF& frame, bool display) {
  if (closed_) return;
  // The root covers the screen; the screen's width decides the bookmark columns.
  screen_.frame = frame;
  root_->resize(frame.toAlignedRect().size());
  setEnvironmentScreen(*this, screen_);
  updateShape();
  if (display) update();
}

// A panel shown off the screens is only moved into place and drawn again there: the toolkit's show waits
// for the server twice, and is over by then.
void SearchWindow::orderFrontRegardless() {
  if (closed_) return;
  const bool shown = isVisible() && !offScreen_;
  if (offScreen_) {
    offScreen_ = false;
    updateShape();
    update();
  } else {
    showWindow();
  }
  raise();
  if (shown) {
    reportFrameShown();
  } else {
    firstFrameDue_ = true;
  }
}

void SearchWindow::showWindow() {
  compositing_ = kit::compositorRunning();
  root_->setCompositing(compositing_);
  blurred_ = QRegion();  // asked again at each showing: the compositor may have changed meanwhile
  updateShape();
  show();
}

// A switch shows its panels only after a short wait, so that a quick tap shows none. Meanwhile the hidden
// panel is shown where no screen reaches and drawn there, with what the switch shows. Not under a
// compositor: the panel fades in there, and picom was seen to show a panel that came onto the screen
// this way at full opacity for a moment.
void SearchWindow::showOffScreen() {
  if (closed_ || isVisible() || !root_->viewModel().visible() || kit::compositorRunning()) return;
  offScreen_ = true;
  showWindow();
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
  letGoOfPointer();
  offScreen_ = false;
  hide();
  firstFrameDue_ = false;
  prepareDrawing();
  if (!drawnOnce_) warmUp();
}

// The first frame after start would otherwise also fill what the views draw from for the first time (the
// font's glyphs, icons at their size, shapes and shadows): milliseconds on the way to the first showing.
// Once built and ordered out, the panel is drawn once off screen, a moment later and never while a switch
// is open; a panel drawn meanwhile needs none.
void SearchWindow::warmUp() {
  QTimer::singleShot(kWarmUpDelay, this, [this] {
    if (closed_ || isVisible() || drawnOnce_ || root_->viewModel().visible()) return;
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image);
  });
}

namespace {

// Whether the toolkit keeps a drawing buffer made for `buffer` when the window takes `size`: while
// the window fits in it and takes more than half of it.
bool keepsBuffer(QSize buffer, QSize size) {
  const auto area = [](QSize s) { return qint64(s.width()) * s.height(); };
  return area(size) <= area(buffer) && area(buffer) < 2 * area(size);
}

}  // namespace

// A panel's first frame would otherwise make its drawing buffer (shared with the display server) and
// touch each of its pages for the first time: milliseconds on the way to a showing, more the larger the
// panel. A hidden panel keeps a buffer a little larger than itself, made when it was built (once the
// hotkeys are grabbed and before any key is handled), when it was ordered out, or when it changed size
// while hidden (a press changes the panel before its first show pass): the next frame finds it made
// although the panel grew or shrank a little meanwhile (an application more or less in the row).
// The buffer is made again only when the one made last no longer serves, not at each ordering out
// (where the toolkit has fitted it to the window shown): a buffer made after every showing costs the
// display server allocations above what the previews' capture has just freed there, and its heap then
// keeps up to a batch of window pixmaps for good.
void SearchWindow::prepareDrawing() {
  QBackingStore* store = backingStore();
  if (closed_ || isVisible() || !store) return;
  if (prepared_.isValid() && keepsBuffer(prepared_, size())) return;
  prepared_ = (QSizeF(size()) * kBufferRoom).toSize().boundedTo(root_->size()).expandedTo(size());
  store->resize(prepared_);
  const QRegion all(QRect(QPoint(), prepared_));
  store->beginPaint(all);
  QPainter painter(store->paintDevice());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(all.boundingRect(), Qt::transparent);
  painter.end();
  store->endPaint();
}

void SearchWindow::close() {
  if (closed_) return;
  closed_ = true;
  key_ = false;
  if (fade_) fade_->stop();
  letGoOfPointer();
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
  drawnOnce_ = true;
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
        watchPointer(QCursor::pos());
        if (frameShown && !closed_) frameShown();
      },
      Qt::QueuedConnection);
}

// What the window must cover of the root: what the root draws now, and, while the card stays where it
// is, what it drew before (the windows' bubble of other selections).
void SearchWindow::updateShape() {
  const QRegion drawn = root_->drawnRegion();
  const BookmarksCountSettings* editor = root_->editor();
  const Layout layout{root_->size(), root_->panel()->geometry(), editor && editor->isVisibleTo(root_),
                      compositing_};
  // A windows' bubble wider than the screen runs past its edge.
  QRect reach = drawn.boundingRect() & root_->rect();
  if (layout == layout_) reach |= reach_;
  layout_ = layout;
  place(reach);

  // With a compositor the window asks for blur behind its materials (where the compositor offers it);
  // without one it is cut to what it draws.
  const QPoint offset = -reach_.topLeft();
  if (compositing_) {
    const QRegion material = root_->materialRegion().translated(offset);
    if (material != blurred_) {
      blurred_ = material;
      kit::setBlurBehindRegion(*this, material);
    }
  }
  const QRegion shape = compositing_ ? QRegion() : drawn.translated(offset);
  if (shape == mask()) return;
  if (shape.isEmpty()) {
    clearMask();
  } else {
    setMask(shape);
  }
}

// The window's place and the root's inside it change together, before the next frame is drawn.
void SearchWindow::place(const QRect& reach) {
  reach_ = reach;
  root_->move(-reach.topLeft());
  // A window takes a pixel at least.
  QRect frame(screen_.frame.toAlignedRect().topLeft() + reach.topLeft(), reach.size().expandedTo({1, 1}));
  // The screens lie right of and below the origin.
  if (offScreen_) frame.moveBottomRight({-1, -1});
  if (frame == geometry()) return;
  setGeometry(frame);
  if (!isVisible()) prepareLater_.request();
}

bool SearchWindow::holdsPointer() const {
  return QWidget::mouseGrabber() == this;
}

void SearchWindow::watchPointer(QPoint pointer) {
  const bool watch = !closed_ && isVisible() && root_->viewModel().visible() && !onAnyPanel(pointer);
  if (watch && !holdsPointer()) {
    holdPointer();
  } else if (!watch) {
    letGoOfPointer();
  }
}

// A hold of the pointer fails while another client holds it for a moment (the window manager does, for a
// press on the desktop), and the toolkit does not tell: it then counts the hold as taken, and a press
// beside the panel would never come. So the hold is asked for again while it lasts, which takes it once
// the other client lets go (asking again for a hold already taken changes nothing).
void SearchWindow::holdPointer() {
  setMouseTracking(true);
  grabMouse();
  holdAgain_.start();
}

void SearchWindow::letGoOfPointer() {
  holdAgain_.stop();
  if (holdsPointer()) releaseMouse();
}

void SearchWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  watchPointer(QCursor::pos());
}

void SearchWindow::mouseMoveEvent(QMouseEvent* event) {
  if (holdsPointer()) watchPointer(event->globalPosition().toPoint());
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
