/*
 * Builds the tray icon and its menu, and ties the menu's switches to the stored settings, to
 * launch at login and to the updater. The constructor subscribes to the settings, to look changes
 * and to the updater's signals, then starts the silent check; it never calls buildMenu directly.
 * The first menu comes from an outside call or from the first update result, because setUpdate
 * rebuilds. Every rebuild replaces all item pointers, and the switches that need permissions go
 * through toggleGated, which either flips the setting or opens the onboarding at a step.
 */
#include "shell/StatusBar.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include <iostream>
#include <optional>

#include "model/BookmarkCore.h"
#include "model/Models.h"
#include "model/WindowsCore.h"
#include "platform/Appearance.h"
#include "switcher/SwitcherCore.h"
#include "uikit/Environment.h"
#include "uikit/Images.h"

namespace hv {
namespace {

// The settings' sinks can fire before buildMenu has made the items, so a null item is skipped.
void setChecked(QAction* item, bool on) {
  if (item) item->setChecked(on);
}

// The desktop's panel is taken to follow the desktop's look: a dark one gets the light glyph.
bool darkScheme() {
  return kit::environmentColorScheme(nullptr) == kit::ColorScheme::Dark;
}

// A dark desktop whose Qt palette stayed light (no platform theme follows the desktop): the menu gets
// dark colours of its own, beside the light glyph. Otherwise the menu keeps the application's palette.
std::optional<QPalette> menuPalette() {
  QPalette palette = QGuiApplication::palette();
  // A window lightness below 128 means the palette is already dark, so nothing is overridden; a
  // light desktop gets no override either.
  if (!darkScheme() || palette.color(QPalette::Window).lightness() < 128) return std::nullopt;
  const QColor background(0x2C, 0x2C, 0x2E);
  const QColor text(0xF2, 0xF2, 0xF7);
  for (const auto role : {QPalette::Window, QPalette::Button}) palette.setColor(role, background);
  palette.setColor(QPalette::Base, QColor(0x48, 0x48, 0x4A));  // the check boxes, apart from the background
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, text);
    palette.setColor(QPalette::Disabled, role, QColor(0x8E, 0x8E, 0x93));
  }
  palette.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4A));
  palette.setColor(QPalette::Mid, QColor(0x3A, 0x3A, 0x3C));
  palette.setColor(QPalette::Dark, QColor(0x1C, 0x1C, 0x1E));
  return palette;
}

// One pixmap per common tray size, so the panel picks the size it draws at; a name such as
// tray-logo@dark loads shell/tray-logo@dark.
QIcon trayIcon(const QString& name) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48})
    icon.addPixmap(kit::image(QStringLiteral("shell/") + name, QSizeF(size, size)));
  return icon;
}

}  // namespace

StatusBar::StatusBar(Platform& platform, Updater& updater, QString siteAddress)
    : platform_(platform), updater_(updater), siteAddress_(std::move(siteAddress)) {
  // Both are public, so a caller can replace them; the update dialog is reached only through
  // showUpdateOutcome.
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  showUpdateOutcome = [this](const Updater::Outcome& outcome) { showOutcomeDialog(outcome); };
  // Parented to this object, so Qt deletes the tray icon along with the StatusBar.
  statusBar = new QSystemTrayIcon(this);
  // A left click opens the menu too, not only a right one.
  connect(statusBar, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Trigger is the plain click; the context click already shows the menu given to
    // setContextMenu. Until the first buildMenu, mainMenu_ is null and a click does nothing.
    if (reason == QSystemTrayIcon::Trigger && mainMenu_) mainMenu_->popup(QCursor::pos());
  });
  // Only a warning on standard error; construction goes on as usual.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    std::cerr
        << "halverdine: this desktop shows no tray, so there is no menu; the hotkeys work all the same\n";
  }

  ApplicationStateModel& state = Models::shared().applicationStateModel;
  // Every connection made here is kept in cancellable_; the callbacks capture this and reach the
  // menu items only through setChecked's null guard.
  cancellable_.push_back(platform_.launchAtLogin.enabledChanged.connect(
      [this](bool on) { setChecked(startAtLoginMenuItem, on); }));
  cancellable_.push_back(
      state.showApplicationBages.sink([this](bool on) { setChecked(enableAppBagesMenuItem, on); }));
  cancellable_.push_back(
      state.bookmarkOnlyClick.sink([this](bool on) { setChecked(openBookmarkClick, on); }));
  cancellable_.push_back(
      state.enableWindowSwitch.sink([this](bool on) { setChecked(enableWindowSwitchMenuItem, on); }));
  // Switching windows turned on reads the windows' elements; those of the start are the switcher's own
  // first read, so that nothing of the engine runs before it starts.
  cancellable_.push_back(state.enableWindowSwitch.onStore([](bool on) {
    if (on) SwitcherCore::reloadWindowsAXUI(std::nullopt);
  }));
  // A new look gets its glyph and menu colours; before the first menu there is nothing to redo.
  cancellable_.push_back(Appearance::current().changed.connect([this] {
    if (mainMenu_) buildMenu();
  }));
  // Both results rebuild the menu through setUpdate, so the icon and the update item's title
  // follow the last check.
  cancellable_.push_back(updater_.updateFound.connect([this](const UpdateInfo&) { setUpdate(true); }));
  cancellable_.push_back(updater_.noUpdateFound.connect([this] { setUpdate(false); }));
  cancellable_.push_back(updater_.userCheckFinished.connect(
      [this](const Updater::Outcome& outcome) { showUpdateOutcome(outcome); }));

  // The first check runs at once. Without a fetcher it finishes synchronously, so setUpdate and
  // buildMenu can run before the constructor returns.
  updater_.checkSilently();
  // Repeats every kUpdateCheckInterval (12 hours) on the main queue; the handle is kept so the
  // destructor can cancel it.
  updateTimer_ =
      platform_.mainQueue.scheduleRepeating(kUpdateCheckInterval, [this] { updater_.checkSilently(); });
}

StatusBar::~StatusBar() {
  // Cancelled first, so no later tick calls checkSilently through a destroyed StatusBar.
  if (updateTimer_) updateTimer_->cancel();
  // The menu is made with no Qt parent, so it is deleted here; mainMenu_ is a QPointer and reads
  // null if the menu is already gone.
  delete mainMenu_;
}

Signal<QVariant>& StatusBar::needChangeOnboardingStep() {
  // A function-local static: one signal shared by every caller, built on first use.
  static Signal<QVariant> notification;
  return notification;
}

QString StatusBar::iconName() const {
  // Example: an update found on a dark desktop gives tray-logo-notification@dark.
  const QString name = hasUpdate ? QStringLiteral("tray-logo-notification") : QStringLiteral("tray-logo");
  return darkScheme() ? name + QStringLiteral("@dark") : name;
}

QString StatusBar::siteTitle(const QString& address) {
  QUrl url(address);
  if (url.scheme().isEmpty()) url = QUrl(QStringLiteral("http://") + address);
  QString host = url.host();
  // Only the first letter changes: example.org becomes Example.org.
  if (!host.isEmpty()) host[0] = host[0].toUpper();
  return host;
}

void StatusBar::buildMenu() {
  // Held in a QPointer so the checks at the end see null if the old menu was deleted meanwhile.
  QPointer<QMenu> old = mainMenu_;
  auto* menu = new QMenu();
  if (const auto palette = menuPalette()) menu->setPalette(*palette);
  addBookmarkMenuItem = addItem(*menu, tr("Add a bookmark"), &StatusBar::addBookmark);
  menu->addSeparator();
  startAtLoginMenuItem = addItem(*menu, tr("Open at login"), &StatusBar::toggleLaunch, true);
  // A copy that cannot start at login keeps the item off and inert, and says why when pointed at.
  const QString whyNot = platform_.launchAtLogin.unavailableReason();
  // An empty reason means launch at login is available; any text disables the item and becomes its
  // tooltip.
  startAtLoginMenuItem->setEnabled(whyNot.isEmpty());
  startAtLoginMenuItem->setToolTip(whyNot);
  // Qt menus hide item tooltips by default, so they are turned on only when there is a reason to
  // show.
  menu->setToolTipsVisible(!whyNot.isEmpty());
  enableAppBagesMenuItem =
      addItem(*menu, tr("Show notifications"), &StatusBar::toggleAppBagesVisibility, true);
  openBookmarkClick =
      addItem(*menu, tr("Open bookmarks only by click"), &StatusBar::toggleBookmarkClick, true);
  enableWindowSwitchMenuItem =
      addItem(*menu, tr("Switching app windows"), &StatusBar::toggleWindowSwitching, true);
  menu->addSeparator();
  // A build without a feed has nothing to check: no item, as for the site.
  checkUpdatesItem = updater_.hasFeed()
                         ? addItem(*menu, hasUpdate ? tr("New update ready") : tr("Check for updates"),
                                   &StatusBar::checkForUpdates)
                         : nullptr;
  // An empty siteAddress_ gives an empty title, so there is no site item and halverdineComMenuItem
  // stays null.
  const QString site = siteTitle(siteAddress_);
  halverdineComMenuItem = site.isEmpty() ? nullptr : addItem(*menu, site, &StatusBar::openAppSite);
  howItWorksMenuItem = addItem(*menu, tr("How it works"), &StatusBar::howItWorks);
  menu->addSeparator();
  quitMenuItem = addItem(*menu, tr("Quit"), &StatusBar::quit);
  // The new items start unchecked, so their marks are read once here; later changes arrive through
  // the sinks connected in the constructor.
  refreshChecks();
  // The autostart entry is a file the user may change meanwhile.
  connect(menu, &QMenu::aboutToShow, this,
          [this] { setChecked(startAtLoginMenuItem, platform_.launchAtLogin.isEnabled()); });

  // Set on every rebuild, which is how a found update or a new colour scheme reaches the glyph.
  statusBar->setIcon(trayIcon(iconName()));
  statusBar->setToolTip(QStringLiteral("Halverdine"));
  statusBar->setContextMenu(menu);
  statusBar->show();
  // Stored before the old menu is dealt with, so a tray click already pops up the new one.
  mainMenu_ = menu;
  // An open menu is never pulled away from under the pointer: it goes once closed.
  if (old && old->isVisible()) {
    // deleteLater defers the deletion until control returns to the event loop, so the menu is not
    // destroyed while its own hide signal is being delivered.
    connect(old, &QMenu::aboutToHide, old, &QObject::deleteLater);
  } else if (old) {
    old->deleteLater();
  }
}

// Each item calls a member function on this; with this as the connection's context, the connection
// ends when the StatusBar goes.
QAction* StatusBar::addItem(QMenu& menu, const QString& title, void (StatusBar::*action)(), bool checkable) {
  QAction* item = menu.addAction(title);
  item->setCheckable(checkable);
  connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
  return item;
}

void StatusBar::refreshChecks() {
  const ApplicationStateModel& state = Models::shared().applicationStateModel;
  // Launch at login is read from the platform each time; the other three come from the shared
  // model.
  setChecked(startAtLoginMenuItem, platform_.launchAtLogin.isEnabled());
  setChecked(enableAppBagesMenuItem, state.showApplicationBages());
  setChecked(openBookmarkClick, state.bookmarkOnlyClick());
  setChecked(enableWindowSwitchMenuItem, state.enableWindowSwitch());
}

void StatusBar::addBookmark() {
  SwitcherCore::hidePanels(false);
  BookmarkCore::openAddBookmark();
}

void StatusBar::toggleLaunch() {
  // Flips the real state rather than the item's check mark, so a stale mark cannot invert the
  // toggle; refreshChecks then shows the result.
  platform_.launchAtLogin.setEnabled(!platform_.launchAtLogin.isEnabled());
  refreshChecks();
}

void StatusBar::toggleAppBagesVisibility() {
  // Only the accessibility check gates this. It is evaluated before the call, even when the click
  // turns the setting off.
  toggleGated(Models::shared().applicationStateModel.showApplicationBages,
              platform_.accessibility.isProcessTrusted(false), kBadgesStep);
}

void StatusBar::toggleBookmarkClick() {
  // Not gated: no permission is needed to flip it.
  Models::shared().applicationStateModel.bookmarkOnlyClick.modify([](bool& on) { on = !on; });
  refreshChecks();
}

void StatusBar::toggleWindowSwitching() {
  Accessibility& accessibility = platform_.accessibility;
  // Both checks must pass; with &&, screen capture is asked only when the process is trusted.
  toggleGated(Models::shared().applicationStateModel.enableWindowSwitch,
              accessibility.isProcessTrusted(false) && accessibility.screenCaptureAllowed(),
              kWindowSwitchingStep);
}

void StatusBar::toggleGated(Published<bool>& setting, bool allowed, int step) {
  // Turning off is never gated. Example: window switching is off, accessibility is granted but
  // screen capture denied, so allowed is false. The intro window opens at step 2 and the setting
  // stays false.
  if (setting()) {
    setting = false;
  } else if (allowed) {
    setting = true;
  } else {
    WindowsCore::shared().showIntroWindow();
    needChangeOnboardingStep().send(QVariant(step));
  }
  // Needed in every branch: Qt toggles a checkable item's mark on trigger, so a refused switch
  // would show as on until its mark is reset here.
  refreshChecks();
}

void StatusBar::checkForUpdates() {
  // The result comes back through userCheckFinished to showUpdateOutcome, and also rebuilds the
  // menu via updateFound or noUpdateFound.
  updater_.checkInteractively();
}

void StatusBar::openAppSite() {
  if (siteAddress_.isEmpty()) return;
  QUrl url(siteAddress_);
  if (url.scheme().isEmpty()) url = QUrl(QStringLiteral("http://") + siteAddress_);
  if (url.isValid()) openUrl(url);
}

void StatusBar::howItWorks() {
  WindowsCore::shared().showIntroWindow();
}

void StatusBar::quit() {
  platform_.application.terminate();
}

void StatusBar::announce(const QString& text) {
  // Written to standard error first, so the text is kept even where there is no tray to show it.
  std::cerr << "halverdine: " << text.toStdString() << "\n";
  if (QSystemTrayIcon::isSystemTrayAvailable()) statusBar->showMessage(QStringLiteral("Halverdine"), text);
}

void StatusBar::setUpdate(bool found) {
  // Any result rebuilds the whole menu, even when hasUpdate did not change.
  hasUpdate = found;
  buildMenu();
}

void StatusBar::showOutcomeDialog(const Updater::Outcome& outcome) {
  auto* box = new QMessageBox();
  // Parentless and shown without blocking; WA_DeleteOnClose frees it once it is closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(QStringLiteral("Halverdine"));
  switch (outcome.kind) {
    case Updater::Outcome::Kind::Available: {
      box->setText(tr("Halverdine %1 is available.").arg(outcome.update.version));
      box->setInformativeText(tr("Install it with your package manager or from the release page."));
      QPushButton* open = box->addButton(tr("Open the release page"), QMessageBox::AcceptRole);
      box->addButton(QMessageBox::Close);
      // The page is captured by value, so the button still works after outcome is gone.
      connect(open, &QPushButton::clicked, this, [this, page = outcome.update.page] { openUrl(page); });
      break;
    }
    case Updater::Outcome::Kind::UpToDate:
      box->setText(tr("You're up to date."));
      box->addButton(QMessageBox::Ok);
      break;
    case Updater::Outcome::Kind::Failed:
      box->setIcon(QMessageBox::Warning);
      box->setText(tr("Couldn't check for updates"));
      // The reason text comes from the fetcher, the feed parser or evaluate, for example "The
      // update feed has no https page."
      box->setInformativeText(outcome.reason);
      box->addButton(QMessageBox::Ok);
      break;
  }
  box->show();
}

}  // namespace hv
