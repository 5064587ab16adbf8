#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/PanelWindow.h"

class QPropertyAnimation;

namespace hv {

// One screen's switcher panel: a frameless, always-on-top top-level window that never takes the focus
// from the user's application and never shows in a taskbar or pager. It is created transparent and
// hidden. It consumes every key press it receives; arrows reach the engine as key codes 123 to 126.
// Until the panel views exist it draws a placeholder card.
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Screen screen_;
  QPointer<QPropertyAnimation> fade_;
  bool key_ = false;
  bool closed_ = false;
};

// Makes a SearchWindow for a screen.
class SearchWindowFactory : public PanelFactory {
 public:
  std::unique_ptr<PanelWindow> createPanel(const Screen& screen) override;
};

}  // namespace hv
