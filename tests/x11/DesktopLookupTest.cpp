// The look-ups behind the panel's icons and look: icon themes and the XSETTINGS the settings manager
// publishes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

#include "platform/x11/IconTheme.h"
#include "platform/x11/XSettings.h"

namespace hv::x11 {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() { EXPECT_TRUE(root.isValid()); }
  QString write(const QString& relative, const QByteArray& content = "x") {
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }
  QString image(const QString& relative, QColor color, int side) {
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(color);
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(picture.save(path));
    return path;
  }
  QTemporaryDir root;
};

using IconThemeTest = FilesTest;

TEST_F(IconThemeTest, FindsTheNearestSizeInTheFirstThemeThatHasTheIconThenItsParentsThenPixmaps) {
  write("icons/Mine/index.theme",
        "[Icon Theme]\nName=Mine\nInherits=Parent\nDirectories=16x16/apps,48x48/apps,@2x/apps\n"
        "[16x16/apps]\nSize=16\nType=Threshold\n[48x48/apps]\nSize=48\nType=Fixed\n"
        "[@2x/apps]\nSize=24\nScale=2\nType=Fixed\n");
  write("icons/Parent/index.theme",
        "[Icon Theme]\nDirectories=scalable/apps\n[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\n"
        "Type=Scalable\n");
  write("icons/hicolor/index.theme", "[Icon Theme]\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n");
  const QString small = image("icons/Mine/16x16/apps/term.png", Qt::red, 16);
  const QString large = image("icons/Mine/48x48/apps/term.png", Qt::red, 48);
  const QString scalable = write("icons/Parent/scalable/apps/org.example.Draw.svg",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                 R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
  image("icons/hicolor/32x32/apps/term.png", Qt::blue, 32);
  const QString lastTheme = image("icons/hicolor/32x32/apps/clock.png", Qt::blue, 32);
  const QString pixmap = image("pixmaps/eyes.xpm", Qt::black, 16);
  const IconTheme theme({root.filePath("nowhere"), root.filePath("icons")}, {"Mine", "Missing", "hicolor"},
                        {root.filePath("pixmaps")});

  const struct {
    QString name;
    int size;
    std::optional<QString> file;
  } cases[] = {
      {"term", 48, large},
      {"term", 18, small},                  // within the threshold of 16
      {"term", 32, small},                  // nearer to the threshold of 16 than to 48
      {"term", 33, large},                  // as near to both: the larger
      {"term", 256, large},                 // the nearest, not the next theme's
      {"term.png", 16, small},              // an extension in the name is ignored
      {"org.example.Draw", 128, scalable},  // a parent theme, dots kept in the name
      {"clock", 16, lastTheme},             // the last theme of the chain
      {"eyes", 64, pixmap},                 // unthemed
      {pixmap, 64, pixmap},                 // an absolute path as it is
      {root.filePath("none.png"), 64, std::nullopt},
      {"nothing", 32, std::nullopt},
      {"../Mine/48x48/apps/term", 48, std::nullopt},
      {"", 32, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(theme.lookUp(c.name, c.size), c.file) << c.name.toStdString() << " " << c.size;

  const auto drawn = theme.load("org.example.Draw", 64);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->size(), QSize(64, 64));
  EXPECT_EQ(QColor(drawn->pixel(32, 32)), QColor(Qt::green));
  const auto scaled = theme.load("term", 24);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->size(), QSize(24, 24));
  EXPECT_EQ(QColor(scaled->pixel(12, 12)), QColor(Qt::red));
  write("icons/hicolor/32x32/apps/broken.png", "not an image");
  EXPECT_EQ(theme.load("broken", 32), std::nullopt);
}

// The user installs a theme and then chooses it: the chain chosen is looked in at once, and the theme is
// read afresh, though a look-up made earlier found no theme of that name.
TEST_F(IconThemeTest, AChosenChainIsLookedInAtOnceAndReadAfresh) {
  write("icons/hicolor/index.theme", "[Icon Theme]\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n");
  const QString fallback = image("icons/hicolor/32x32/apps/term.png", Qt::blue, 32);
  IconTheme theme({root.filePath("icons")}, {"Chosen", "hicolor"}, {});
  EXPECT_EQ(theme.lookUp("term", 32), fallback);

  write("icons/Chosen/index.theme", "[Icon Theme]\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n");
  const QString chosen = image("icons/Chosen/32x32/apps/term.png", Qt::red, 32);
  EXPECT_TRUE(theme.setThemes({"Other", "Chosen", "hicolor"}));
  EXPECT_EQ(theme.lookUp("term", 32), chosen);
  EXPECT_FALSE(theme.setThemes({"Other", "", "Chosen", "hicolor", "Chosen"})) << "the same chain";
  EXPECT_TRUE(theme.setThemes({"hicolor"}));
  EXPECT_EQ(theme.lookUp("term", 32), fallback);

  QStringList named = IconTheme::desktopChain("Chosen");
  EXPECT_EQ(named.front(), "Chosen");
  EXPECT_EQ(named.back(), "hicolor");
  EXPECT_EQ(named.removeDuplicates(), 0);
  EXPECT_FALSE(IconTheme::desktopChain("").contains(""));
}

// A CARD of `bytes` bytes in the byte order given.
std::string card(std::uint32_t v, int bytes, bool bigEndian) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(char((v >> ((bigEndian ? bytes - 1 - i : i) * 8)) & 0xFF));
  return out;
}

std::string padded(const std::string& s) {
  return s + std::string((4 - s.size() % 4) % 4, '\0');
}

// One XSETTINGS value: the header, then each setting.
std::string settingsValue(bool bigEndian, const std::vector<std::string>& settings) {
  std::string out{char(bigEndian ? 1 : 0), 0, 0, 0};
  out += card(7, 4, bigEndian) + card(std::uint32_t(settings.size()), 4, bigEndian);
  for (const auto& s : settings) out += s;
  return out;
}

// type 0: an integer, 1: a string, 2: a colour.
std::string setting(bool bigEndian, int type, const std::string& name, const std::string& value) {
  std::string out{char(type), 0};
  out += card(std::uint32_t(name.size()), 2, bigEndian) + padded(name) + card(3, 4, bigEndian);
  if (type == 0) out += card(42, 4, bigEndian);
  if (type == 1) out += card(std::uint32_t(value.size()), 4, bigEndian) + padded(value);
  if (type == 2) out += std::string(8, '\x7f');
  return out;
}

TEST(XSettingsTest, ReadsAStringSettingInEitherByteOrderAndNothingFromACutValue) {
  for (const bool bigEndian : {false, true}) {
    const std::string value = settingsValue(
        bigEndian, {setting(bigEndian, 0, "Net/DoubleClickTime", ""), setting(bigEndian, 2, "Gtk/Color", ""),
                    setting(bigEndian, 1, "Net/IconThemeName", "Adwaita"),
                    setting(bigEndian, 1, "Net/ThemeName", "Adwaita-dark")});
    EXPECT_EQ(xsettingsString(value, "Net/ThemeName"), "Adwaita-dark") << bigEndian;
    EXPECT_EQ(xsettingsString(value, "Net/IconThemeName"), "Adwaita");
    EXPECT_EQ(xsettingsString(value, "Net/DoubleClickTime"), std::nullopt);  // not a string
    EXPECT_EQ(xsettingsString(value, "Gtk/FontName"), std::nullopt);
    for (std::size_t cut = 0; cut < value.size(); ++cut)
      EXPECT_EQ(xsettingsString(value.substr(0, cut), "Net/ThemeName"), std::nullopt) << cut;
  }
  // A count far beyond the data, or an unknown type, ends the read without a value.
  std::string lying = settingsValue(false, {});
  lying[8] = '\xff';
  EXPECT_EQ(xsettingsString(lying, "Net/ThemeName"), std::nullopt);
  EXPECT_EQ(xsettingsString(settingsValue(false, {setting(false, 9, "Net/ThemeName", "x")}), "Net/ThemeName"),
            std::nullopt);
}

}  // namespace
}  // namespace hv::x11
