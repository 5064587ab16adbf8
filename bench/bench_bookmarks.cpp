// Load and save of a full bookmark list (48), as the model does on start-up and after every store.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "model/BookmarkCoding.h"
#include "platform/PlistUserDefaults.h"

namespace {

std::vector<hv::BookmarkPtr> fullList() {
  std::vector<hv::BookmarkPtr> list;
  for (int i = 0; i < 48; ++i) {
    if (i % 2) {
      list.push_back(hv::Bookmark::make(hv::BookmarkType::LinkType, "Link " + std::to_string(i),
                                        "https://example.org/" + std::to_string(i),
                                        "L" + std::to_string(i % 10), hv::Color{0.1, 0.5, 0.9, 1}));
    } else {
      list.push_back(hv::Bookmark::make(
          hv::BookmarkType::FileType, "File " + std::to_string(i),
          QUrl::fromLocalFile(QString::fromStdString("/home/user/Documents/file " + std::to_string(i)))));
    }
  }
  return list;
}

void BM_EncodeList(benchmark::State& state) {
  const auto list = fullList();
  for (auto _ : state) benchmark::DoNotOptimize(hv::bookmark_coding::encodeList(list));
}
BENCHMARK(BM_EncodeList);

void BM_DecodeList(benchmark::State& state) {
  const auto data = hv::bookmark_coding::encodeList(fullList());
  for (auto _ : state) benchmark::DoNotOptimize(hv::bookmark_coding::decodeList(data));
}
BENCHMARK(BM_DecodeList);

// A save as the program does it: encode, then rewrite the defaults file atomically (with fsync).
void BM_SaveToDefaultsFile(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "hv-bench-defaults";
  hv::PlistUserDefaults defaults(dir / "halverdine.plist");
  const auto list = fullList();
  for (auto _ : state) defaults.set("activeBookmarks", hv::bookmark_coding::encodeList(list));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveToDefaultsFile)->Unit(benchmark::kMicrosecond);

// A start-up load: read and parse the defaults file, then decode the list.
void BM_LoadFromDefaultsFile(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "hv-bench-defaults-load";
  const auto file = dir / "halverdine.plist";
  hv::PlistUserDefaults(file).set("activeBookmarks", hv::bookmark_coding::encodeList(fullList()));
  for (auto _ : state) {
    hv::PlistUserDefaults defaults(file);
    benchmark::DoNotOptimize(hv::bookmark_coding::decodeList(*defaults.dataValue("activeBookmarks")));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFromDefaultsFile)->Unit(benchmark::kMicrosecond);

}  // namespace
