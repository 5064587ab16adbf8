/*
 * Tests PlistUserDefaults against a plist file in a per-test temporary folder. The tests check
 * that values survive a reread as XML that others cannot read, and that holds from deferWrites
 * batch stores on a fake main queue. They also check that typed reads of another kind are absent,
 * and that an unreadable file is moved aside and kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PlistUserDefaults.h"
#include "platform/fake/FakeMainQueue.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

class PlistUserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and test name keep concurrent runs apart; leftovers are removed first.
    dir_ = fs::temp_directory_path() / ("hv-defaults-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    file_ = dir_ / "halverdine" / "halverdine.plist";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeFile(const std::string& text) {
    fs::create_directories(file_.parent_path());
    // Writes the raw text, bypassing PlistUserDefaults, to set up files it must load.
    std::ofstream(file_) << text;
  }
  std::vector<fs::path> filesBeside() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      files.push_back(entry.path().filename());
    return files;
  }

  fs::path dir_;
  fs::path file_;
};

// The block ends the first instance before the reread; the last of two stores to a key wins.
TEST_F(PlistUserDefaultsTest, StoresSurviveARestartAsAReadableXmlFile) {
  {
    PlistUserDefaults defaults(file_);
    EXPECT_FALSE(fs::exists(file_)) << "nothing is written before the first store";
    defaults.set("bookmarkOnlyClick", true);
    defaults.set("activeBookmarks", Bytes{1, 2, 3});
    defaults.set("bookmarkOnlyClick", false);
  }
  PlistUserDefaults reread(file_);
  EXPECT_EQ(reread.boolValue("bookmarkOnlyClick"), false);
  EXPECT_EQ(reread.dataValue("activeBookmarks"), (Bytes{1, 2, 3}));
  std::ifstream in(file_);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<key>bookmarkOnlyClick</key>"), std::string::npos);
  EXPECT_EQ(filesBeside(), std::vector<fs::path>{"halverdine.plist"}) << "no temporary file is left behind";
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::others_read, fs::perms::none);
}

// A gesture's stores change the values at once and reach the file together: a second after the first of
// them, when the hold ends, or when the defaults go (the program quits or is stopped).
TEST_F(PlistUserDefaultsTest, DeferredStoresReachTheFileWithinASecondOrWhenTheHoldEnds) {
  using std::chrono::milliseconds;
  fake::FakeMainQueue queue;
  // Each call reads a fresh instance from the file, so it shows what is on disk rather than in
  // memory.
  const auto onDisk = [&] { return PlistUserDefaults(file_).stringValue("step"); };
  {
    PlistUserDefaults defaults(file_, &queue);
    defaults.set("step", "0");
    EXPECT_EQ(onDisk(), "0") << "without a hold a store is written at once";
    auto hold = defaults.deferWrites();
    defaults.set("step", "1");
    defaults.set("step", "2");
    EXPECT_EQ(defaults.stringValue("step"), "2");
    EXPECT_EQ(onDisk(), "0");
    // 999 ms after the first held store nothing is written; the write lands at exactly 1000.
    queue.advance(milliseconds(999));
    EXPECT_EQ(onDisk(), "0");
    queue.advance(milliseconds(1));
    EXPECT_EQ(onDisk(), "2") << "a second after the first deferred store";
    defaults.set("step", "3");
    { const auto nested = defaults.deferWrites(); }
    EXPECT_EQ(onDisk(), "2") << "an inner hold's end leaves the outer one holding";
    hold.reset();
    EXPECT_EQ(onDisk(), "3") << "when the last hold ends";
    // A new hold after the flush: the store of "4" is pending when the defaults are destroyed, and
    // it still reaches the file.
    hold = defaults.deferWrites();
    defaults.set("step", "4");
  }
  EXPECT_EQ(onDisk(), "4") << "when the defaults go";
  // No timer is left behind after the defaults go.
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(PlistUserDefaultsTest, TypedReadsOfAnotherKindAreAbsent) {
  PlistUserDefaults defaults(file_);
  // The string "true" and the number 1 are not read back as bools; each typed read matches only
  // its own kind.
  defaults.set("flag", "true");
  defaults.set("number", 1);
  EXPECT_EQ(defaults.boolValue("flag"), std::nullopt);
  EXPECT_EQ(defaults.boolValue("number"), std::nullopt);
  EXPECT_EQ(defaults.stringValue("flag"), "true");
  EXPECT_EQ(defaults.dataValue("missing"), std::nullopt);
  defaults.remove("flag");
  EXPECT_EQ(defaults.object("flag"), std::nullopt);
}

TEST_F(PlistUserDefaultsTest, UnreadableFileIsMovedAsideReportedAndNeverOverwritten) {
  const std::string garbage = "this is not a property list {";
  for (const std::string& content :
       {garbage, std::string("<?xml version=\"1.0\"?><plist><array/></plist>")}) {
    fs::remove_all(dir_);
    writeFile(content);
    ::testing::internal::CaptureStderr();
    PlistUserDefaults defaults(file_);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("was not loaded"), std::string::npos) << message;
    EXPECT_EQ(defaults.object("anything"), std::nullopt);
    defaults.set("bookmarkOnlyClick", true);

    // After a store there are two files: the new plist and the moved-aside copy, whose content is
    // still the original.
    const auto files = filesBeside();
    ASSERT_EQ(files.size(), 2u);
    const auto aside = std::find_if(files.begin(), files.end(), [](const fs::path& p) {
      return p.string().starts_with("halverdine.plist.corrupt-");
    });
    ASSERT_NE(aside, files.end());
    std::ifstream in(file_.parent_path() / *aside);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), content);
  }
}

}  // namespace
}  // namespace hv
