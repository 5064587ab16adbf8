#pragma once

#include <QAbstractButton>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <variant>
#include <vector>

#include "platform/LaunchAtLogin.h"
#include "platform/Signal.h"

namespace hv {
namespace kit {
class Text;
}

// A run of a key-symbol description; the key runs are bold.
struct TextRun {
  QString text;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text of runs, wrapped at word boundaries with a fixed line spacing.
class RunsText : public QWidget {
  Q_OBJECT

 public:
  RunsText(std::vector<TextRun> runs, double size, double lineSpacing, QWidget* parent = nullptr);
  QString text() const;
  const std::vector<TextRun>& runs() const { return runs_; }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSizeF layOut(QTextLayout& layout, double width) const;
  std::vector<TextRun> runs_;
  double lineSpacing_;
};

// The launch-at-login switch: shows the state and sets it, and follows changes made elsewhere (the tray
// menu's "Open at login"). Dimmed and inert where this copy cannot start at login.
class LaunchAtLoginSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit LaunchAtLoginSwitch(LaunchAtLogin& launchAtLogin, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {26, 15}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Subscription changes_;
};

// One onboarding page: an icon, a title and a description of one feature.
class OnboardingPage : public QWidget {
  Q_OBJECT

 public:
  using Description = std::variant<QString, std::vector<TextRun>>;
  OnboardingPage(const QString& icon, bool tintedIcon, const QString& title, const Description& description,
                 QWidget* parent = nullptr);
  QString title() const { return title_; }
  QString descriptionText() const;

 private:
  QString title_;
  QWidget* description_ = nullptr;
};

// The key runs name the engine's shortcuts as they are now ("Super+Tab").
std::vector<TextRun> hotkeysDescription();
std::vector<TextRun> windowsDescription();

class OnboardingHotkeys : public OnboardingPage {
  Q_OBJECT

 public:
  explicit OnboardingHotkeys(QWidget* parent = nullptr);
};
class OnboardingBookmarks : public OnboardingPage {
  Q_OBJECT

 public:
  explicit OnboardingBookmarks(QWidget* parent = nullptr);
};
class OnboardingWindows : public OnboardingPage {
  Q_OBJECT

 public:
  explicit OnboardingWindows(QWidget* parent = nullptr);
};
class OnboardingAesthetics : public OnboardingPage {
  Q_OBJECT

 public:
  explicit OnboardingAesthetics(QWidget* parent = nullptr);
};
// Adds the launch-at-login switch at the bottom, and below it why this copy cannot start at login
// when it cannot.
class OnboardingAutolaunch : public OnboardingPage {
  Q_OBJECT

 public:
  explicit OnboardingAutolaunch(QWidget* parent = nullptr);
  // The sentence that says why the switch is off; none where it works.
  kit::Text* unavailableNote() const { return unavailableNote_; }

 private:
  kit::Text* unavailableNote_ = nullptr;
};

}  // namespace hv
