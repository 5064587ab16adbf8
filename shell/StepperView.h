#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace hv {

// The onboarding's stepper: from step 1 on a back button, then one dot per step, the current one blue.
class StepperView : public QWidget {
  Q_OBJECT

 public:
  StepperView(int countSteps, int currentStep, std::function<void()> action, QWidget* parent = nullptr);

  int countSteps() const { return countSteps_; }
  int currentStep() const { return currentStep_; }
  // Null on step 0.
  QAbstractButton* backButton() const { return back_; }

 private:
  int countSteps_;
  int currentStep_;
  QAbstractButton* back_ = nullptr;
};

// The back button's look: a 20 x 20 rounded square, #F1F1F1 while pressed, #F6F6F6 while hovered, else
// clear, with the arrow tinted #B7B7B7 while pressed or hovered, else #DCDCDC.
class StepperButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit StepperButton(QWidget* parent = nullptr);
  bool hovered() const { return hover_; }
  QSize sizeHint() const override { return {20, 20}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hover_ = false;
};

}  // namespace hv
