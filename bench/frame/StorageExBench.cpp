// StorageEx save and load of a 20 KB record (JSON + scrambling + durable replace) against a bare
// write + fsync + rename of the same bytes in the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RunOptions.h"
#include "frame/StorageEx.h"

namespace {
// MakeRecord fills items by position, so the order of the fields matters: sku, level, progress.
struct Item {
  std::string sku;
  int level = 0;
  float progress = 0;
  ZEL_RECORD(Item, sku, level, progress)
};
struct Record {
  int gems = 0;
  std::vector<Item> items;
  ZEL_RECORD(Record, gems, items)
};

// Builds the same record at each call, so the save, the load and the bare write work on equal
// data. Item 399, for example, has level 399 and progress 99.75.
Record MakeRecord() {
  Record r;
  r.gems = 12345;
  // About 20 KB of JSON.
  for (int i = 0; i < 400; ++i) r.items.push_back({"item.sku." + std::to_string(i), i, i * 0.25f});
  return r;
}

// The first call creates the folder and points the engine's data directory at it; later calls just
// return the path. The benchmarks therefore call it before they touch StorageEx, even where they
// ignore the result. The process id keeps parallel runs apart.
std::filesystem::path Folder() {
  static std::filesystem::path p = [] {
    auto dir = std::filesystem::temp_directory_path() / ("zel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::RunOptions::Current().dataDir = dir.string();
    return dir;
  }();
  return p;
}

// The temporary file lies beside the target because a rename replaces a file in one step only
// within one file system. The file is synced before the rename, so that its bytes reach the disk
// before the final name points to them.
void BareDurableWrite(const std::filesystem::path& path, const std::string& bytes) {
  auto temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // This also catches a failed open, since writing to descriptor -1 returns -1.
  if (::write(fd, bytes.data(), bytes.size()) < 0) std::abort();
  ::fsync(fd);
  ::close(fd);
  ::rename(temp.c_str(), path.c_str());
  // The rename changes the folder, not the file, so the folder needs its own fsync to make the new
  // name durable.
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(dir);
  ::close(dir);
}

void BM_StorageExSave(benchmark::State& state) {
  Folder();
  Record r = MakeRecord();
  for (auto _ : state) Lumora::StorageEx::SetObject<Record>("Bench.Record", r);
  // Counts the JSON text before scrambling, outside the timed loop.
  state.counters["bytes"] =
      static_cast<double>(Engine::Json::Write(Lumora::ObjectData<Record>{r}).size());
}
BENCHMARK(BM_StorageExSave)->Unit(benchmark::kMicrosecond);

void BM_BareWriteFsyncRename(benchmark::State& state) {
  // The text is built once before the loop, so the timing holds file work alone.
  std::string bytes = Engine::Json::Write(Lumora::ObjectData<Record>{MakeRecord()});
  auto path = Folder() / "bare.bin";
  for (auto _ : state) BareDurableWrite(path, bytes);
}
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

void BM_StorageExLoad(benchmark::State& state) {
  Folder();
  Lumora::StorageEx::SetObject<Record>("Bench.Record", MakeRecord());
  for (auto _ : state) {
    Record r = Lumora::StorageEx::GetObject<Record>("Bench.Record", Record{});
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StorageExLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
