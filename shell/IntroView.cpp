/*
 * Builds the onboarding's two columns and rebuilds them whenever the step or a permission flag
 * changes. render() empties the right column and makes its page, carousel, main button and stepper
 * anew. renderPicture() replaces the left column only when the picture's name differs from the one
 * shown. Each step change goes through setCurrentStep, which reads both permission checks again.
 * As a result, the main button's title and action always follow the current checks. Step
 * notifications, missing-permission reports and launch-at-login changes are subscribed from the
 * constructor and held in subscriptions_.
 */
#include "shell/IntroView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include "model/Models.h"
#include "platform/Platform.h"
#include "shell/FocusRing.h"
#include "shell/IntroVideo.h"
#include "shell/IntroWindow.h"
#include "shell/OnboardingPages.h"
#include "shell/StatusBar.h"
#include "shell/StepperView.h"
#include "uikit/Images.h"
#include "uikit/OrquellButton.h"
#include "uikit/Palette.h"
#include "uikit/Text.h"

namespace hv {
namespace {

// The last step's index: 4 with five steps.
constexpr int kLastStep = IntroView::kStepsCount - 1;
constexpr int kRightWidth = 385;
constexpr int kActionsWidth = 273;

// Step 0, and any step not listed, gets the hotkeys page.
QWidget* makePage(int step, QWidget* parent) {
  switch (step) {
    case 1:
      return new OnboardingBookmarks(parent);
    case 2:
      return new OnboardingWindows(parent);
    case 3:
      return new OnboardingAesthetics(parent);
    case 4:
      return new OnboardingAutolaunch(parent);
    default:
      return new OnboardingHotkeys(parent);
  }
}

// Empties the layout, recursing into nested layouts. Widgets are hidden at once but deleted later,
// so a main button whose click started the rebuild is not destroyed inside its own handler.
void clear(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    if (QLayout* inner = item->layout()) clear(inner);
    delete item;
  }
}

}  // namespace

IntroView::IntroView(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSize);
  setAutoFillBackground(true);
  QPalette light = palette();
  light.setColor(QPalette::Window, Qt::white);
  light.setColor(QPalette::WindowText, Qt::black);
  setPalette(light);
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  left_ = new QWidget(this);
  left_->setFixedWidth(kPictureWidth);
  // The left column's layout holds only the picture that renderPicture puts in.
  new QVBoxLayout(left_);
  left_->layout()->setContentsMargins(0, 0, 0, 0);
  right_ = new QWidget(this);
  right_->setFixedWidth(kRightWidth);
  auto* right = new QVBoxLayout(right_);
  right->setContentsMargins(56, 76, 0, 8);
  right->setSpacing(0);
  columns->addWidget(left_);
  columns->addWidget(right_);
  // From the start, so that a step posted right after the window is made applies.
  subscriptions_.push_back(StatusBar::needChangeOnboardingStep().connect(
      [this](const QVariant& step) { applyStepNotification(step); }));
  // A missing-permission report opens the fix box, or updates the one already open.
  subscriptions_.push_back(Permissions::shared().missing.connect([this](Permission p) { showFix(p); }));
  // The switch may change on the page or in the tray menu; the picture follows it.
  subscriptions_.push_back(
      Platform::current().launchAtLogin.enabledChanged.connect([this](bool) { renderPicture(); }));
  // The ring is created after both columns so it starts above them; render raises it again after
  // each rebuild.
  ring_ = new FocusRing(this);
  render();
}

void IntroView::showEvent(QShowEvent* event) {
  // The checks are read again on each show, so a permission granted while the window was hidden is
  // seen.
  refreshPermissions();
  QWidget::showEvent(event);
}

void IntroView::setCurrentStep(int step) {
  currentStep_ = step;
  refreshPermissions();
}

void IntroView::setHasUniversalAccessPermission(bool granted) {
  hasUniversalAccessPermission_ = granted;
  render();
}

void IntroView::setHasRecordPermission(bool granted) {
  hasRecordPermission_ = granted;
  render();
}

void IntroView::refreshPermissions() {
  hasUniversalAccessPermission_ = Permissions::accessibilityTrusted();
  hasRecordPermission_ = Permissions::screenCaptureAllowed();
  render();
}

void IntroView::applyStepNotification(const QVariant& step) {
  const int type = step.typeId();
  // Only integer variants count, so a step sent as a string or a double is dropped, as is any
  // value outside 0 to 4.
  if (type != QMetaType::Int && type != QMetaType::LongLong) return;
  const qlonglong value = step.toLongLong();
  if (value < 0 || value > kLastStep) return;
  setCurrentStep(int(value));
}

std::vector<PermissionsCarousel::PermissionData> IntroView::permissionRows() const {
  // Each call makes new row ids.
  const PermissionsCarousel::PermissionData windowManager{QUuid::createUuid(), Permission::Accessibility,
                                                          tr("A window manager to switch windows"),
                                                          hasUniversalAccessPermission_};
  const PermissionsCarousel::PermissionData capture{QUuid::createUuid(), Permission::ScreenRecord,
                                                    tr("Window capture for window previews"),
                                                    hasRecordPermission_};
  // Step 0 checks the window manager only, step 2 both; all other steps have no rows, so "How to
  // fix" can appear only on steps 0 and 2.
  if (currentStep_ == 0) return {windowManager};
  if (currentStep_ == 2) return {windowManager, capture};
  return {};
}

bool IntroView::missingPermission() const {
  const auto rows = permissionRows();
  // With no rows, nothing counts as missing.
  return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.enabled; });
}

QString IntroView::mainButtonTitle() const {
  if (currentStep_ == kLastStep) return tr("Got it");
  return missingPermission() ? tr("How to fix") : tr("Next");
}

void IntroView::finish() {
  if (IntroWindow* window = Models::shared().applicationStateModel.introWindow()) window->close();
}

void IntroView::openSettings() {
  const auto rows = permissionRows();
  // Only the first failing row is asked for; the second is asked on a later press, once the first
  // passes.
  const auto missing = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return !row.enabled; });
  if (missing == rows.end()) return;
  // The poll may end after this view is gone: its success then changes nothing.
  QPointer<IntroView> self(this);
  if (missing->permission == Permission::Accessibility) {
    Permissions::requestAccessibility(true, [self] {
      // Setting the flag re-renders, which turns the button to "Next" or to the next fix.
      if (self) self->setHasUniversalAccessPermission(true);
    });
  } else if (missing->permission == Permission::ScreenRecord) {
    Permissions::requestScreenRecording([self] {
      if (self) self->setHasRecordPermission(true);
    });
  }
}

void IntroView::activateMainButton() {
  if (mainButton_) mainButton_->click();
}

void IntroView::nextStep() {
  ApplicationStateModel& state = Models::shared().applicationStateModel;
  // Leaving step 0 or step 2 switches its feature on before the step moves; the other steps set
  // nothing.
  if (currentStep_ == 0) state.showApplicationBages = true;
  if (currentStep_ == 2) state.enableWindowSwitch = true;
  setCurrentStep(currentStep_ + 1);
}

void IntroView::previousStep() {
  // A no-op at step 0.
  if (currentStep_ >= 1) setCurrentStep(currentStep_ - 1);
}

// For example, step 1 gives "onboarding-2@onboarding", and step 4 with the switch off gives
// "onboarding-5-off@onboarding". Step 0 gives the empty name that selects the video.
QString IntroView::pictureName(int step, const LaunchAtLogin& launchAtLogin) {
  if (step < 1 || step > kLastStep) return {};
  QString name = QStringLiteral("onboarding-%1").arg(step + 1);
  // Unavailability is tested first, so a copy that cannot start at login shows the dimmed picture
  // whatever isEnabled says.
  if (step == kLastStep && !launchAtLogin.unavailableReason().isEmpty()) {
    name += QStringLiteral("-unavailable");
  } else if (step == kLastStep && !launchAtLogin.isEnabled()) {
    name += QStringLiteral("-off");
  }
  return name + QStringLiteral("@onboarding");
}

void IntroView::renderPicture() {
  const QString name = pictureName(currentStep_, Platform::current().launchAtLogin);
  // pictureShown_ starts without a value, so the first call always builds, even for step 0's empty
  // name.
  if (pictureShown_ == name) return;
  pictureShown_ = name;
  clear(left_->layout());
  if (name.isEmpty()) {
    // A new IntroVideo is made each time step 0 is entered, so the video starts from the
    // beginning.
    picture_ = new IntroVideo(IntroVideo::resourcePath(), left_);
  } else {
    auto* image = new QLabel(left_);
    image->setObjectName(name);
    image->setScaledContents(true);
    // The pixmap is asked for at the column's size and the screen's pixel ratio.
    image->setPixmap(kit::image(QStringLiteral("shell/") + name, QSizeF(kPictureWidth, kSize.height()),
                                devicePixelRatioF()));
    image->setAutoFillBackground(true);
    picture_ = image;
  }
  left_->layout()->addWidget(picture_);
}

void IntroView::render() {
  // Read before clear() disposes of the old button.
  const bool mainHadFocus = mainButton_ && mainButton_->hasFocus();
  renderPicture();
  auto* right = static_cast<QVBoxLayout*>(right_->layout());
  clear(right);
  page_ = makePage(currentStep_, right_);
  // On the last step the page takes the spare height; on other steps the stretch after the page
  // pushes the actions to the bottom.
  right->addWidget(page_, currentStep_ == kLastStep ? 1 : 0);
  if (currentStep_ != kLastStep) right->addStretch(1);

  auto* actions = new QVBoxLayout();
  actions->setSpacing(16);
  actions->setContentsMargins(0, 0, 0, 28);
  carousel_ = new PermissionsCarousel(permissionRows(), right_);
  carousel_->setFixedWidth(kActionsWidth);
  actions->addWidget(carousel_);
  const QString title = mainButtonTitle();
  // Chosen at build time like the title; since every change re-renders, the two always match.
  auto action = currentStep_ == kLastStep ? &IntroView::finish
                : missingPermission()     ? &IntroView::openSettings
                                          : &IntroView::nextStep;
  mainButton_ = new kit::OrquellButton(
      kit::OrquellButtonType::Primary, [this, action] { (this->*action)(); }, kit::ColorScheme::Light, false,
      false,
      [title] {
        auto* label = new kit::Text(title, kit::TextStyle::buttonsAndForms(1));
        label->setColor(kit::Color::Gray::grayFF());
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(144, 36);
        return label;
      },
      right_);
  mainButton_->setAccessibleName(title);
  // Tab focus only: a click does not focus the button, so the ring appears only for keyboard
  // users.
  mainButton_->setFocusPolicy(Qt::TabFocus);
  actions->addWidget(mainButton_, 0, Qt::AlignLeft);
  right->addLayout(actions);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(0, 0, 16, 0);
  bottom->addStretch(1);
  stepper_ = new StepperView(
      kStepsCount, currentStep_, [this] { previousStep(); }, right_);
  bottom->addWidget(stepper_);
  right->addLayout(bottom);
  // The step changed under a keyboard user: the focus goes on with the new main button.
  if (mainHadFocus) {
    // Shown first because a hidden widget does not take the focus until it is shown.
    mainButton_->show();
    mainButton_->setFocus(Qt::TabFocusReason);
  }
  // The ring goes back above the children just created.
  ring_->raise();
}

void IntroView::showFix(Permission permission) {
  // One box at a time: a second request tells its cause in the box already open.
  if (!fix_) {
    // With delete-on-close, the QPointer becomes null once the box is closed, so the next report
    // builds a new box.
    fix_ = new QMessageBox(this);
    fix_->setAttribute(Qt::WA_DeleteOnClose);
    fix_->setWindowModality(Qt::NonModal);
    fix_->setWindowTitle(QStringLiteral("Halverdine"));
    fix_->setIcon(QMessageBox::Information);
    fix_->addButton(QMessageBox::Ok);
  }
  const QString notices = tr("This window notices the change within a second.");
  // The Wayland case is tested before the permission, so in a Wayland session the box names the
  // session whichever check failed.
  if (Permissions::waylandSession()) {
    fix_->setText(tr("This is a Wayland session: Halverdine needs an X11 session."));
    fix_->setInformativeText(
        tr("Under Wayland, Halverdine sees only the programs that run through X, so it can neither list "
           "nor show your windows. Log out and choose an X11 (Xorg) session on the login screen."));
  } else if (permission == Permission::Accessibility) {
    fix_->setText(tr("No window manager here lists its windows and takes activation requests."));
    fix_->setInformativeText(tr("Halverdine needs a window manager that supports the EWMH hints "
                                "_NET_CLIENT_LIST and _NET_ACTIVE_WINDOW; most do, and one may still be "
                                "starting. ") +
                             notices);
  } else {
    fix_->setText(tr("Window contents cannot be captured here."));
    fix_->setInformativeText(tr("Window previews need the X server's Composite extension, and no security "
                                "policy that forbids reading windows. ") +
                             notices);
  }
  // Non-modal, so the onboarding stays usable while the checks are polled.
  fix_->show();
  fix_->raise();
}

}  // namespace hv
