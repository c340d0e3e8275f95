// Profile save against a bare durable write of the same bytes, and profile load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/device/KeyValueStore.h"
#include "frame/Core.h"
#include "frame/StorageEx.h"
#include "services/profile/ProfileDatabase.h"
#include "services/profile/ProfileSteps.h"

using namespace Infrastructure;

namespace {
std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("zel-profile-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    Engine::RunOptions::Current().dataDir = d.string();
    Engine::Log::SetStderr(false);
    return d;
  }();
  return dir;
}

// A profile of a player deep into the game.
void FillProfile() {
  Folder();
  Profile::Uninstall();
  Profile::SetSessions(120);
  Profile::EarnGems(12345, "bench", "fill");
  for (int i = 0; i < 200; ++i) Profile::Items::Add("land_item_" + std::to_string(i));
  for (int i = 0; i < 200; ++i)
    Profile::SetString("Land.Item." + std::to_string(i) + ".Level", std::to_string(i % 7));
}

// Temp file, fsync, rename over the old one, fsync the folder: the same durability as a save.
void BareDurableWrite(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::string tmp = path.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  std::filesystem::rename(tmp, path);
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// What a frame pays for a save: the text is built on the main thread, the disk write is handed
// to the writer thread.
void BM_ProfileSave(benchmark::State& state) {
  FillProfile();
  for (auto _ : state) Profile::Save();
  Profile::Flush();
  state.counters["bytes"] = static_cast<double>(Profile::ToJson().size());
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

// A save waited for until it is on disk (pause, quit): what every save cost the frame when it
// was written on the main thread.
void BM_ProfileSaveToDisk(benchmark::State& state) {
  FillProfile();
  for (auto _ : state) {
    Profile::Save();
    Profile::Flush();
  }
}
BENCHMARK(BM_ProfileSaveToDisk)->Unit(benchmark::kMicrosecond);

void BM_BareDurableWrite(benchmark::State& state) {
  FillProfile();
  const std::string text = Profile::ToJson();
  std::vector<uint8_t> bytes(text.begin(), text.end());
  Lumora::Core::EncryptInPlace(bytes);
  const auto path = Folder() / "bare.bin";
  for (auto _ : state) BareDurableWrite(path, bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareDurableWrite)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
  FillProfile();
  Profile::Save();
  Profile::Flush();
  for (auto _ : state) {
    std::string error;
    auto record = ProfileSteps::ReadLocal(&error);
    benchmark::DoNotOptimize(record);
    if (!record) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

// The in-memory part of a save: building and writing the JSON text.
void BM_ProfileToJson(benchmark::State& state) {
  FillProfile();
  for (auto _ : state) benchmark::DoNotOptimize(Profile::ToJson());
}
BENCHMARK(BM_ProfileToJson)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
