#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

namespace hv {

// A ring around whichever control inside `area` holds the keyboard focus, drawn over the area and
// letting the mouse through. The onboarding's controls take the focus from the keyboard only (Tab), so
// the ring shows where Space will act.
class FocusRing : public QWidget {
  Q_OBJECT

 public:
  explicit FocusRing(QWidget* area);

  // Where the ring is drawn now, in the area's coordinates; none while no control of the area has the
  // focus.
  std::optional<QRect> ringRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* area_;
};

}  // namespace hv
