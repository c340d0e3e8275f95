#include "game/replay/RaceReplay.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "frame/console/ConsoleAttribute.h"
#include "game/replay/RaceRecording.h"

extern char** environ;

namespace Zel {

namespace {

uint64_t KeysMask(const Engine::InputFrame& f) {
  uint64_t mask = 0;
  for (Engine::Key k : f.keysHeld) mask |= uint64_t{1} << (static_cast<int>(k) & 63);
  return mask;
}

struct State {
  bool recording = false;
  bool playing = false;
  bool finished = false;
  RaceRecording rec;       // being recorded, or being played
  std::string resultLine;  // what the replay produced
  uint64_t hash = 1469598103934665603ull;
  size_t frame = 0;  // frames played
};
State& S() {
  static State s;
  return s;
}

void MixHash() {
  if (!Engine::Physics::Installed()) return;
  S().hash = (S().hash ^ Engine::Physics::StateHash()) * 1099511628211ull;
}

// Reads the wrapped clock once per frame and keeps each reading.
class RecordingClock : public Engine::Clock {
 public:
  explicit RecordingClock(std::unique_ptr<Engine::Clock> inner) : inner_(std::move(inner)) {
    now_ = inner_->Now();
    S().rec.clock.push_back(now_);
  }
  double Now() override { return now_; }
  void OnFrame() override {
    inner_->OnFrame();
    now_ = inner_->Now();
    if (!S().finished) {
      MixHash();
      S().rec.clock.push_back(now_);
    }
  }
  bool IsVirtual() const override { return inner_->IsVirtual(); }

 private:
  std::unique_ptr<Engine::Clock> inner_;
  double now_ = 0;
};

// Gives back the recorded readings; past the end, time stands still.
class ReplayClock : public Engine::Clock {
 public:
  explicit ReplayClock(bool asFastAsPossible) : virtual_(asFastAsPossible) {}
  double Now() override { return S().rec.clock[std::min(index_, S().rec.clock.size() - 1)]; }
  void OnFrame() override {
    if (!S().finished) MixHash();
    ++index_;
  }
  // Headless or --fast plays as fast as possible; a window plays at the frame rate.
  bool IsVirtual() const override { return virtual_; }

 private:
  bool virtual_;
  size_t index_ = 0;
};

// Gives back the recorded input, one frame per poll.
class ReplayInput : public Engine::InputSource {
 public:
  void Poll(Engine::InputFrame& frame) override {
    const auto& in = S().rec.input;
    const size_t i = S().frame++;
    if (i >= in.size()) return;
    frame.pointerHeld = in[i].held;
    frame.pointerPosition = {in[i].x, in[i].y};
    for (int k = 0; k < 64; ++k)
      if (in[i].keys & (uint64_t{1} << k)) frame.keysHeld.insert(static_cast<Engine::Key>(k));
  }
};

void Prune(const std::filesystem::path& folder);
}  // namespace

ZEL_CONSOLE_COMMAND(RaceReplay::ReplayLast, "replay", "last",
                    ": plays the last recorded race again in a new window");

namespace {
void Prune(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == ".zelreplay") files.push_back(e.path());
  if (files.size() <= static_cast<size_t>(RaceReplay::kKept)) return;
  // Names start with the time they were written, so the oldest sort first.
  std::sort(files.begin(), files.end());
  for (size_t i = 0; i + RaceReplay::kKept < files.size(); ++i)
    std::filesystem::remove(files[i], ec);
}

}  // namespace

std::unique_ptr<Engine::Clock> RaceReplay::Record(std::unique_ptr<Engine::Clock> clock) {
  State& s = S();
  s = State{};
  s.recording = true;
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  s.rec.level = o.raceLevel;
  s.rec.seed = o.seed;
  s.rec.autoplay = o.autoplay;
  s.rec.width = o.width;
  s.rec.height = o.height;
  // The seed is applied when the race is set up, as a replay applies it.
  Engine::RunOptions::Current().seedGiven = true;
  Engine::Input::onPolled = [](const Engine::InputFrame& f) {
    if (!S().recording || S().finished) return;
    S().rec.input.push_back({f.pointerHeld, f.pointerPosition.x, f.pointerPosition.y, KeysMask(f)});
  };
  return std::make_unique<RecordingClock>(std::move(clock));
}

std::unique_ptr<Engine::Clock> RaceReplay::Play(const std::string& path, Engine::RunOptions& o,
                                                std::string& error) {
  auto rec = RaceRecording::Load(path, error);
  if (!rec) return nullptr;
  const std::string refusal = rec->Refusal(RaceRecording::buildId, RaceRecording::ContentId());
  if (!refusal.empty()) {
    error = path + " cannot be played: " + refusal;
    return nullptr;
  }
  State& s = S();
  s = State{};
  s.playing = true;
  s.rec = std::move(*rec);
  o.raceLevel = s.rec.level;
  o.races = 0;
  o.seed = s.rec.seed;
  o.seedGiven = true;
  o.autoplay = false;
  o.width = s.rec.width;
  o.height = s.rec.height;
  o.frames = static_cast<int64_t>(s.rec.input.size()) + 1;
  o.seconds = -1;
  Engine::Input::SetSource(std::make_shared<ReplayInput>());
  return std::make_unique<ReplayClock>(o.fast || o.headless);
}

void RaceReplay::OnRaceFinished(const std::string& resultLine) {
  State& s = S();
  if (s.finished) return;
  if (!s.recording && !s.playing) return;
  MixHash();
  s.finished = true;
  if (s.playing) {
    s.resultLine = resultLine;
    return;
  }
  s.rec.result = resultLine;
  s.rec.hash = HashText();
  s.rec.build = RaceRecording::buildId;
  s.rec.content = RaceRecording::ContentId();
  namespace fs = std::filesystem;
  const fs::path folder = Folder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  const fs::path file =
      folder / fmt::format("race-{:013d}-L{}-s{}.zelreplay", ms, s.rec.level, s.rec.seed);
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << s.rec.ToJson();
    if (!out) {
      Engine::Log::Warning("The race recording could not be written to " + temp.string());
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    Engine::Log::Warning("The race recording could not be kept: " + ec.message());
    fs::remove(temp, ec);
    return;
  }
  Engine::Log::Info("Race recorded: " + file.string());
  KeepNewest(folder.string());
}

bool RaceReplay::Recording() {
  return S().recording;
}
bool RaceReplay::Playing() {
  return S().playing;
}

int RaceReplay::Outcome(std::string& message) {
  const State& s = S();
  if (!s.playing) return 0;
  if (!s.finished) {
    message = "the replay ended before its race did: it does not play as it was recorded";
    return 1;
  }
  if (s.resultLine != s.rec.result) {
    message = "the replay's result differs from the recording's: " + s.rec.result;
    return 1;
  }
  const std::string hash = HashText();
  if (hash != s.rec.hash) {
    message = "the replay's physics hash " + hash + " differs from the recording's " + s.rec.hash;
    return 1;
  }
  message = "replay: the same race as recorded (physics hash " + hash + ")";
  return 0;
}

void RaceReplay::KeepNewest(const std::string& folder) {
  Prune(folder);
}

void RaceReplay::ReplayLast() {
  const std::string last = LastPath();
  if (last.empty()) {
    Engine::Log::Warning("No race has been recorded yet");
    return;
  }
  // A replay needs a fresh process: the same program, on a data folder of its own.
  std::error_code ec;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) {
    Engine::Log::Warning("The program cannot start itself: " + ec.message());
    return;
  }
  std::vector<std::string> args = {self, "--replay", last, "--data-dir",
                                   (std::filesystem::path(Folder()) / "playing").string()};
  if (Engine::RunOptions::Current().headless) args.push_back("--headless");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    Engine::Log::Warning("The replay could not be started");
    return;
  }
  // Reaped when it ends, so no defunct process waits for the game to quit.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  Engine::Log::Info("Replaying " + last);
}

std::string RaceReplay::LastRecordingForLog() {
  const std::string last = LastPath();
  if (last.empty()) return {};
  std::string error;
  if (!RaceRecording::Load(last, error)) return {};
  std::ifstream in(last, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return "Last race recording (" + std::filesystem::path(last).filename().string() + "):\r\n" +
         text;
}

std::string RaceReplay::HashText() {
  return fmt::format("{:016x}", S().hash);
}

std::string RaceReplay::Folder() {
  return (std::filesystem::path(Engine::Application::DataPath()) / "replays").string();
}

std::string RaceReplay::LastPath() {
  std::error_code ec;
  std::string last;
  for (const auto& e : std::filesystem::directory_iterator(Folder(), ec))
    if (e.path().extension() == ".zelreplay" && e.path().string() > last) last = e.path().string();
  return last;
}

void RaceReplay::Reset() {
  S() = State{};
  Engine::Input::onPolled = nullptr;
}

}  // namespace Zel
