// The look-ups behind the panel's icons and look: icon themes and the XSETTINGS the settings manager
// publishes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// The bucket of a name in an icon-theme.cache: over its bytes as signed chars, h = h * 31 + c.
std::uint32_t cacheHash(const QByteArray& name) {
  std::uint32_t hash = 0;
  for (const char c : name) hash = hash * 31 + std::uint32_t(static_cast<signed char>(c));
  return hash;
}

// The icon-theme.cache that desktops write into a theme's folder, of the icons in `directories` (its
// sub-folders, in the cache's own order), in a few buckets so that they chain.
QByteArray themeCache(const QString& theme, const QStringList& directories) {
  std::map<QByteArray, std::vector<std::pair<std::uint16_t, std::uint16_t>>> icons;  // (folder, flags)
  for (int d = 0; d < directories.size(); ++d) {
    for (const QFileInfo& file : QDir(theme + '/' + directories[d]).entryInfoList(QDir::Files)) {
      auto& images = icons[file.completeBaseName().toUtf8()];
      if (images.empty() || images.back().first != d) images.emplace_back(d, 0);
      images.back().second |= file.suffix() == "png" ? 4 : file.suffix() == "svg" ? 2 : 1;
    }
  }
  QByteArray out(12, '\0');
  out[1] = 1;  // version 1.0
  const auto set = [&](qsizetype at, std::uint32_t value) { qToBigEndian(value, out.data() + at); };
  const auto put = [&](std::uint32_t value) {
    out.append(4, '\0');
    set(out.size() - 4, value);
  };
  set(8, std::uint32_t(out.size()));
  put(std::uint32_t(directories.size()));
  const qsizetype folders = out.size();
  out.append(4 * directories.size(), '\0');
  for (int d = 0; d < directories.size(); ++d) {
    set(folders + 4 * d, std::uint32_t(out.size()));
    out += directories[d].toUtf8() + '\0';
  }
  constexpr std::uint32_t kBuckets = 3;
  set(4, std::uint32_t(out.size()));
  put(kBuckets);
  const qsizetype heads = out.size();
  out.append(4 * kBuckets, '\xff');
  for (const auto& [name, images] : icons) {
    const auto nameAt = std::uint32_t(out.size());
    out += name + '\0';
    const auto listAt = std::uint32_t(out.size());
    put(std::uint32_t(images.size()));
    for (const auto& [folder, flags] : images) {
      put(std::uint32_t(folder) << 16 | flags);
      put(0);
    }
    const qsizetype head = heads + 4 * (cacheHash(name) % kBuckets);
    const auto iconAt = std::uint32_t(out.size());
    put(qFromBigEndian<std::uint32_t>(out.constData() + head));
    put(nameAt);
    put(listAt);
    set(head, iconAt);
  }
  return out;
}

// Damage done to a written icon-theme.cache, in place.
class CacheEditor {
 public:
  explicit CacheEditor(QByteArray cache) : cache_(std::move(cache)) {}
  QByteArray result() const { return cache_; }

  // Every icon claims `count` images.
  CacheEditor& claimImages(std::uint32_t count) {
    for (const std::uint32_t head : heads())
      for (std::uint32_t icon = at(head); icon != kNone; icon = at(icon)) set(at(icon + 8), count);
    return *this;
  }
  // Each bucket's last icon leads back to its first.
  CacheEditor& loopChains() {
    for (const std::uint32_t head : heads()) {
      std::uint32_t icon = at(head);
      if (icon == kNone) continue;
      while (at(icon) != kNone) icon = at(icon);
      set(icon, at(head));
    }
    return *this;
  }
  // `count` icons of another name, without images, before each bucket's own.
  CacheEditor& lengthenChains(int count) {
    const auto name = std::uint32_t(cache_.size());
    cache_ += QByteArray("hv-filler") + '\0';
    const auto images = append(0);
    for (const std::uint32_t head : heads()) {
      for (int i = 0; i < count; ++i) {
        const std::uint32_t icon = append(at(head));
        append(name);
        append(images);
        set(head, icon);
      }
    }
    return *this;
  }
  // The folder list lengthened to `count` entries, the added ones naming its first folder again.
  CacheEditor& listFolders(std::uint32_t count) {
    const std::uint32_t list = at(8), listed = at(list);
    const std::uint32_t lengthened = append(count);
    for (std::uint32_t i = 0; i < count; ++i) append(at(list + 4 + 4 * (i < listed ? i : 0)));
    set(8, lengthened);
    return *this;
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  std::uint32_t at(std::uint32_t offset) const {
    return qFromBigEndian<std::uint32_t>(cache_.constData() + offset);
  }
  void set(std::uint32_t offset, std::uint32_t value) { qToBigEndian(value, cache_.data() + offset); }
  std::uint32_t append(std::uint32_t value) {
    const auto offset = std::uint32_t(cache_.size());
    cache_.append(4, '\0');
    set(offset, value);
    return offset;
  }
  // Where each bucket's first icon is named.
  std::vector<std::uint32_t> heads() const {
    std::vector<std::uint32_t> offsets;
    const std::uint32_t hash = at(4);
    for (std::uint32_t bucket = 0; bucket < at(hash); ++bucket) offsets.push_back(hash + 4 + 4 * bucket);
    return offsets;
  }

  QByteArray cache_;
};

// A theme's icon-theme.cache, where it is valid, answers as the theme's files do: its sub-folders in
// another order than the index's, one the index does not list. It is believed: an icon installed after
// it was written is not in the theme (as for the desktop's other programs) until the cache is written
// again; a file removed since is not believed. A cache older than the theme's folder, or damaged, is
// passed over for the files: damage that would cost the reader a hostile file's length included (a folder
// list longer than images can name, an icon with more images than folders, chains that loop or run far
// beyond a written cache's).
TEST_F(IconThemeTest, AValidCacheAnswersAsTheFilesDoAndAStaleOrDamagedOneIsPassedOver) {
  write("icons/Big/index.theme",
        "[Icon Theme]\nInherits=Base\nDirectories=16x16/apps,32x32/apps,scalable/apps\n"
        "[16x16/apps]\nSize=16\nType=Fixed\n[32x32/apps]\nSize=32\n"
        "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
  write("icons/Base/index.theme",
        "[Icon Theme]\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Fixed\n");
  write("icons/hicolor/index.theme", "[Icon Theme]\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n");
  const QString small = write("icons/Big/16x16/apps/term.png");
  const QString medium = write("icons/Big/32x32/apps/term.png");
  write("icons/Big/32x32/apps/term.xpm");
  write("icons/Big/unlisted/term.png");
  const QString drawing = write("icons/Big/scalable/apps/draw.svg");
  const QString inherited = write("icons/Base/48x48/apps/clock.png");
  const QString fallback = write("icons/hicolor/32x32/apps/eyes.png");
  const QString lateFallback = write("icons/hicolor/32x32/apps/late.png");
  const QString goneFallback = write("icons/hicolor/32x32/apps/gone.png");
  const QString moved = write("icons/Big/32x32/apps/moved.png");
  const QString big = root.filePath("icons/Big");
  const QStringList removed{write("icons/Big/16x16/apps/gone.png"), write("icons/Big/16x16/apps/moved.png")};
  const QByteArray cache = themeCache(big, {"unlisted", "scalable/apps", "32x32/apps", "16x16/apps"});
  for (const QString& file : removed) QFile::remove(file);
  const QString late = write("icons/Big/32x32/apps/late.png");

  const struct {
    const char* name;
    int size;
    std::optional<QString> file;
  } cases[] = {
      {"term", 16, small},       // exact
      {"term", 28, medium},      // nearest
      {"term", 300, medium},     // nearest, PNG before XPM
      {"draw", 300, drawing},    // scalable
      {"clock", 16, inherited},  // the theme's parent
      {"eyes", 32, fallback},    // the next theme of the chain
      {"nothing", 32, std::nullopt},
      {"gone", 16, goneFallback},  // removed since the cache was written: the next theme's
      {"moved", 16, moved},        // removed at that size: the theme's other
  };
  QByteArray badHeader = cache, badBuckets = cache;
  const auto hashAt = qFromBigEndian<std::uint32_t>(cache.constData() + 4);
  qToBigEndian(std::uint32_t(cache.size()), badHeader.data() + 4);  // the hash table past the end
  // Every bucket's icons past the end.
  const auto buckets = qFromBigEndian<std::uint32_t>(cache.constData() + hashAt);
  for (std::uint32_t bucket = 0; bucket < buckets; ++bucket)
    qToBigEndian(std::uint32_t(cache.size() + 8), badBuckets.data() + hashAt + 4 + 4 * bucket);
  const auto folderTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  constexpr std::chrono::seconds kNewer(60);
  const struct {
    const char* what;
    std::optional<QByteArray> cache;
    std::chrono::seconds age;  // of the cache beyond the folder's
    QString late;
  } variants[] = {
      {"no cache", std::nullopt, {}, late},
      {"a valid cache", cache, kNewer, lateFallback},
      {"a cache as old as its folder", cache, {}, lateFallback},
      {"a stale cache", cache, -kNewer, late},
      {"a damaged header", badHeader, kNewer, late},
      {"damaged buckets", badBuckets, kNewer, late},
      {"icons claiming 2^32-1 images", CacheEditor(cache).claimImages(0xFFFFFFFF).result(), kNewer,
       lateFallback},
      {"chains that loop", CacheEditor(cache).loopChains().result(), kNewer, late},
      {"chains of thousands", CacheEditor(cache).lengthenChains(2000).result(), kNewer, late},
      // As many as images can name; most of them name a name that lies before the others'.
      {"2^16 folders listed", CacheEditor(cache).listFolders(0x10000).result(), kNewer, lateFallback},
      {"2^16 + 1 folders listed", CacheEditor(cache).listFolders(0x10001).result(), kNewer, late},
  };
  for (const auto& variant : variants) {
    QFile::remove(big + "/icon-theme.cache");
    if (variant.cache) {
      write("icons/Big/icon-theme.cache", *variant.cache);
      std::filesystem::last_write_time((big + "/icon-theme.cache").toStdString(), folderTime + variant.age);
    }
    std::filesystem::last_write_time(big.toStdString(), folderTime);
    const IconTheme theme({root.filePath("icons")}, {"Big", "hicolor"}, {});
    for (const auto& c : cases)
      EXPECT_EQ(theme.lookUp(c.name, c.size), c.file) << variant.what << ": " << c.name << " " << c.size;
    EXPECT_EQ(theme.lookUp("late", 32), variant.late) << variant.what;
  }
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
