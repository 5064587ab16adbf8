#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QVariant>

#include <functional>

#include "platform/Platform.h"
#include "platform/Published.h"
#include "platform/Signal.h"
#include "shell/Updater.h"

namespace hv {

// The program's tray item and its menu: the bookmark editor, four switches (launch at login and three
// stored settings), the update check, the product site, the onboarding and quitting. Each switch's
// check mark follows its value; a switch that needs a check that fails opens the onboarding at the step
// that explains it and stays off. The silent update check runs at start and every 12 hours; a found
// update changes the icon and the update item. Where the desktop has no tray the hotkeys still work.
class StatusBar : public QObject {
  Q_OBJECT

 public:
  static constexpr Duration kUpdateCheckInterval{std::chrono::hours(12)};
  static constexpr int kBadgesStep = 0;
  static constexpr int kWindowSwitchingStep = 2;

  // `siteAddress`: the product site, left out of the menu when empty.
  StatusBar(Platform& platform, Updater& updater, QString siteAddress);
  ~StatusBar() override;

  // "NeedChangeOnboardingStep": the step the onboarding should show. Only an integer is a step.
  static Signal<QVariant>& needChangeOnboardingStep();

  // Sets the icon and builds a new menu. The old menu goes once it is closed.
  void buildMenu();

  // The menu's actions.
  void addBookmark();
  void toggleLaunch();
  void toggleAppBagesVisibility();
  void toggleBookmarkClick();
  void toggleWindowSwitching();
  void checkForUpdates();
  void openAppSite();
  void howItWorks();
  void quit();

  // Shows a message at the tray item and on standard error.
  void announce(const QString& text);

  // "Halverdine.example" for "https://halverdine.example/": the site's host, first letter in capitals.
  static QString siteTitle(const QString& address);
  // The icon's image name for the current state and the desktop's colours.
  QString iconName() const;

  bool hasUpdate = false;
  QSystemTrayIcon* statusBar = nullptr;
  QMenu* mainMenu() const { return mainMenu_; }
  QAction* addBookmarkMenuItem = nullptr;
  QAction* startAtLoginMenuItem = nullptr;
  QAction* enableAppBagesMenuItem = nullptr;
  QAction* openBookmarkClick = nullptr;
  QAction* enableWindowSwitchMenuItem = nullptr;
  QAction* checkUpdatesItem = nullptr;
  QAction* halverdineComMenuItem = nullptr;
  QAction* howItWorksMenuItem = nullptr;
  QAction* quitMenuItem = nullptr;

  // Where links go (the desktop's URL handler) and how a user's update check is told (a dialog).
  std::function<void(const QUrl&)> openUrl;
  std::function<void(const Updater::Outcome&)> showUpdateOutcome;

 private:
  QAction* addItem(QMenu& menu, const QString& title, void (StatusBar::*action)(), bool checkable = false);
  // A switch that needs the checks: on when they pass, else the onboarding at `step`.
  void toggleGated(Published<bool>& setting, bool allowed, int step);
  void refreshChecks();
  void setUpdate(bool found);
  void showOutcomeDialog(const Updater::Outcome& outcome);

  Platform& platform_;
  Updater& updater_;
  QString siteAddress_;
  QPointer<QMenu> mainMenu_;
  Cancellables cancellable_;
  WorkItemPtr updateTimer_;
};

}  // namespace hv
