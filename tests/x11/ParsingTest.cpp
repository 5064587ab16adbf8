#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <unistd.h>

#include <filesystem>

#include "platform/x11/LauncherBadges.h"
#include "platform/x11/ProcStat.h"
#include "platform/x11/WindowIcon.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Text.h"

namespace hv::x11 {
namespace {

TEST(TextTest, TitlesAreValidCappedUtf8) {
  struct Case {
    std::string bytes;
    bool latin1;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", false, "plain"},
      {"caf\xC3\xA9 \xE2\x9C\x93", false, "caf\xC3\xA9 \xE2\x9C\x93"},
      {"caf\xE9", true, "caf\xC3\xA9"},                   // STRING is Latin-1
      {"bad \xE9 byte", false, "bad \xEF\xBF\xBD byte"},  // invalid UTF-8 replaced
      {"\xC0\xAF overlong", false, "\xEF\xBF\xBD\xEF\xBF\xBD overlong"},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"cut \xE2\x9C", false, "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"line\nbreak\x1B[31m", false, "line break [31m"},  // no control characters
      {std::string("first\0second", 12), false, "first"},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizedText(c.bytes, c.latin1), c.expected) << c.bytes;
  EXPECT_EQ(sanitizedText(std::string(5000, 'x'), false).size(), 1024u);
  EXPECT_EQ(sanitizedText("\xE2\x9C\x93\xE2\x9C\x93\xE2\x9C\x93", false, 2), "\xE2\x9C\x93\xE2\x9C\x93");
}

TEST(TextTest, CompoundTextIsDecodedAsTheSetsItNames) {
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},                                  // Latin-1 on the right half at first
      {"\x1B-B\xB9", "\xC5\xA1"},                                  // Latin-2: s with caron
      {"\x1B-L\xD0\xE0", "\xD0\xB0\xD1\x80"},                      // Cyrillic
      {"\x1B$)B\xC6\xFC\xCB\xDC", "\xE6\x97\xA5\xE6\x9C\xAC"},     // JIS X 0208 on the right
      {"\x1B$(B\x46\x7C", "\xE6\x97\xA5"},                         // and on the left half
      {"a\x1B%G\xE2\x9C\x93\x1B%@\xE9", "a\xE2\x9C\x93\xC3\xA9"},  // a UTF-8 segment
      {"\x1B-Z\xE9x", "\xEF\xBF\xBDx"},                            // an unknown set
      {"\x9B"
       "1]right\x9B]",
       "right"},                        // direction marks
      {"\x1B$)B\xC6", "\xEF\xBF\xBD"},  // cut in a character
  };
  for (const auto& c : cases) EXPECT_EQ(compoundTextToUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(ProcStatTest, StartTimeIsReadAfterTheLastParenthesis) {
  const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 20 21\n";
  EXPECT_EQ(processStartTicks("42 (xterm)" + tail), 987654u);
  EXPECT_EQ(processStartTicks("42 (evil) 1 2 3 (x)" + tail), 987654u);  // a name with ") " in it
  EXPECT_EQ(processStartTicks("42 (short) S 1 2"), std::nullopt);
  EXPECT_EQ(processStartTicks("no parenthesis"), std::nullopt);
  EXPECT_EQ(processStartTicks("1 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 -5 20"), std::nullopt);
  EXPECT_EQ(bootTimeSeconds("cpu 1 2 3\nbtime 1700000000\nprocesses 5\n"), 1700000000);
  EXPECT_EQ(bootTimeSeconds("cpu 1 2 3\n"), std::nullopt);
}

TEST(ProcStatTest, OurOwnLaunchDateIsInThePast) {
  const auto date = processLaunchDate(::getpid());
  ASSERT_TRUE(date);
  const auto age = std::chrono::system_clock::now() - *date;
  EXPECT_GE(age, std::chrono::seconds(-2));
  EXPECT_LT(age, std::chrono::minutes(10));
  EXPECT_EQ(processLaunchDate(0), std::nullopt);
}

// What a process runs beside its program: the first argument that names a file, options and their values
// and variable settings passed over, relative names found in its working directory; or a module run by
// name, where that comes first; none for code given on the command line, whatever files follow it.
TEST(ProcStatTest, TheScriptIsTheFirstArgumentThatNamesAFileOrAModule) {
  QTemporaryDir dir;
  const std::string folder = std::filesystem::canonical(dir.path().toStdString()).string();
  for (const char* name : {"tool.py", "game.love"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(dir.filePath("tool.py"), dir.filePath("link.py")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const std::string tool = folder + "/tool.py", game = folder + "/game.love";
  struct Case {
    std::vector<std::string> commandLine;
    std::string workingDirectory;
    std::optional<std::string> script;
  };
  const Case cases[] = {
      {{"python3", "-u", tool, "--verbose"}, "/", tool},
      {{"python3", "tool.py"}, folder, tool},
      {{"python3", "./sub/../link.py"}, folder, tool},  // the file itself
      {{"python3", "tool.py"}, "", std::nullopt},       // no working directory known
      {{"env", "A=1", "love", game}, "/", game},        // "love" names no file here
      {{"xlogo", "-fg", "red", "-geometry", "100x100"}, folder, std::nullopt},
      {{"prog", "sub"}, folder, std::nullopt},  // a folder is no script
      {{"python3", "-m", "pkg.app", "sub"}, folder, "-m pkg.app"},
      // The module's arguments are its own, and so are the script's.
      {{"python3", "-W", "ignore", "-m", "app", tool}, folder, "-m app"},
      {{"python3", tool, "-m", "app"}, folder, tool},
      {{"python3", "-c", "import app"}, folder, std::nullopt},
      {{"python3", "-c", "import app", "tool.py"}, folder, std::nullopt},  // a document of the code
      {{"python3", "-m"}, folder, std::nullopt},
      {{"python3", "-m", "-x"}, folder, std::nullopt},
      {{"prog", "/no/such/file"}, folder, std::nullopt},
      {{tool}, folder, std::nullopt},  // the program itself is not what it runs
      {{}, folder, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& argument : c.commandLine) line += argument + ' ';
    EXPECT_EQ(scriptOf(c.commandLine, c.workingDirectory), c.script) << line;
  }
  EXPECT_EQ(processScript(::getpid(), {"me", "-x", tool}), tool);
  EXPECT_EQ(processScript(0, {"me", tool}), std::nullopt);
}

TEST(WindowIconTest, PicksTheSmallestIconAtLeastTheSizeAsked) {
  std::vector<std::uint32_t> words;
  for (const std::uint32_t side : {16u, 48u, 32u}) {
    words.push_back(side);
    words.push_back(side);
    words.insert(words.end(), side * side, 0xFF000000u | side);
  }
  EXPECT_EQ(pickIcon(words, 24)->width(), 32);
  EXPECT_EQ(pickIcon(words, 32)->pixel(0, 0), 0xFF000020u);
  EXPECT_EQ(pickIcon(words, 128)->width(), 48);  // none big enough: the largest
  // A size that promises more than the data holds ends the list.
  std::vector<std::uint32_t> lying = {16, 16, 1, 2, 3};
  EXPECT_EQ(pickIcon(lying, 16), std::nullopt);
  EXPECT_EQ(pickIcon({100000, 100000}, 16), std::nullopt);
  EXPECT_EQ(pickIcon({}, 16), std::nullopt);
}

TEST(DisplayNumberTest, StableAndDistinct) {
  const DisplayNumber a = displayNumberOf("DP-1", "Maker", "Model 27", "SN123");
  EXPECT_EQ(a, displayNumberOf("DP-1", "Maker", "Model 27", "SN123"));
  EXPECT_NE(a, displayNumberOf("DP-2", "Maker", "Model 27", "SN123"));
  EXPECT_NE(a, displayNumberOf("DP-1", "Maker", "Model 27", "SN124"));
  EXPECT_NE(displayNumberOf("ab", "c", "", ""), displayNumberOf("a", "bc", "", ""));
  // Pinned: stored column counts are keyed by this number, so it must never change between versions.
  EXPECT_EQ(displayNumberOf("", "", "", ""), 0x4B95F515u);
}

TEST(LauncherBadgesTest, KeepsTheCountPerEntryWhileVisible) {
  LauncherBadges badges;
  badges.update("application://mail.desktop", {{"count", qint64(3)}, {"count-visible", true}});
  EXPECT_EQ(badges.badge("mail"), "3");
  badges.update("application://mail.desktop", {{"count", qint64(4)}});  // only what changed
  EXPECT_EQ(badges.badge("mail"), "4");
  badges.update("application://mail.desktop", {{"count-visible", false}});
  EXPECT_EQ(badges.badge("mail"), std::nullopt);
  badges.update("application://chat.desktop", {{"count", QString("7")}, {"count-visible", true}});
  EXPECT_EQ(badges.badge("chat"), "0");  // a count of the wrong type is ignored
  for (const char* uri : {"mail.desktop", "application://../x.desktop/", "application://a/b.desktop",
                          "application://.desktop", "file:///x.desktop"})
    badges.update(uri, {{"count", qint64(1)}, {"count-visible", true}});
  EXPECT_EQ(badges.badge("a/b"), std::nullopt);
  EXPECT_EQ(badges.badge(""), std::nullopt);
}

}  // namespace
}  // namespace hv::x11
