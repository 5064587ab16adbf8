/*
 * Builds the shared application state: two window slots whose store hook re-checks the activation
 * policy, and five Boolean settings that start from their stored values and write themselves back
 * through persisting(). The stored values are read through defaults_ while the fields are
 * initialised, so the reference members must already be bound by then.
 */
#include "model/ApplicationStateModel.h"

namespace hv {

ApplicationStateModel::ApplicationStateModel(UserDefaults& defaults, ApplicationShell& application)
    : defaults_(defaults),
      application_(application),
      introWindow(*this, nullptr, [this](auto) { updateActivationPolicy(); }),
      addBookmarkWindow(*this, nullptr, [this](auto) { updateActivationPolicy(); }),
      isFirstApplicationLaunch(*this, readStoredBool(kIsFirstApplicationLaunchKey, true),
                               persisting(kIsFirstApplicationLaunchKey)),
      isShowCreateBookmarkHelp(*this, readStoredBool(kIsShowCreateBookmarkHelpKey, true),
                               persisting(kIsShowCreateBookmarkHelpKey)),
      bookmarkOnlyClick(*this, readStoredBool(kBookmarkOnlyClickKey, false),
                        persisting(kBookmarkOnlyClickKey)),
      enableWindowSwitch(*this, readStoredBool(kEnableWindowSwitchKey, false),
                         persisting(kEnableWindowSwitchKey)),
      showApplicationBages(*this, readStoredBool(kShowApplicationBagesKey, false),
                           persisting(kShowApplicationBagesKey)) {}

bool ApplicationStateModel::readStoredBool(std::string_view key, bool defaultValue) const {
  return defaults_.boolValue(key).value_or(defaultValue);
}

void ApplicationStateModel::persistBool(std::string_view key) {
  // Looks the key up in settings() so that the value written is the current one of the field that
  // owns that key; a key that matches no setting writes nothing.
  for (const auto& [settingKey, field] : settings()) {
    if (key == settingKey) defaults_.set(key, field->get());
  }
}

void ApplicationStateModel::updateActivationPolicy() {
  // Only when both window slots are empty does it switch to an accessory; this method never sets
  // any other policy.
  if (!introWindow() && !addBookmarkWindow()) application_.setActivationPolicy(ActivationPolicy::Accessory);
}

}  // namespace hv
