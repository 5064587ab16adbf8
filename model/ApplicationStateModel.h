#pragma once

#include <array>
#include <string_view>

#include "platform/ApplicationShell.h"
#include "platform/Published.h"
#include "platform/UserDefaults.h"

namespace hv {

// The program's own windows, defined by the shell and the editor; the model only records them.
class IntroWindow;
class AddBookmarkWindow;

// The five stored settings and the program's own open windows. Each setting is read once here and
// written after every store; when the last own window closes the program becomes an accessory again.
class ApplicationStateModel : public ObservableObject {
 public:
  static constexpr const char* kIsFirstApplicationLaunchKey = "isFirstApplicationLaunch_20-05-2024";
  static constexpr const char* kIsShowCreateBookmarkHelpKey = "isShowCreateBookmarkHelp";
  static constexpr const char* kBookmarkOnlyClickKey = "bookmarkOnlyClick";
  static constexpr const char* kEnableWindowSwitchKey = "enableWindowSwitch";
  static constexpr const char* kShowApplicationBagesKey = "showApplicationBages";

  ApplicationStateModel(UserDefaults& defaults, ApplicationShell& application);

 private:
  // Before the fields: they read their stored values while they are initialised.
  UserDefaults& defaults_;
  ApplicationShell& application_;

 public:
  Published<IntroWindow*> introWindow;
  Published<AddBookmarkWindow*> addBookmarkWindow;
  Published<bool> isFirstApplicationLaunch;
  Published<bool> isShowCreateBookmarkHelp;
  Published<bool> bookmarkOnlyClick;
  Published<bool> enableWindowSwitch;
  Published<bool> showApplicationBages;

  // The stored value when it is a Boolean; the default when it is absent or of another kind.
  bool readStoredBool(std::string_view key, bool defaultValue) const;
  void persistBool(std::string_view key);
  void updateActivationPolicy();

 private:
  Published<bool>::StoreHook persisting(const char* key) {
    return [this, key](bool) { persistBool(key); };
  }
  std::array<std::pair<const char*, Published<bool>*>, 5> settings() {
    return {{{kIsFirstApplicationLaunchKey, &isFirstApplicationLaunch},
             {kIsShowCreateBookmarkHelpKey, &isShowCreateBookmarkHelp},
             {kBookmarkOnlyClickKey, &bookmarkOnlyClick},
             {kEnableWindowSwitchKey, &enableWindowSwitch},
             {kShowApplicationBagesKey, &showApplicationBages}}};
  }
};

}  // namespace hv
