#include "platform/x11/Applications.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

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
  if (owner > 0 && context.commandLine) {
    identity.commandLine = [owner, &context] {
      QStringList arguments;
      for (const std::string& argument : context.commandLine(owner))
        arguments << QString::fromStdString(argument);
      return arguments;
    };
  }
  return identity;
}

std::string applicationName(const ClientWindow& client, const std::optional<DesktopEntry>& entry) {
  if (entry && !entry->name.isEmpty()) return entry->name.toStdString();
  if (!client.windowClass.empty()) return client.windowClass;
  return client.instance;
}

namespace {

// What joins local processes into one application: the id of their desktop entry, else the program file,
// the script (a file or a module) and the window class (instance and class) of their first windows.
using GroupKey = std::tuple<QString, std::string, std::string, std::string, std::string>;

// Tk names the window of a second copy of one program "<name> #2", a third "<name> #3": the copies
// are one program all the same. Tk numbers the windows of all its programs alike, though (any program
// that keeps its default name is "tk"): the number is dropped only where a script names the program.
std::string withoutCopyNumber(const std::string& instance) {
  const auto mark = instance.rfind(" #");
  if (mark == std::string::npos || mark + 2 == instance.size()) return instance;
  const bool number = std::all_of(instance.begin() + std::ptrdiff_t(mark) + 2, instance.end(),
                                  [](unsigned char c) { return std::isdigit(c); });
  return number ? instance.substr(0, mark) : instance;
}

// None for a process that joins no other: an X client whose process is unknown (remote, or saying
// nothing), our own process, and a process whose program file cannot be read.
std::optional<GroupKey> groupKeyOf(const ClientWindow& client, Pid owner,
                                   const std::optional<DesktopEntry>& entry, const GroupingContext& context) {
  if (owner <= 0 || owner == context.ownPid) return std::nullopt;
  if (entry) return GroupKey{entry->id, {}, {}, {}, {}};
  const auto program = context.executable ? context.executable(owner) : std::nullopt;
  if (!program || program->empty()) return std::nullopt;
  const auto script = context.script ? context.script(owner) : std::nullopt;
  if (!script) return GroupKey{{}, *program, {}, client.instance, client.windowClass};
  return GroupKey{{}, *program, *script, withoutCopyNumber(client.instance), client.windowClass};
}

// Puts a process, by its first window, into the application of its group when another process of that
// group came first, else into a new application; gives the application's index.
std::size_t placeProcess(std::vector<Application>& applications, std::map<GroupKey, std::size_t>& byKey,
                         const ClientWindow& client, Pid owner, const GroupingContext& context) {
  bool byProgram = false;
  std::optional<DesktopEntry> entry = context.entries.match(identityOf(client, context), &byProgram);
  std::optional<Date> launchDate;
  if (owner > 0 && context.launchDate) launchDate = context.launchDate(owner);
  if (const auto key = groupKeyOf(client, owner, entry, context)) {
    const auto [known, isNew] = byKey.try_emplace(*key, applications.size());
    if (!isNew) {
      Application& app = applications[known->second];
      app.processes.push_back(owner);
      if (launchDate && (!app.info.launchDate || *launchDate < *app.info.launchDate))
        app.info.launchDate = launchDate;
      return known->second;
    }
  }
  Application app;
  app.processes = {owner};
  const bool byEntry = entry && owner > 0 && owner != context.ownPid;
  app.info.processIdentifier = byEntry ? context.entries.applicationId(entry->id) : owner;
  if (entry) {
    app.info.bundleIdentifier = entry->id.toStdString();
    app.info.bundleURL = entry->url().toString().toStdString();
  } else if (!client.windowClass.empty() || !client.instance.empty()) {
    app.info.bundleIdentifier = client.windowClass.empty() ? client.instance : client.windowClass;
  }
  app.info.launchDate = launchDate;
  app.info.localizedName = applicationName(client, entry);
  app.info.activationPolicy = ActivationPolicy::Accessory;
  app.entry = std::move(entry);
  app.entryByProgram = byProgram;
  applications.push_back(std::move(app));
  return applications.size() - 1;
}

// An application with an identity that no process had at the last comparison takes the earlier identity
// of its first process whose earlier identity no other application has now.
void keepEarlierIdentities(std::vector<Application>& applications, const std::map<Pid, Pid>& earlier) {
  std::set<Pid> known, taken;
  for (const auto& [process, identity] : earlier) known.insert(identity);
  for (const Application& app : applications) taken.insert(app.info.processIdentifier);
  for (Application& app : applications) {
    if (known.count(app.info.processIdentifier)) continue;
    for (const Pid process : app.processes) {
      const auto had = earlier.find(process);
      if (had == earlier.end() || !taken.insert(had->second).second) continue;
      app.info.processIdentifier = had->second;
      break;
    }
  }
}

}  // namespace

std::vector<Application> groupApplications(const std::vector<ClientWindow>& clients,
                                           const GroupingContext& context) {
  std::vector<Application> applications;
  std::map<Pid, std::size_t> indexOf;
  std::map<GroupKey, std::size_t> indexOfGroup;
  for (const ClientWindow& client : clients) {
    // Our panels never count; our other windows (the editor, the onboarding) do while they are shown,
    // so that a switch can go back to them.
    if (client.panel) continue;
    const Pid owner = ownerOf(client, context.hostName);
    auto [it, isNew] = indexOf.try_emplace(owner);
    if (isNew) it->second = placeProcess(applications, indexOfGroup, client, owner, context);
    Application& app = applications[it->second];
    app.windows.push_back(client.window);
    if (!client.types.empty() && client.types.front() == context.atoms.NET_WM_WINDOW_TYPE_DESKTOP)
      app.info.drawsDesktop = true;
    const bool skipsTaskbar = std::find(client.states.begin(), client.states.end(),
                                        context.atoms.NET_WM_STATE_SKIP_TASKBAR) != client.states.end();
    if (windowLevelOf(client, context.atoms) == 0 && !skipsTaskbar)
      app.info.activationPolicy = ActivationPolicy::Regular;
  }
  if (context.earlierIdentities) {
    if (const auto earlier = context.earlierIdentities()) keepEarlierIdentities(applications, *earlier);
  }
  return applications;
}

const Application* findApplication(const std::vector<Application>& applications, Pid identity) {
  for (const Application& app : applications) {
    if (app.info.processIdentifier == identity) return &app;
  }
  return nullptr;
}

const Application* applicationOfProcess(const std::vector<Application>& applications, Pid process) {
  for (const Application& app : applications) {
    if (std::find(app.processes.begin(), app.processes.end(), process) != app.processes.end()) return &app;
  }
  return nullptr;
}

}  // namespace hv::x11
