#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

#include "platform/LaunchAtLogin.h"
#include "platform/Signal.h"
#include "shell/PermissionsCarousel.h"

namespace hv {

class FocusRing;
class StepperView;
namespace kit {
class OrquellButton;
}

// The onboarding: five steps of two columns, a picture (the video on step 0) and a page with the rows of
// the checks the step needs, one main button and the stepper. The main button reads "How to fix" while
// a row's check fails (it asks for the first failing one), "Next" otherwise and "Got it" on the last
// step; leaving step 0 turns the badges on, leaving step 2 window switching. The step can also be set
// through StatusBar::needChangeOnboardingStep(), which the view observes from its creation on.
class IntroView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStepsCount = 5;
  static constexpr QSize kSize{645, 468};
  static constexpr int kPictureWidth = 260;

  explicit IntroView(QWidget* parent = nullptr);

  int currentStep() const { return currentStep_; }
  void setCurrentStep(int step);
  bool hasUniversalAccessPermission() const { return hasUniversalAccessPermission_; }
  bool hasRecordPermission() const { return hasRecordPermission_; }
  void setHasUniversalAccessPermission(bool granted);
  void setHasRecordPermission(bool granted);

  // The rows of the current step, in order.
  std::vector<PermissionsCarousel::PermissionData> permissionRows() const;
  bool missingPermission() const;
  QString mainButtonTitle() const;

  // Reads both checks again.
  void refreshPermissions();
  // A step in 0...4 becomes the current step; anything else is ignored.
  void applyStepNotification(const QVariant& step);

  void finish();
  void openSettings();
  // Return: the page's main button, wherever the focus is.
  void activateMainButton();
  void nextStep();
  void previousStep();

  kit::OrquellButton* mainButton() const { return mainButton_; }
  StepperView* stepper() const { return stepper_; }
  FocusRing* focusRing() const { return ring_; }
  // The "How to fix" box while it is open.
  QMessageBox* fixBox() const { return fix_; }
  PermissionsCarousel* carousel() const { return carousel_; }
  // The left column's content: an IntroVideo on step 0, a picture otherwise.
  QWidget* picture() const { return picture_; }
  // The page of the current step.
  QWidget* page() const { return page_; }

  // The image of the left column on steps 1 to 4. The last step's shows the launch-at-login switch as
  // it is: on, off, or off and dimmed where this copy cannot start at login.
  static QString pictureName(int step, const LaunchAtLogin& launchAtLogin);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  void renderPicture();
  void showFix(Permission permission);

  int currentStep_ = 0;
  bool hasUniversalAccessPermission_ = false;
  bool hasRecordPermission_ = false;

  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  QWidget* picture_ = nullptr;
  QWidget* page_ = nullptr;
  PermissionsCarousel* carousel_ = nullptr;
  kit::OrquellButton* mainButton_ = nullptr;
  StepperView* stepper_ = nullptr;
  FocusRing* ring_ = nullptr;
  QPointer<QMessageBox> fix_;
  std::optional<QString> pictureShown_;
  Cancellables subscriptions_;
};

}  // namespace hv
