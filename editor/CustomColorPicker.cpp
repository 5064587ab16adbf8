/*
 * Composes the wheel, the mirrored brightness slider and the Cancel and Done buttons, and keeps
 * them in step with the model's working colour. Wheel and slider input is written to the model
 * with syncing_ set. The model subscription redraws both widgets on every store, but adopts a new
 * brightness only from stores made elsewhere.
 */
#include "editor/CustomColorPicker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

#include "editor/CirclePallete.h"
#include "editor/CustomSlider.h"
#include "editor/EditorLook.h"
#include "model/AddBookmarkStateModel.h"
#include "model/ColorUtilities.h"

namespace hv {
namespace {

// A tolerance so that rounding in the HSB round trip does not reset the slider.
constexpr double kSameBrightness = 1e-9;

}  // namespace

CustomColorPicker::CustomColorPicker(AddBookmarkStateModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      brightness_(hsbComponents(model.bookmarkColor()).brightness),
      wheel_(new CirclePallete(this)),
      slider_(new CustomSlider(1, 0.01, 16, 0, /*mirrored=*/true, this)) {
  setFixedSize(240, 337);
  editorlook::fillBackground(*this, "#F6F6F6");
  slider_->setFixedSize(200, 16);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(3, 0, 3, 0);
  buttons->setSpacing(0);
  buttons->addWidget(
      editorlook::plainButton("Cancel", editorlook::kGray8D, 6, [this] { model_.cancelColor(true); }));
  buttons->addStretch();
  buttons->addWidget(editorlook::primaryButton("Done", {88, 24}, [this] { model_.applyColor(); }));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(17, 18, 17, 0);
  column->setSpacing(0);
  column->addWidget(wheel_, 0, Qt::AlignHCenter);
  column->addSpacing(24);
  column->addWidget(slider_, 0, Qt::AlignHCenter);
  column->addSpacing(29);
  column->addLayout(buttons);
  column->addStretch();

  wheel_->setBritnes(brightness_);
  slider_->setValue(brightness_);
  showColor(model.bookmarTempColor());
  wheel_->onPick = [this](const Hsb& picked) { colorPicked(picked.hue, picked.saturation); };
  slider_->onValueChanged = [this](double value) { brightnessChanged(value); };
  following_ = model.bookmarTempColor.onStore([this](const Color& color) {
    showColor(color);
    // A store made by this picker has already set brightness_, so it stops here.
    if (syncing_) return;
    const double b = hsbComponents(color).brightness;
    if (std::fabs(b - brightness_) <= kSameBrightness) return;
    brightness_ = b;
    wheel_->setBritnes(b);
    slider_->setValue(b);
  });
}

void CustomColorPicker::showColor(const Color& color) {
  const Hsb hsb = hsbComponents(color);
  wheel_->setColor(hsb);
  slider_->setColor(hsb);
}

void CustomColorPicker::brightnessChanged(double brightness) {
  if (syncing_) return;
  brightness_ = brightness;
  wheel_->setBritnes(brightness);
  const Hsb current = hsbComponents(model_.bookmarTempColor());
  syncing_ = true;
  // brightness_ keeps the raw value, even 0, while the stored colour uses at least the floor.
  model_.bookmarTempColor =
      colorFromHsb({current.hue, current.saturation, std::max(brightness, kBrightnessFloor), current.alpha});
  syncing_ = false;
}

void CustomColorPicker::colorPicked(double hue, double saturation) {
  if (syncing_) return;
  syncing_ = true;
  // Alpha is fixed at 1 here, whereas a slider change keeps the current alpha.
  model_.bookmarTempColor = colorFromHsb({hue, saturation, std::max(brightness_, kBrightnessFloor), 1});
  syncing_ = false;
}

}  // namespace hv
