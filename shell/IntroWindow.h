#pragma once

#include <QWidget>

namespace hv {

class IntroView;

// The onboarding window: a 645 x 468 client area in the window manager's frame, titled "Welcome to
// Halverdine", opened centred. It is recorded in the application state when shown, so that a second
// request raises it at its step, and cleared on any close; the close box takes the same road as
// "Got it", and closing ends a running permission poll.
class IntroWindow : public QWidget {
  Q_OBJECT

 public:
  IntroWindow();
  ~IntroWindow() override;

  IntroView* view() const { return view_; }

  // The opener: raises the open window, or makes a new one at step 0; then activates the program.
  static void showIntroWindow();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  IntroView* view_;
};

}  // namespace hv
