/*
 * Shows a title plate over a row of Cancel, a slider and Save, for choosing how many bookmark
 * columns the switcher grid uses on the panel's screen. The widget only forwards slider and button
 * signals to ViewModel. ViewModel clamps the value to bounds fixed at construction and writes it
 * as a live preview into the model's per-screen edit map. Save stores it in the persistent map
 * keyed by display number. Closing or destroying the view model clears this screen's preview and
 * knob-held entries. Without a screen nothing is written and Save is disabled.
 */
#include "panel/BookmarksCountSettings.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QSlider>

#include <algorithm>

#include "model/Models.h"
#include "panel/EffectView.h"
#include "panel/ScreenEnvironment.h"
#include "switcher/SwitcherCore.h"
#include "uikit/Divider.h"
#include "uikit/HexColor.h"
#include "uikit/Palette.h"
#include "uikit/Shapes.h"
#include "uikit/TextStyle.h"

namespace hv {
namespace {

// Without a screen the slider runs from 6 to 12 and starts at 12.
constexpr ColumnRange kNoScreenBounds{6, 12};
constexpr int kButtonWidth = 108;
constexpr int kSliderPadding = 32;
constexpr int kTitleHeight = 21;
constexpr int kSpacing = 8;
constexpr int kCornerRadius = 8;
constexpr qreal kTitlePlatePadding = 12;
constexpr const char* kTitle = QT_TRANSLATE_NOOP("Panel", "Horizontal quantity of bookmarks");

QString localized(const char* text) {
  return QCoreApplication::translate("Panel", text);
}

}  // namespace

// Bounds are fixed once, from the screen width, the bookmark count and maxRows. initialQuantity
// reads screen_ and bounds_, so both must be initialised before range_.
BookmarksCountSettings::ViewModel::ViewModel(std::optional<Screen> screen, int maxRows)
    : screen_(std::move(screen)),
      model_(Models::shared().switcherModel),
      bounds_(screen_ ? ColumnRange::forScreen(screen_->frame.width(),
                                               static_cast<int>(model_.bookmarks().size()), maxRows)
                      : kNoScreenBounds),
      range_(initialQuantity()) {}

// A view model destroyed without close still leaves no preview entries behind.
BookmarksCountSettings::ViewModel::~ViewModel() {
  forgetEditing();
}

int BookmarksCountSettings::ViewModel::initialQuantity() const {
  if (!screen_) return kNoScreenBounds.maximum;
  return chosenColumns(*screen_, model_.horizontalQuantity(), bounds_);
}

void BookmarksCountSettings::ViewModel::appear() {
  // Each show starts again from the stored setting, dropping earlier unsaved slider moves, and
  // writes that value as the preview.
  setRange(initialQuantity());
}

void BookmarksCountSettings::ViewModel::setRange(int range) {
  // Clamped before anything is written: with bounds of 6 to 12, a request for 15 stores 12.
  range_ = bounds_.clamp(range);
  if (!screen_) return;
  model_.editHorizontalQuantity.modify([&](auto& map) { map[screen_->id] = range_; });
}

void BookmarksCountSettings::ViewModel::setKnobHeld(bool held) {
  if (!screen_) return;
  model_.edittingHorizontalQuantity.modify([&](auto& map) { map[screen_->id] = held; });
}

bool BookmarksCountSettings::ViewModel::canSave() const {
  // The preview is keyed by screen id, but the saved value by display number, so a screen without
  // a display number cannot save.
  return screen_ && screen_->displayNumber;
}

void BookmarksCountSettings::ViewModel::save() {
  // Closes whether or not anything was saved.
  if (canSave()) model_.horizontalQuantity.modify([&](auto& map) { map[*screen_->displayNumber] = range_; });
  close();
}

void BookmarksCountSettings::ViewModel::close() {
  model_.mode = SwitcherMode::Default;
  forgetEditing();
  SwitcherCore::hidePanels(false);
}

// Also the knob-held flag: a switcher closed while the knob is held never hears the knob's release,
// and the flag would pad every later grid with empty cells.
void BookmarksCountSettings::ViewModel::forgetEditing() {
  if (!screen_) return;
  const ScreenId id = screen_->id;
  // Each map is modified only when it holds this screen's key.
  if (model_.editHorizontalQuantity().contains(id))
    model_.editHorizontalQuantity.modify([id](auto& map) { map.erase(id); });
  if (model_.edittingHorizontalQuantity().contains(id))
    model_.edittingHorizontalQuantity.modify([id](auto& map) { map.erase(id); });
}

BookmarksCountSettings::BookmarksCountSettings(QWidget* parent, int maxRows)
    : QWidget(parent),
      viewModel_(environmentScreen(parent), maxRows),
      row_(new QWidget(this)),
      slider_(new QSlider(Qt::Horizontal, row_)),
      cancel_(new PannelButton(localized("Cancel"), row_)),
      save_(new PannelButton(localized("Save"), row_)) {
  // The title takes 21, then 8 of spacing, so the row starts at y = 29.
  resize(sizeHint());
  row_->setGeometry(0, kTitleHeight + kSpacing, kRowWidth, kRowHeight);
  panelBackgroundModifier(*row_, kit::EffectBlendingMode::withinWindow);
  kit::cornerRadius(*row_, kCornerRadius, kit::RectCorner::allCorners);

  const hv::Color separator = kit::Color::AppPlah::separator();
  auto* leftDivider = new kit::Divider(1, 36, separator, row_);
  auto* rightDivider = new kit::Divider(1, 36, separator, row_);
  cancel_->setGeometry(0, 0, kButtonWidth, kRowHeight);
  leftDivider->setGeometry(kButtonWidth, (kRowHeight - 36) / 2, 1, 36);
  // The slider starts at 108 + 1 + 32 = 141 and leaves the same room before Save on the right.
  const int sliderLeft = kButtonWidth + 1 + kSliderPadding;
  const int sliderWidth = kRowWidth - 2 * (kButtonWidth + 1 + kSliderPadding);
  slider_->setGeometry(sliderLeft, 0, sliderWidth, kRowHeight);
  rightDivider->setGeometry(kRowWidth - kButtonWidth - 1, (kRowHeight - 36) / 2, 1, 36);
  save_->setGeometry(kRowWidth - kButtonWidth, 0, kButtonWidth, kRowHeight);

  slider_->setFocusPolicy(Qt::NoFocus);
  // Single and page steps of 1 make a click on the groove move exactly one column.
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  // The range is set before the signals are connected, so a value adjusted by setRange is not yet
  // forwarded to the view model.
  slider_->setRange(viewModel_.minimum(), viewModel_.maximum());
  // Save stays disabled while canSave is false.
  save_->setEnabled(viewModel_.canSave());
  connect(slider_, &QSlider::valueChanged, this, [this](int value) { viewModel_.setRange(value); });
  connect(slider_, &QSlider::sliderPressed, this, [this] { viewModel_.setKnobHeld(true); });
  connect(slider_, &QSlider::sliderReleased, this, [this] { viewModel_.setKnobHeld(false); });
  connect(cancel_, &QAbstractButton::clicked, this, [this] { viewModel_.close(); });
  connect(save_, &QAbstractButton::clicked, this, [this] { viewModel_.save(); });
}

QSize BookmarksCountSettings::sizeHint() const {
  return QSize(kRowWidth, kTitleHeight + kSpacing + kRowHeight);
}

void BookmarksCountSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  viewModel_.appear();
  // Blocked so the programmatic value does not echo back into setRange, which appear has just
  // done.
  const QSignalBlocker quiet(slider_);
  slider_->setValue(viewModel_.range());
}

QPainterPath BookmarksCountSettings::titlePlate() const {
  const QFontMetricsF metrics(kit::kitFont(kit::TextStyle::contentS()));
  // The text's advance plus 12 on each side, never wider than the row; the plate is centred over
  // the row.
  const qreal width =
      std::min<qreal>(kRowWidth, metrics.horizontalAdvance(localized(kTitle)) + 2 * kTitlePlatePadding);
  QPainterPath path;
  path.addRoundedRect(QRectF((kRowWidth - width) / 2, 0, width, kTitleHeight), kCornerRadius, kCornerRadius);
  return path;
}

QPainterPath BookmarksCountSettings::materialShape() const {
  QPainterPath path;
  path.addRoundedRect(QRectF(row_->geometry()), kCornerRadius, kCornerRadius);
  return path;
}

QPainterPath BookmarksCountSettings::drawnShape() const {
  return materialShape().united(titlePlate());
}

void BookmarksCountSettings::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The plate is painted here, while the row's material comes from panelBackgroundModifier.
  painter.fillPath(titlePlate(), kit::toQColor(kit::hexColor("#444444")));
  painter.setFont(kit::kitFont(kit::TextStyle::contentS()));
  painter.setPen(kit::toQColor(kit::withOpacity(kit::Color::Gray::grayF6(), 0.8)));
  // The title is centred over the whole widget, which is as wide as the row after
  // resize(sizeHint()), so it meets the plate's centre.
  painter.drawText(QRectF(0, 0, width(), kTitleHeight), Qt::AlignCenter, localized(kTitle));
}

PannelButton::PannelButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setFocusPolicy(Qt::NoFocus);
  setFont(kit::kitFont(kit::textStyle(kit::OrquellFonts::ButtonsAndForms)));
}

void PannelButton::paintEvent(QPaintEvent*) {
  namespace AppPlah = kit::Color::AppPlah;
  const bool light = kit::environmentColorScheme(this) == kit::ColorScheme::Light;
  QPainter painter(this);
  // A pressed button takes the pressed colour even while hovered.
  if (isDown()) {
    painter.fillRect(rect(), kit::toQColor(light ? AppPlah::pressedLight() : AppPlah::pressedDark()));
  } else if (hovered_) {
    painter.fillRect(rect(), kit::toQColor(light ? AppPlah::hoverLight() : AppPlah::hoverDark()));
  }
  hv::Color label = light ? kit::Color::Gray::gray28() : kit::Color::Gray::grayC5();
  // A disabled label is drawn at 40% opacity.
  if (!isEnabled()) label = kit::withOpacity(label, 0.4);
  painter.setPen(kit::toQColor(label));
  painter.setFont(font());
  // Plain text: the label is never read for a keyboard mnemonic.
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void PannelButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // Hover is tracked only by these enter and leave events, each followed by a repaint.
  hovered_ = true;
  update();
}

void PannelButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  hovered_ = false;
  update();
}

}  // namespace hv
