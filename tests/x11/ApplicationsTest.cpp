#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/x11/Applications.h"

namespace hv::x11 {
namespace {

Atoms testAtoms() {
  Atoms atoms{};
  xcb_atom_t next = 500;
  for (xcb_atom_t* a = &atoms.NET_SUPPORTED; a <= &atoms.HALVERDINE_PANEL; ++a) *a = next++;
  return atoms;
}

class ApplicationsTest : public ::testing::Test {
 protected:
  ClientWindow window(xcb_window_t id, Pid pid, std::string machine, std::string windowClass) {
    ClientWindow c;
    c.window = id;
    c.clientBase = id & ~0xFFu;  // one X client per 0x100 windows here
    c.reportedPid = pid;
    c.machine = std::move(machine);
    c.instance = windowClass;
    c.windowClass = std::move(windowClass);
    return c;
  }

  std::vector<Application> group(const std::vector<ClientWindow>& clients) {
    const auto known = [this](Pid pid) { return programs.count(pid) > 0; };
    return groupApplications(
        clients,
        {atoms, "here", kOwnPid, entries,
         [](Pid pid) { return std::optional(Date(std::chrono::seconds(pid))); },
         [=, this](Pid pid) { return known(pid) ? std::optional(programs.at(pid).first) : std::nullopt; },
         [](Pid) { return std::vector<std::string>(); },
         [=, this](Pid pid) {
           return known(pid) && !programs.at(pid).second.empty() ? std::optional(programs.at(pid).second)
                                                                 : std::nullopt;
         },
         [this] { return std::make_shared<const std::map<Pid, Pid>>(earlier); }});
  }
  std::vector<std::vector<Pid>> processesOf(const std::vector<Application>& apps) {
    std::vector<std::vector<Pid>> processes;
    for (const Application& app : apps) processes.push_back(app.processes);
    return processes;
  }

  static constexpr Pid kOwnPid = 999;
  const Atoms atoms = testAtoms();
  // The program file and script file (empty: none) of each process; a process not listed is unknown.
  std::map<Pid, std::pair<std::string, std::string>> programs;
  // The identities of the processes' applications at the last comparison.
  std::map<Pid, Pid> earlier;
  QTemporaryDir dir;
  // Written before the folder is first read: the terminal's entry, and two entries of one program that
  // its windows' classes tell apart.
  const bool written = [this] {
    const auto write = [this](const char* name, const QByteArray& text) {
      QFile file(dir.path() + "/" + name);
      return file.open(QIODevice::WriteOnly) && file.write("[Desktop Entry]\nType=Application\n" + text) > 0;
    };
    return write("debian-xterm.desktop", "Name=XTerm\nExec=xterm\nStartupWMClass=XTerm\n") &&
           write("alpha.desktop", "Name=Alpha\nExec=xterm -class Alpha\nStartupWMClass=Alpha\n") &&
           write("beta.desktop", "Name=Beta\nExec=xterm -class Beta\nStartupWMClass=Beta\n");
  }();
  DesktopEntries entries{{dir.path()}};
};

TEST_F(ApplicationsTest, WindowsOfOneLocalProcessFormOneApplication) {
  const auto apps = group({window(0x100, 10, "here", "XTerm"), window(0x200, 20, "here.example.org", "Other"),
                           window(0x101, 10, "here", "XTerm")});
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[0].info.processIdentifier, entries.applicationId("debian-xterm"));
  EXPECT_EQ(apps[0].processes, std::vector<Pid>{10});
  EXPECT_EQ(apps[0].windows, (std::vector<xcb_window_t>{0x100, 0x101}));
  EXPECT_EQ(apps[0].info.bundleIdentifier, "debian-xterm");
  EXPECT_EQ(apps[0].info.bundleURL,
            QUrl::fromLocalFile(dir.path() + "/debian-xterm.desktop").toString().toStdString());
  EXPECT_EQ(apps[0].info.localizedName, "XTerm");
  EXPECT_EQ(apps[0].info.launchDate, Date(std::chrono::seconds(10)));
  EXPECT_EQ(apps[0].info.activationPolicy, ActivationPolicy::Regular);
  // Without a desktop entry the window class stands in.
  EXPECT_EQ(apps[1].info.processIdentifier, 20);
  EXPECT_EQ(apps[1].info.bundleIdentifier, "Other");
  EXPECT_EQ(apps[1].info.bundleURL, std::nullopt);
}

// Windows forwarded over a secure shell: the server names the local shell as their owner, but each names
// another machine. Every forwarded client is an application of its own, none of them the local terminal's
// nor the other clients' (the first one's entry must not claim a browser).
TEST_F(ApplicationsTest, ForwardedWindowsAreRemoteWhateverLocalProcessCarriesThem) {
  const Pid shell = 50;
  programs[shell] = {"/usr/bin/ssh", ""};
  const auto forwarded = [&](xcb_window_t id, std::string machine, std::string windowClass) {
    ClientWindow w = window(id, 4321, std::move(machine), std::move(windowClass));  // the remote pid
    w.serverPid = shell;
    return w;
  };
  for (const char* machine : {"elsewhere", "elsewhere.example.org"}) {
    const auto apps = group({window(0x100, 10, "here", "XTerm"), forwarded(0x800, machine, "XTerm"),
                             forwarded(0x900, machine, "Browser"), forwarded(0x801, machine, "XTerm")});
    ASSERT_EQ(apps.size(), 3u) << machine;
    EXPECT_EQ(apps[0].windows, std::vector<xcb_window_t>{0x100}) << machine;
    EXPECT_EQ(apps[1].windows, (std::vector<xcb_window_t>{0x800, 0x801})) << machine;
    EXPECT_EQ(apps[2].windows, std::vector<xcb_window_t>{0x900}) << machine;
    EXPECT_EQ(apps[1].info.bundleIdentifier, "debian-xterm") << "still the terminal's entry";
    EXPECT_EQ(apps[2].info.bundleIdentifier, "Browser");
    for (const auto& app : {apps[1], apps[2]}) {
      EXPECT_LT(app.info.processIdentifier, 0) << machine;
      EXPECT_EQ(app.info.launchDate, std::nullopt) << "neither the shell's nor the remote pid's";
      EXPECT_EQ(applicationOfProcess(apps, shell), nullptr);
    }
  }
  // The server's word still holds for a client that names this machine, or none.
  for (const char* machine : {"here", "here.example.org", "HERE", "Here.Example.Org", ""}) {
    const auto apps = group({window(0x100, 10, "here", "XTerm"), forwarded(0x800, machine, "Other")});
    ASSERT_EQ(apps.size(), 2u) << machine;
    EXPECT_EQ(apps[1].processes, std::vector<Pid>{shell}) << machine;
  }
}

TEST_F(ApplicationsTest, RemoteOrPidlessWindowsNeverClaimALocalProcess) {
  ClientWindow remote = window(0x300, 10, "elsewhere", "XTerm");  // says it is our xterm's pid
  ClientWindow pidless = window(0x400, 0, "here", "XEyes");
  pidless.reportedPid.reset();
  ClientWindow sibling = pidless;
  sibling.window = 0x401;
  const auto apps = group({window(0x100, 10, "here", "XTerm"), remote, pidless, sibling});
  ASSERT_EQ(apps.size(), 3u);
  EXPECT_EQ(apps[0].windows, std::vector<xcb_window_t>{0x100});
  EXPECT_LT(apps[1].info.processIdentifier, 0);
  EXPECT_EQ(apps[1].info.launchDate, std::nullopt);  // no /proc lookup for a process that is not ours
  EXPECT_LT(apps[2].info.processIdentifier, 0);
  EXPECT_EQ(apps[2].windows, (std::vector<xcb_window_t>{0x400, 0x401}));
  EXPECT_EQ(ownerOf(remote, "here"), apps[1].info.processIdentifier);  // the same number every time
}

// The server's word on the process beats what a window says; without either, the windows of one X
// client are one application, whatever classes its top-levels carry (as Tk gives them).
TEST_F(ApplicationsTest, WindowsGroupByTheServersProcessElseByTheirXClient) {
  ClientWindow lying = window(0x100, 77, "here", "XTerm");
  lying.serverPid = 10;
  std::vector<ClientWindow> tk;
  for (const char* cls : {"Main", "Toplevel", "Dialog"}) {
    ClientWindow w = window(0x600 + tk.size(), 0, "", cls);
    w.reportedPid.reset();
    tk.push_back(w);
  }
  ClientWindow otherClient = tk[0];
  otherClient.window = otherClient.clientBase = 0x700;
  const auto apps = group({lying, window(0x101, 10, "here", "XTerm"), tk[0], tk[1], tk[2], otherClient});
  ASSERT_EQ(apps.size(), 3u);
  EXPECT_EQ(apps[0].processes, std::vector<Pid>{10});
  EXPECT_EQ(apps[0].windows, (std::vector<xcb_window_t>{0x100, 0x101}));
  EXPECT_EQ(apps[1].windows, (std::vector<xcb_window_t>{0x600, 0x601, 0x602}));
  EXPECT_LT(apps[1].info.processIdentifier, 0);
  EXPECT_EQ(apps[2].windows, std::vector<xcb_window_t>{0x700});
}

// Two terminals started one after the other are one program: one application over both processes, its
// identity the entry's, whichever of them runs. A class without an entry groups nothing (every Java
// program shares one), and our own process stays apart.
TEST_F(ApplicationsTest, TheProcessesOfOneEntryFormOneApplicationWhateverRuns) {
  const Pid id = entries.applicationId("debian-xterm");
  EXPECT_GT(id, Pid{4194304}) << "above every process id";
  EXPECT_NE(entries.applicationId("other"), id);
  EXPECT_EQ(entries.applicationId("debian-xterm"), id);

  const auto apps = group({window(0x300, 30, "here", "XTerm"), window(0x200, 20, "here", "Other"),
                           window(0x100, 10, "here", "XTerm"), window(0x400, 40, "here", "Other"),
                           window(0x301, 30, "here", "XTerm"), window(0x500, kOwnPid, "here", "XTerm")});
  ASSERT_EQ(apps.size(), 4u);
  EXPECT_EQ(apps[0].info.processIdentifier, id);
  EXPECT_EQ(apps[0].processes, (std::vector<Pid>{30, 10}));
  EXPECT_EQ(apps[0].windows, (std::vector<xcb_window_t>{0x300, 0x100, 0x301}));
  EXPECT_EQ(apps[0].info.launchDate, Date(std::chrono::seconds(10))) << "the earliest process's";
  EXPECT_EQ(apps[0].info.bundleIdentifier, "debian-xterm");
  EXPECT_EQ(apps[1].processes, std::vector<Pid>{20});
  EXPECT_EQ(apps[2].processes, std::vector<Pid>{40});
  EXPECT_EQ(apps[3].info.processIdentifier, kOwnPid);
  EXPECT_EQ(findApplication(apps, id), &apps[0]);
  EXPECT_EQ(applicationOfProcess(apps, 10), &apps[0]);
  EXPECT_EQ(applicationOfProcess(apps, 40), &apps[2]);
  EXPECT_EQ(applicationOfProcess(apps, 50), nullptr);

  for (const Pid alone : {10, 30}) {
    const auto one = group({window(0x600, alone, "here", "XTerm")});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].info.processIdentifier, id) << alone;
  }
}

// Without an entry, the local processes of one program file that run the same script (a file, a module, or
// none) and show the same window class are one program; anything else tells them apart. Tk's copy number
// is passed over where a script names the program, and only there. Processes of two entries stay
// two applications, though they run the same file.
TEST_F(ApplicationsTest, ProcessesWithoutAnEntryAreOneProgramByTheirFileScriptAndClass) {
  struct Process {
    Pid pid;
    std::string program, script, instance, windowClass;
  };
  struct Case {
    const char* what;
    std::vector<Process> processes;
    std::vector<std::vector<Pid>> applications;
  };
  const std::string xlogo = "/usr/bin/xlogo", python = "/usr/bin/python3.11", engine = "/usr/bin/love";
  const Case cases[] = {
      {"two logos", {{10, xlogo, "", "xlogo", "XLogo"}, {20, xlogo, "", "xlogo", "XLogo"}}, {{10, 20}}},
      {"another instance name",
       {{10, xlogo, "", "xlogo", "XLogo"}, {20, xlogo, "", "other", "XLogo"}},
       {{10}, {20}}},
      {"one script three times, Tk numbering the copies",
       {{10, python, "/opt/a.py", "tk", "Tk"},
        {20, python, "/opt/a.py", "tk #2", "Tk"},
        {30, python, "", "tk #3", "Tk"},
        {40, python, "/opt/a.py", "tk #10", "Tk"}},
       {{10, 20, 40}, {30}}},
      {"two scripts, one class",
       {{10, python, "/opt/a.py", "tk", "Tk"}, {20, python, "/opt/b.py", "tk #2", "Tk"}},
       {{10}, {20}}},
      {"modules run by name, Tk numbering their windows",
       {{10, python, "-m one", "tk", "Tk"},
        {20, python, "-m another", "tk #2", "Tk"},
        {30, python, "-m one", "tk #3", "Tk"}},
       {{10, 30}, {20}}},
      {"two programs of no script, as -c code runs",
       {{10, python, "", "tk", "Tk"}, {20, python, "", "tk #2", "Tk"}},
       {{10}, {20}}},
      {"a number that is not Tk's",
       {{10, xlogo, "", "x #", "X"}, {20, xlogo, "", "x", "X"}, {30, xlogo, "", "x #2b", "X"}},
       {{10}, {20}, {30}}},
      {"two games of one engine",
       {{10, engine, "/g/a.love", "love", "love"}, {20, engine, "/g/b.love", "love", "love"}},
       {{10}, {20}}},
      {"two programs, one class",
       {{10, xlogo, "", "x", "X"}, {20, "/usr/bin/xeyes", "", "x", "X"}},
       {{10}, {20}}},
      {"a program file not known", {{10, "", "", "x", "X"}, {20, "", "", "x", "X"}}, {{10}, {20}}},
      {"our own process", {{10, xlogo, "", "x", "X"}, {kOwnPid, xlogo, "", "x", "X"}}, {{10}, {kOwnPid}}},
      {"two entries of one file",
       {{10, "/usr/bin/xterm", "", "alpha", "Alpha"},
        {20, "/usr/bin/xterm", "", "beta", "Beta"},
        {30, "/usr/bin/xterm", "", "alpha", "Alpha"}},
       {{10, 30}, {20}}},
  };
  for (const Case& c : cases) {
    programs.clear();
    std::vector<ClientWindow> clients;
    for (const Process& process : c.processes) {
      if (!process.program.empty()) programs[process.pid] = {process.program, process.script};
      ClientWindow w =
          window(xcb_window_t(0x100 * (clients.size() + 1)), process.pid, "here", process.windowClass);
      w.instance = process.instance;
      clients.push_back(w);
    }
    const auto apps = group(clients);
    EXPECT_EQ(processesOf(apps), c.applications) << c.what;
    for (const Application& app : apps) {
      if (app.entry) continue;
      EXPECT_EQ(app.info.processIdentifier, app.processes.front()) << c.what << ": the first's";
    }
  }
}

// What a process resolves to may change while it runs: its entry is saved (written, unreadable for a
// reading while being written, then whole) or deleted. The application keeps the identity it had, and
// with it its place; an identity another application has now is never taken twice.
TEST_F(ApplicationsTest, AnApplicationKeepsItsIdentityWhenItsEntryComesOrGoes) {
  const Pid terminal = entries.applicationId("debian-xterm");
  programs = {{10, {"/opt/term/term", ""}},
              {20, {"/opt/term/term", ""}},
              {30, {"/usr/bin/xlogo", ""}},
              {40, {"/usr/bin/xlogo", ""}}};
  struct Case {
    const char* what;
    std::map<Pid, Pid> earlier;
    std::vector<ClientWindow> clients;
    std::vector<Pid> identities;
  };
  const Case cases[] = {
      {"an entry found now",
       {{10, 10}, {30, 30}},
       {window(0x100, 10, "here", "XTerm"), window(0x300, 30, "here", "XLogo")},
       {10, 30}},
      {"the entry gone",
       {{10, terminal}, {20, terminal}},
       {window(0x100, 10, "here", "Gone"), window(0x200, 20, "here", "Gone")},
       {terminal}},
      {"the first process gone", {{30, 30}, {40, 30}}, {window(0x400, 40, "here", "XLogo")}, {30}},
      {"a process joins an application",
       {{10, terminal}, {20, 20}},
       {window(0x100, 10, "here", "XTerm"), window(0x200, 20, "here", "XTerm")},
       {terminal}},
      {"an application parts in two",
       {{30, 30}, {40, 30}},
       {window(0x300, 30, "here", "XLogo"), window(0x400, 40, "here", "Other")},
       {30, 40}},
      {"an identity taken now",
       {{30, 10}},
       {window(0x100, 10, "here", "Other"), window(0x300, 30, "here", "XLogo")},
       {10, 30}},
      {"nothing earlier",
       {},
       {window(0x100, 10, "here", "XTerm"), window(0x300, 30, "here", "XLogo")},
       {terminal, 30}},
  };
  for (const Case& c : cases) {
    earlier = c.earlier;
    std::vector<Pid> identities;
    for (const Application& app : group(c.clients)) identities.push_back(app.info.processIdentifier);
    EXPECT_EQ(identities, c.identities) << c.what;
  }
}

TEST_F(ApplicationsTest, OnlyOurPanelsAreLeftOutAndTheDesktopsOwnerIsMarked) {
  ClientWindow panel = window(0x500, kOwnPid, "here", "halverdine");
  panel.panel = true;
  ClientWindow desktop = window(0x300, 30, "here", "Files");
  desktop.types = {atoms.NET_WM_WINDOW_TYPE_DESKTOP};
  const auto apps = group({window(0x100, kOwnPid, "here", "halverdine"), panel,
                           window(0x200, 20, "here", "Other"), desktop, window(0x301, 30, "here", "Files")});
  ASSERT_EQ(apps.size(), 3u);
  EXPECT_EQ(apps[0].info.processIdentifier, kOwnPid) << "the editor or the onboarding, while shown";
  EXPECT_EQ(apps[0].windows, std::vector<xcb_window_t>{0x100});
  EXPECT_FALSE(apps[1].info.drawsDesktop);
  EXPECT_TRUE(apps[2].info.drawsDesktop);
  EXPECT_EQ(apps[2].info.activationPolicy, ActivationPolicy::Regular) << "its file windows are regular";
}

TEST_F(ApplicationsTest, LevelsAndPolicyFollowTheWindowTypes) {
  ClientWindow normal = window(0x100, 10, "here", "App");
  ClientWindow dialog = normal, dock = normal, utility = normal, skipped = normal;
  dialog.types = {atoms.NET_WM_WINDOW_TYPE_DIALOG};
  dock.types = {atoms.NET_WM_WINDOW_TYPE_DOCK};
  utility.types = {12345, atoms.NET_WM_WINDOW_TYPE_NORMAL};  // the first type decides
  skipped.states = {atoms.NET_WM_STATE_SKIP_TASKBAR};
  EXPECT_EQ(windowLevelOf(normal, atoms), 0);
  EXPECT_EQ(windowLevelOf(dialog, atoms), 0);
  EXPECT_NE(windowLevelOf(dock, atoms), 0);
  EXPECT_NE(windowLevelOf(utility, atoms), 0);
  EXPECT_EQ(group({dock})[0].info.activationPolicy, ActivationPolicy::Accessory);
  EXPECT_EQ(group({skipped})[0].info.activationPolicy, ActivationPolicy::Accessory);
  EXPECT_EQ(group({dock, dialog})[0].info.activationPolicy, ActivationPolicy::Regular);
}

TEST(LocalMachineTest, ShortAndQualifiedNamesOfThisHostMatch) {
  EXPECT_TRUE(isLocalMachine("box", "box"));
  EXPECT_TRUE(isLocalMachine("box.example.org", "box"));
  EXPECT_TRUE(isLocalMachine("box", "box.example.org"));
  EXPECT_FALSE(isLocalMachine("boxer", "box"));
  EXPECT_FALSE(isLocalMachine("", "box"));
  EXPECT_FALSE(isLocalMachine("box", ""));
}

}  // namespace
}  // namespace hv::x11
