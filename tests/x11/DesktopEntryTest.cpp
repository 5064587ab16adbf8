#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/x11/DesktopEntries.h"
#include "platform/x11/DesktopEntry.h"

namespace hv::x11 {
namespace {

struct ExecCase {
  const char* exec;
  std::optional<QStringList> expected;
};

TEST(ExecTest, SplitsQuotesEscapesAndFieldCodes) {
  const ExecContext context{{QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.txt")},
                            "term-icon",
                            "Terminal",
                            "/usr/share/applications/t.desktop"};
  const ExecCase cases[] = {
      {"xterm", QStringList{"xterm"}},
      {"  xterm   -e  top ", QStringList{"xterm", "-e", "top"}},
      {R"("/opt/My App/run" --flag)", QStringList{"/opt/My App/run", "--flag"}},
      {R"(prog "say \"hi\"" "\$HOME" "a\`b")", QStringList{"prog", R"(say "hi")", "$HOME", "a`b"}},
      // A literal backslash in a quoted argument takes four in the file (string escape, then quoting).
      {R"(prog "back\\\\slash")", QStringList{"prog", R"(back\slash)"}},
      {R"(prog\sa "b\sc")", QStringList{"prog", "a", "b c"}},  // \s is a space, even between arguments
      {"prog %f", QStringList{"prog", "/tmp/a b.txt"}},
      {"prog %F", QStringList{"prog", "/tmp/a b.txt", "/tmp/c.txt"}},
      {"prog %U", QStringList{"prog", "file:///tmp/a b.txt", "file:///tmp/c.txt"}},
      {"prog %i %c %k",
       QStringList{"prog", "--icon", "term-icon", "Terminal", "/usr/share/applications/t.desktop"}},
      {"prog --title=%c 100%%", QStringList{"prog", "--title=Terminal", "100%"}},
      {"prog %d %D %n %N %v %m", QStringList{"prog"}},
      // Inside quotes a field code is text, but a doubled percent is still one.
      {R"(prog "%f 50%%")", QStringList{"prog", "%f 50%"}},
      {R"(prog "")", QStringList{"prog", ""}},
      {R"(prog "open)", std::nullopt},
      {"", std::nullopt},
      {"%f", std::nullopt},  // the program is never a field code
  };
  for (const auto& c : cases) EXPECT_EQ(parseExec(c.exec, context), c.expected) << c.exec;
}

TEST(ExecTest, FieldCodesForFilesVanishWithoutFiles) {
  EXPECT_EQ(parseExec("app %U --new %f", {}), (QStringList{"app", "--new"}));
  EXPECT_EQ(parseExec("app %i", {}), QStringList{"app"});
}

// The program-file rule over real entries' Exec lines: an entry matches a process of its program file that
// runs what its Exec names, whether or not the program is known as an interpreter or launcher.
TEST(ProgramRuleTest, AnInterpretersEntryMatchesOnlyTheProcessesOfWhatItRuns) {
  struct Case {
    const char* exec;
    const char* program;  // the entry's, resolved; the process runs it unless `executable` says otherwise
    QStringList commandLine;
    bool matches;
    const char* executable = nullptr;
  };
  const char* python = "/usr/bin/python3.11";
  const char* java = "/usr/lib/jvm/java-17-openjdk-amd64/bin/java";
  const Case cases[] = {
      {"xterm", "/usr/bin/xterm", {"xterm", "-e", "top"}, true},
      {"firefox %u", "/usr/lib/firefox/firefox", {"/usr/lib/firefox/firefox", "-contentproc"}, true},
      {"gimp-2.10 %U", "/usr/bin/gimp-2.10", {"gimp-2.10"}, true},  // a version, but no interpreter
      {"xterm", "/usr/bin/xterm", {"uxterm"}, false, "/usr/bin/uxterm"},
      {"python3 /opt/mytool.py", python, {"python3", "/opt/mytool.py", "--verbose"}, true},
      {"python3 /opt/mytool.py", python, {"python3", "/home/u/other.py"}, false},
      {"python3 /opt/mytool.py", python, {"python3", "-u", "/opt/mytool.py"}, true},
      {"python3", python, {"python3"}, true},  // names nothing to run: the program's own entry
      {"/usr/bin/python3 -m mypkg.app %F", python, {"python3", "-m", "mypkg.app", "/tmp/a"}, true},
      {"/usr/bin/python3 -m mypkg.app", python, {"python3", "-m", "otherpkg"}, false},
      {"java -jar /opt/App/app.jar", java, {"java", "-Xmx1g", "-jar", "/opt/App/app.jar"}, true},
      {"java -jar /opt/App/app.jar", java, {"java", "-jar", "/opt/Other/other.jar"}, false},
      {"mono /usr/lib/keepass2/KeePass.exe",
       "/usr/bin/mono",
       {"mono", "/usr/lib/keepass2/KeePass.exe"},
       true},
      {"env GDK_BACKEND=x11 /opt/tool/run",
       "/usr/bin/env",
       {"env", "GDK_BACKEND=x11", "/opt/tool/run"},
       true},
      {"env GDK_BACKEND=x11 /opt/tool/run", "/usr/bin/env", {"env", "GDK_BACKEND=x11", "/opt/else"}, false},
      {R"(sh -c "cd /opt/game && ./start")", "/usr/bin/dash", {"sh", "-c", "cd /opt/game && ./start"}, true},
      {"bash /opt/game/start.sh", "/usr/bin/bash", {"bash", "/opt/other/start.sh"}, false},
      {"flatpak run org.gnome.Maps", "/usr/bin/flatpak", {"flatpak", "run", "org.gnome.Builder"}, false},
      {"electron25 /usr/lib/app/app.asar",
       "/usr/lib/electron25/electron",
       {"electron", "/usr/lib/b/app.asar"},
       false},
      {"wine64 /opt/app/app.exe", "/usr/lib/wine/wine64", {"wine64", "/opt/app/app.exe"}, true},
      {"xterm -e top", "/usr/bin/xterm", {"xterm"}, false},
      // Interpreters and engines that no list names.
      {"qmlscene /usr/share/clock/main.qml",
       "/usr/lib/qt6/bin/qmlscene",
       {"qmlscene", "/usr/share/clock/main.qml"},
       true},
      {"qmlscene /usr/share/clock/main.qml",
       "/usr/lib/qt6/bin/qmlscene",
       {"qmlscene", "/home/u/notes.qml"},
       false},
      {"love /usr/share/games/mari0.love", "/usr/bin/love", {"love", "/usr/share/games/mari0.love"}, true},
      {"love /usr/share/games/mari0.love", "/usr/bin/love", {"love", "/home/u/other.love"}, false},
      {"deno run --allow-net /opt/srv/main.ts", "/usr/bin/deno", {"deno", "run", "/opt/other.ts"}, false},
      {"bun /opt/app/index.ts", "/usr/bin/bun", {"bun", "run", "/opt/app/index.ts"}, true},
      {"julia /opt/plots/gui.jl", "/usr/bin/julia", {"julia", "/opt/sim/gui.jl"}, false},
      {"pwsh -File /opt/tool.ps1", "/usr/bin/pwsh", {"pwsh", "-File", "/opt/other.ps1"}, false},
      {"python3-dbg /opt/mytool.py", "/usr/bin/python3.11-dbg", {"python3-dbg", "/opt/else.py"}, false},
  };
  for (const auto& c : cases) {
    DesktopEntry entry;
    entry.exec = c.exec;
    entry.program = c.program;
    EXPECT_EQ(runsProgramOf(entry, c.executable ? c.executable : c.program, c.commandLine), c.matches)
        << c.exec << " / " << c.commandLine.join(' ').toStdString();
    entry.terminal = true;
    EXPECT_FALSE(runsProgramOf(entry, c.program, c.commandLine)) << "a terminal's window is the terminal's";
  }
}

TEST(ExecTest, ExecLineRunsTheArgumentsAsGiven) {
  const QStringList nasty[] = {
      {"/usr/bin/halverdine"},
      {"/opt/with space/bin/app"},
      {R"(/tmp/q"uo`te$s\and\\more)", "100%", "%f"},
      {"/tmp/semi;colon&amp|pipe*glob?'single'(paren)#hash~tilde<in>out"},
      {"/tmp/new\nline\ttab"},
      {"app", ""},
  };
  for (const auto& arguments : nasty) {
    const QString line = execLine(arguments);
    EXPECT_FALSE(line.contains('\n')) << line.toStdString();
    EXPECT_EQ(parseExec(line, {}), arguments) << line.toStdString();
  }
}

// A small applications folder (and a user folder before it) to match windows against.
class DesktopEntriesTest : public ::testing::Test {
 protected:
  void write(const QString& folder, const QString& relative, const QByteArray& text) {
    const QString path = folder + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  void SetUp() override {
    // The programs must be installed for an entry to count: "true" stands in for them.
    write(system, "debian-xterm.desktop",
          "[Desktop Entry]\nType=Application\nName=XTerm\nName[de]=X-Terminal\nExec=true\nIcon=mini.xterm\n"
          "StartupWMClass=XTerm\n");
    write(system, "org.example.Editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
    write(system, "gimp.desktop", "[Desktop Entry]\nType=Application\nName=GIMP\nExec=true %U\n");
    write(system, "kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\nExec=true\n");
    write(system, "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
    write(system, "files.desktop", "[Desktop Entry]\nType=Application\nName=Files\nExec=true\n");
    write(system, "gtk-app.desktop", "[Desktop Entry]\nType=Application\nName=Gtk\nExec=true\n");
    write(system, "term2.desktop",
          "[Desktop Entry]\nType=Application\nName=Term2\nExec=true\nStartupWMClass=myterm\n");
    // Found by the program their processes run.
    write(system, "viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nExec=cat %f\n");
    write(system, "shell.desktop", "[Desktop Entry]\nType=Application\nName=Shell\nExec=sh\nTerminal=true\n");
    write(system, "tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=sh /opt/tool.sh\n");
    // What the desktop's rules leave out, and what they keep.
    write(system, "gone.desktop",
          "[Desktop Entry]\nType=Application\nName=Gone\nExec=not-installed-program\n");
    write(system, "tried.desktop",
          "[Desktop Entry]\nType=Application\nName=Tried\nExec=true\nTryExec=not-installed-program\n");
    write(system, "elsewhere.desktop",
          "[Desktop Entry]\nType=Application\nName=Elsewhere\nExec=true\nOnlyShowIn=OtherDesktop;\n");
    write(system, "nothere.desktop",
          "[Desktop Entry]\nType=Application\nName=NotHere\nExec=true\nNotShowIn=TestDesktop;\n");
    write(system, "helper.desktop",
          "[Desktop Entry]\nType=Application\nName=Helper\nExec=true\nNoDisplay=true\n");
    write(system, "bus.desktop",
          "[Desktop Entry]\nType=Application\nName=Bus\nExec=true\nDBusActivatable=true\n");
    // The user's own entries hide the system's.
    write(user, "gimp.desktop", "[Desktop Entry]\nType=Application\nName=My GIMP\nExec=true\n");
    write(user, "files.desktop", "[Desktop Entry]\nType=Application\nName=Files\nExec=true\nHidden=true\n");
    entries = std::make_unique<DesktopEntries>(QStringList{user, system});
  }

  QTemporaryDir root;
  QString user = root.path() + "/user";
  QString system = root.path() + "/system";
  std::unique_ptr<DesktopEntries> entries;
};

// The canonical path of an installed program, as /proc gives a process's executable.
QString installed(const QString& program) {
  return QFileInfo(QStandardPaths::findExecutable(program)).canonicalFilePath();
}

WindowIdentity runs(QString instance, QString windowClass, const QString& program,
                    const QStringList& commandLine = {}) {
  return {std::move(instance), std::move(windowClass), "",
          [program] { return std::optional(installed(program)); }, [commandLine] { return commandLine; }};
}

TEST_F(DesktopEntriesTest, MatchesWindowsByTheirIdentity) {
  struct Case {
    WindowIdentity window;
    std::optional<QString> id;
  };
  const Case cases[] = {
      {{"xterm", "XTerm", ""}, "debian-xterm"},                  // StartupWMClass
      {{"myterm", "Terminal", ""}, "term2"},                     // StartupWMClass equal to the instance
      {{"XTerm", "myterm", ""}, "term2"},                        // the class before the instance
      {runs("cat", "Cat", "cat"), "viewer"},                     // the program of Exec
      {runs("xterm", "XTerm", "cat"), "debian-xterm"},           // the window's class before the program
      {runs("sh", "Sh", "sh"), std::nullopt},                    // run in a terminal: the terminal's window
      {runs("tk", "Tk", "sh", {"sh", "/opt/tool.sh"}), "tool"},  // an interpreter running the entry's script
      {runs("tk", "Tk", "sh", {"sh", "/opt/other.sh"}), std::nullopt},  // and running another
      {runs("unknown", "Unknown", "ls"), std::nullopt},                 // no entry runs it
      {{"gimp-2.10", "Gimp", ""}, "gimp"},               // id equal to the class, ignoring case
      {{"konsole", "konsole", ""}, std::nullopt},        // a subfolder's id is "kde-konsole"
      {{"editor", "Editor", ""}, "org.example.Editor"},  // last part of a reverse-domain id
      {{"whatever", "Whatever", "gtk-app"}, "gtk-app"},  // GTK application id first
      {{"files", "Files", ""}, std::nullopt},            // the user hid it
      {{"link", "Link", ""}, std::nullopt},              // not an application
      {{"gone", "Gone", ""}, std::nullopt},              // its program is not installed
      {{"tried", "Tried", ""}, std::nullopt},            // TryExec finds nothing
      {{"elsewhere", "Elsewhere", ""}, std::nullopt},    // only for another desktop
      {{"nothere", "NotHere", ""}, std::nullopt},        // not for this one
      {{"helper", "Helper", ""}, "helper"},              // NoDisplay: installed, just not in menus
      {{"bus", "Bus", ""}, "bus"},
      {{"unknown", "Unknown", ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto entry = entries->match(c.window);
    EXPECT_EQ(entry ? std::optional(entry->id) : std::nullopt, c.id) << c.window.windowClass.toStdString();
  }
  // The same program file, another script: each process gets its own answer.
  for (const char* script : {"/opt/tool.sh", "/opt/other.sh", "/opt/tool.sh"}) {
    bool byProgram = false;
    const auto entry = entries->match(runs("tk", "Tk", "sh", {"sh", script}), &byProgram);
    EXPECT_EQ(entry.has_value(), script == std::string_view("/opt/tool.sh")) << script;
    EXPECT_EQ(byProgram, entry.has_value());
  }
  bool byProgram = true;
  EXPECT_TRUE(entries->match({"xterm", "XTerm", ""}, &byProgram));
  EXPECT_FALSE(byProgram) << "found by its class";
}

TEST_F(DesktopEntriesTest, ReadsTheEntryOfTheFirstFolderWithItsTranslatedName) {
  const auto gimp = entries->byId("gimp");
  ASSERT_TRUE(gimp);
  EXPECT_EQ(gimp->name, "My GIMP");
  EXPECT_EQ(gimp->path, user + "/gimp.desktop");
  const auto xterm = entries->byPath(system + "/debian-xterm.desktop");
  ASSERT_TRUE(xterm);
  EXPECT_EQ(xterm->name, "X-Terminal");
  EXPECT_EQ(xterm->icon, "mini.xterm");
  EXPECT_EQ(xterm->url(), QUrl::fromLocalFile(system + "/debian-xterm.desktop"));
  EXPECT_TRUE(entries->byId("kde-konsole"));
}

// Changes of entries are seen in every folder, also in a subfolder tree made after the start (as an
// installer makes for its menus), in a folder made (with its parents) after the start, and in an entry
// written again in place; the folders are read and followed on a thread of their own, which needs no
// event loop.
TEST_F(DesktopEntriesTest, SeesEntriesChangedLaterInAnyFolder) {
  const QString later = root.path() + "/later/share/applications";  // missing, and so are its parents
  DesktopEntries watched({user, later, system});
  EXPECT_FALSE(watched.byId("wine-Programs-newapp"));  // waits for the first reading, followed from here on
  struct Case {
    const char* what;
    QString folder;
    const char* file;
    const char* id;
    const char* name;
    bool madeAgain = false;  // the folder deleted first
  };
  const Case cases[] = {
      {"installed in a subfolder tree made now", system, "wine/Programs/newapp.desktop",
       "wine-Programs-newapp", "New"},
      {"installed in a folder made now", later, "late.desktop", "late", "Late"},
      {"written again in place", user, "gimp.desktop", "gimp", "Your GIMP"},  // the same file, truncated
      {"installed in a folder made again", later, "late.desktop", "late", "Late again", true},
  };
  for (const Case& c : cases) {
    if (c.madeAgain) {
      ASSERT_TRUE(QDir(c.folder).removeRecursively());
    }
    write(c.folder, c.file,
          QByteArray("[Desktop Entry]\nType=Application\nExec=true\nName=") + c.name + "\n");
    const auto seen = [&] {
      const auto entry = watched.byId(c.id);
      return entry && entry->name == c.name;
    };
    QDeadlineTimer deadline(10000);
    while (!seen() && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(seen()) << c.what;
  }
  EXPECT_GE(watched.readings(), 5);
}

}  // namespace
}  // namespace hv::x11
