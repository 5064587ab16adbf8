#include "platform/x11/Applications.h"

#include <algorithm>
#include <map>

namespace hv::x11 {

WindowIdentity identityOf(const ClientWindow& client, const GroupingContext& context) {
  WindowIdentity identity{QString::fromStdString(client.instance),
                          QString::fromStdString(client.windowClass),
                          QString::fromStdString(client.gtkApplicationId),
                          {}};
  const Pid owner = ownerOf(client, context.hostName);
  if (owner > 0 && context.executable) {
    identity.executable = [owner, &context]() -> std::optional<QString> {
      const auto program = context.executable(owner);
      if (!program) return std::nullopt;
      return QString::fromStdString(*program);
    };
  }
  return identity;
}

std::string applicationName(const ClientWindow& client, const std::optional<DesktopEntry>& entry) {
  if (entry && !entry->name.isEmpty()) return entry->name.toStdString();
  if (!client.windowClass.empty()) return client.windowClass;
  return client.instance;
}

std::vector<Application> groupApplications(const std::vector<ClientWindow>& clients,
                                           const GroupingContext& context) {
  std::vector<Application> applications;
  std::map<Pid, std::size_t> indexOf;
  for (const ClientWindow& client : clients) {
    // Our panels never count; our other windows (the editor, the onboarding) do while they are shown,
    // so that a switch can go back to them.
    if (client.panel) continue;
    const Pid owner = ownerOf(client, context.hostName);
    auto [it, isNew] = indexOf.try_emplace(owner, applications.size());
    if (isNew) {
      Application app;
      app.entry = context.entries.match(identityOf(client, context));
      app.info.processIdentifier = owner;
      if (app.entry) {
        app.info.bundleIdentifier = app.entry->id.toStdString();
        app.info.bundleURL = app.entry->url().toString().toStdString();
      } else if (!client.windowClass.empty() || !client.instance.empty()) {
        app.info.bundleIdentifier = client.windowClass.empty() ? client.instance : client.windowClass;
      }
      if (owner > 0 && context.launchDate) app.info.launchDate = context.launchDate(owner);
      app.info.localizedName = applicationName(client, app.entry);
      app.info.activationPolicy = ActivationPolicy::Accessory;
      applications.push_back(std::move(app));
    }
    Application& app = applications[it->second];
    app.windows.push_back(client.window);
    if (!client.types.empty() && client.types.front() == context.atoms.NET_WM_WINDOW_TYPE_DESKTOP)
      app.info.drawsDesktop = true;
    const bool skipsTaskbar = std::find(client.states.begin(), client.states.end(),
                                        context.atoms.NET_WM_STATE_SKIP_TASKBAR) != client.states.end();
    if (windowLevelOf(client, context.atoms) == 0 && !skipsTaskbar)
      app.info.activationPolicy = ActivationPolicy::Regular;
  }
  return applications;
}

}  // namespace hv::x11
