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
    return groupApplications(clients, {atoms, "here", kOwnPid, entries,
                                       [](Pid pid) { return std::optional(Date(std::chrono::seconds(pid))); },
                                       [](Pid) { return std::optional<std::string>(); }});
  }

  static constexpr Pid kOwnPid = 999;
  const Atoms atoms = testAtoms();
  QTemporaryDir dir;
  // Written before the folder is first read.
  const bool written = [this] {
    QFile file(dir.path() + "/debian-xterm.desktop");
    return file.open(QIODevice::WriteOnly) &&
           file.write("[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\nStartupWMClass=XTerm\n") >
               0;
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
