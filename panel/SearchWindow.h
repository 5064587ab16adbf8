#pragma once

#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "panel/DeferredUpdate.h"
#include "platform/PanelWindow.h"
#include "platform/Signal.h"

class QPropertyAnimation;

namespace hv {

class SwitcherView;

// One screen's switcher panel: a frameless, always-on-top top-level window that never takes the focus
// from the user's application and never shows in a taskbar or pager. It is created transparent and
// hidden and hosts the screen's SwitcherView, which reads the window's screen from its environment. It
// consumes every key press it receives; arrows reach the engine as key codes 123 to 126.
//
// The root view is laid out over the whole screen, but the window covers only the part of it that is
// drawn (the card with its shadow, the windows' bubble, the column editor; the whole screen where it is
// dimmed), so that its drawing buffer and a compositor's copy of it are no larger than that. The part
// grows as the bubble reaches farther and shrinks only when the card moves or changes size, so that
// moving the selection seldom resizes the window; the root sits at minus the part's corner.
//
// Whether a compositor runs is checked at each showing. With one, the window is translucent and fades
// in and out, and asks for blur behind the panel's materials. Without one, nothing can be seen through
// it: it is shaped to what it draws, opaque, and shown and hidden at once. While the pointer is outside
// every panel the window holds the pointer, so that a click beside the panel still closes the switcher.
//
// Without a compositor, while a switch waits for its first show pass, the hidden panel is already shown
// and drawn off the screens; the pass then only moves it into place.
//
// Fades: one at a time. A new fade replaces a running one, whose completion then never runs, so a
// fade-out that a new showing interrupts never orders the panel out behind the new fade-in.
class SearchWindow : public QWidget, public PanelWindow {
  Q_OBJECT

 public:
  explicit SearchWindow(const Screen& screen);
  ~SearchWindow() override;

  void setFrame(const QRectF& frame, bool display) override;
  void orderFrontRegardless() override;
  void makeKey() override;
  void resignKey() override;
  void orderOut() override;
  void close() override;
  void animateAlpha(double to, Duration duration, std::function<void()> completion) override;
  double alpha() const override;
  std::optional<Screen> screen() const override;

  bool isKey() const { return key_; }
  bool isClosed() const { return closed_; }
  SwitcherView* root() const { return root_; }
  bool compositing() const { return compositing_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void showWindow();
  void showOffScreen();
  void updateShape();
  // Covers `reach` of the root (its coordinates) on the screen.
  void place(const QRect& reach);
  void prepareDrawing();
  void warmUp();
  void reportFrameShown();
  // Holds the pointer while it is (at `pointer`, global) beside every panel of a shown switcher.
  void watchPointer(QPoint pointer);
  bool holdsPointer() const;
  void holdPointer();
  void letGoOfPointer();

  // From the panel's build to its drawing off screen: the start's own work and a press made at once
  // come first.
  static constexpr std::chrono::milliseconds kWarmUpDelay{500};
  // How often a hold of the pointer is asked for again while it lasts.
  static constexpr std::chrono::milliseconds kHoldAgainInterval{200};
  // How much wider and taller than the hidden panel its drawing buffer is made.
  static constexpr double kBufferRoom = 1.25;

  // What the part of the root the window covers was grown for: while it stays the same, the part only
  // grows.
  struct Layout {
    QSize screen;
    QRect card;
    bool editing = false;
    bool compositing = false;
    friend bool operator==(const Layout&, const Layout&) = default;
  };

  Screen screen_;
  SwitcherView* root_;
  Layout layout_;
  QRect reach_;
  // The drawing buffer made while hidden, for the next showing.
  QSize prepared_;
  DeferredUpdate prepareLater_{*this, [this] { prepareDrawing(); }};
  DeferredUpdate showOffScreenLater_{*this, [this] { showOffScreen(); }};
  Cancellables cancellables_;
  bool compositing_ = true;
  QRegion blurred_;  // asked of the compositor last
  QPointer<QPropertyAnimation> fade_;
  QTimer holdAgain_;
  bool key_ = false;
  bool closed_ = false;
  // Shown, but off the screens.
  bool offScreen_ = false;
  // Ordered front from hidden, and not drawn since.
  bool firstFrameDue_ = false;
  // Drawn once, on screen or off it.
  bool drawnOnce_ = false;
};

// Makes a SearchWindow for a screen.
class SearchWindowFactory : public PanelFactory {
 public:
  std::unique_ptr<PanelWindow> createPanel(const Screen& screen) override;
};

}  // namespace hv
