#include "panel/SearchWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "platform/ModifierFlags.h"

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

}  // namespace

SearchWindow::SearchWindow(const Screen& screen) : QWidget(nullptr, kPanelFlags), screen_(screen) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  // Never shown to the user; it tells the panels apart from the program's other windows (and from the
  // toolkit's group leader, which carries the program's name) for tools that look at the screen.
  setWindowTitle(QStringLiteral("Halverdine switcher"));
  setWindowOpacity(0);
  setGeometry(0, 0, 1, 1);
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::setFrame(const QRectF& frame, bool display) {
  if (closed_) return;
  setGeometry(frame.toAlignedRect());
  // The panel always covers its screen; the screen's width decides the bookmark columns.
  screen_.frame = frame;
  if (display) update();
}

void SearchWindow::orderFrontRegardless() {
  if (closed_) return;
  show();
  raise();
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
  hide();
}

void SearchWindow::close() {
  if (closed_) return;
  closed_ = true;
  key_ = false;
  if (fade_) fade_->stop();
  QWidget::close();
}

void SearchWindow::animateAlpha(double to, Duration duration, std::function<void()> completion) {
  if (closed_) return;
  if (fade_) {
    fade_->stop();
    fade_->deleteLater();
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

void SearchWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card(width() / 2.0 - 160, height() / 2.0 - 50, 320, 100);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 30, 30, 200));
  painter.drawRoundedRect(card, 18, 18);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSizeF(20);
  painter.setFont(font);
  painter.drawText(card, Qt::AlignCenter, QStringLiteral("Halverdine"));
}

std::unique_ptr<PanelWindow> SearchWindowFactory::createPanel(const Screen& screen) {
  return std::make_unique<SearchWindow>(screen);
}

}  // namespace hv
