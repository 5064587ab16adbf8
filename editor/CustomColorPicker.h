#pragma once

#include <QWidget>

#include "platform/Color.h"
#include "platform/Signal.h"

namespace hv {

class AddBookmarkStateModel;
class CirclePallete;
class CustomSlider;

// The colour picker's content, 240 x 337: the wheel, the brightness slider (bright end on the left) and
// "Cancel" / "Done". It edits the editor's working colour; the slider's brightness and the colour follow
// each other, never looping back. Hue and saturation survive at the black end (brightness floor 1e-7).
class CustomColorPicker : public QWidget {
 public:
  static constexpr double kBrightnessFloor = 0.0000001;

  explicit CustomColorPicker(AddBookmarkStateModel& model, QWidget* parent = nullptr);

  double brightness() const { return brightness_; }
  CirclePallete& wheel() { return *wheel_; }
  CustomSlider& slider() { return *slider_; }

 private:
  void brightnessChanged(double brightness);
  void colorPicked(double hue, double saturation);
  void showColor(const Color& color);

  AddBookmarkStateModel& model_;
  double brightness_;
  // Set while one of the two handlers stores, so that the other does not answer its own store.
  bool syncing_ = false;
  CirclePallete* wheel_;
  CustomSlider* slider_;
  Subscription following_;
};

}  // namespace hv
