#include "game/replay/RaceReplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Json.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "frame/console/ConsoleAttribute.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/RaceRandom.h"
#include "game/race/State_Playing.h"
#include "game/replay/RaceRecording.h"

extern char** environ;

namespace Zel {

namespace {

constexpr uint64_t kHashStart = 1469598103934665603ull;

struct State {
  bool recording = false;  // this run records its races
  bool playing = false;    // this run plays one recording
  bool inRace = false;     // a race is being recorded or played, from its layout on
  bool finished = false;   // ... and has finished
  RaceRecording rec;       // being recorded, or being played
  std::string resultLine;  // what the replay produced
  uint64_t hash = kHashStart;
  size_t frame = 0;  // frames since the layout (the layout's own frame is 0)
  size_t step = 0;   // press records played
  float lastScale = NAN;
  bool opened = false;  // the playing state has opened on this race
  Engine::Ref<Player> runner;
  std::function<void()> pendingOpen;
  uint64_t openedId = 0;
};
State& S() {
  static State s;
  return s;
}

void MixHash() {
  if (!Engine::Physics::Installed()) return;
  S().hash = (S().hash ^ Engine::Physics::StateHash()) * 1099511628211ull;
}

// The race's end as the result line reports it, at the moment the player's runner finishes.
void Finish(const std::string& resultLine) {
  RaceReplay::OnRaceFinished(resultLine);
}

// Once the playing state opens on the race: when (campaign races stand behind the main screen
// first) and the finish.
void OnOpened(Lumora::GameState* screen) {
  State& s = S();
  if (!s.inRace || s.opened || !dynamic_cast<State_Playing*>(screen)) return;
  s.opened = true;
  if (s.recording) s.rec.startFrame = static_cast<int>(s.frame);
  if (Player* p = Playground::player.Get()) {
    p->OnStateChanged.Add([](Player::StateMode m) {
      if (m == Player::StateMode::Finished && S().inRace)
        Finish(RaceResult::OfFinishedRace(dynamic_cast<State_Playing*>(
                                                 Lumora::GameManager::CurrentState.Get()))
                   .ToJson());
    });
  }
}

void Listen() {
  State& s = S();
  s.openedId = Lumora::GameManager::OnOpenState.Add(&OnOpened);
}

// Recording: what the race is built from, as its track is about to be laid out.
void BeginRecording() {
  State& s = S();
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  RaceRecording r;
  r.kind = o.raceLevel > 0 ? "race" : "campaign";
  r.level = PlayInfo::level.index > 0 ? PlayInfo::level.index : 1;
  r.seed = o.seed;
  r.autoplay = o.autoplay;
  r.width = o.width;
  r.height = o.height;
  r.profileLevel = std::max(1, static_cast<int>(Profile::Level()));
  r.play = {PlayInfo::heroId, PlayInfo::themeId, PlayInfo::level, PlayInfo::stats,
            PlayInfo::reward};
  r.config = Engine::Json::Write(Config::DynamicData());
  r.random = Engine::Random::Global().State();
  r.time = Engine::Time::Save();
  r.physicsOwed = Engine::EngineLoop::Get().PhysicsOwed();
  r.clock = {r.time.lastReal};
  s.rec = std::move(r);
  s.inRace = true;
  s.finished = false;
  s.opened = false;
  s.hash = kHashStart;
  s.frame = 0;
  s.lastScale = NAN;
  s.runner = nullptr;
}

void AttachRecording() {
  State& s = S();
  if (!s.inRace || !Playground::player) return;
  s.runner = Playground::player;
  Player* runner = s.runner.Get();
  runner->OnPressed.Add([runner](const PressRecord& r) {
    if (S().inRace && S().runner.Get() == runner) S().rec.presses.push_back(r);
  });
}

// Playing: the race is built from the recorded state.
void BeginPlaying() {
  State& s = S();
  if (s.inRace || s.finished) {
    Engine::Log::Warning("Replay: the race was laid out again; only the first one is played");
    return;
  }
  const RaceRecording& r = s.rec;
  if (!Engine::Random::Global().SetState(r.random))
    Engine::Log::Warning("Replay: the random source's state could not be restored");
  Engine::Time::Restore(r.time);
  Engine::EngineLoop::Get().SetPhysicsOwed(r.physicsOwed);
  PlayInfo::heroId = r.play.heroId;
  PlayInfo::themeId = r.play.themeId;
  PlayInfo::level = r.play.level;
  PlayInfo::stats = r.play.stats;
  PlayInfo::reward = r.play.reward;
  // In memory only: a replay never changes the profile or configuration on disk.
  Profile::SetLevel(r.profileLevel);
  const std::string error = Engine::Json::ReadInto(r.config, Config::DynamicData());
  if (!error.empty()) Engine::Log::Warning("Replay: the recorded configuration: " + error);
  s.inRace = true;
  s.hash = kHashStart;
  s.frame = 0;
  s.step = 0;
}

void AttachPlaying() {
  State& s = S();
  if (!s.inRace || !Playground::player) return;
  s.runner = Playground::player;
  s.runner->scripted = [] {
    State& st = S();
    return st.step < st.rec.presses.size() ? st.rec.presses[st.step++] : PressRecord{};
  };
}

// Reads the wrapped clock once per frame; while a race is recorded, keeps each reading.
class RecordingClock : public Engine::Clock {
 public:
  explicit RecordingClock(std::unique_ptr<Engine::Clock> inner) : inner_(std::move(inner)) {
    now_ = inner_->Now();
  }
  double Now() override { return now_; }
  void OnFrame() override {
    inner_->OnFrame();
    now_ = inner_->Now();
    State& s = S();
    if (!s.inRace || s.finished) return;
    MixHash();
    ++s.frame;
    s.rec.clock.push_back(now_);
    const float scale = Engine::Time::TimeScale();
    if (!(scale == s.lastScale)) {
      s.rec.scale.emplace_back(static_cast<int>(s.frame), scale);
      s.lastScale = scale;
    }
  }
  bool IsVirtual() const override { return inner_->IsVirtual(); }

 private:
  std::unique_ptr<Engine::Clock> inner_;
  double now_ = 0;
};

// Its own time until the race is laid out, then the recorded readings; past the end of the
// recording the run is over.
class ReplayClock : public Engine::Clock {
 public:
  explicit ReplayClock(std::unique_ptr<Engine::Clock> inner) : inner_(std::move(inner)) {}
  double Now() override {
    const State& s = S();
    if (!s.inRace && !s.finished) return inner_->Now();
    return s.rec.clock[std::min(s.frame, s.rec.clock.size() - 1)];
  }
  void OnFrame() override {
    State& s = S();
    if (!s.inRace) {
      if (!s.finished) inner_->OnFrame();
      return;
    }
    MixHash();
    ++s.frame;
    if (s.frame >= s.rec.clock.size()) {
      s.inRace = false;
      Engine::EngineLoop::Get().Quit();
      return;
    }
    for (const auto& [frame, scale] : s.rec.scale)
      if (static_cast<size_t>(frame) == s.frame) Engine::Time::SetTimeScale(scale);
    if (s.pendingOpen && static_cast<int>(s.frame) == s.rec.startFrame) {
      Engine::World::Get().AtEndOfFrame(std::move(s.pendingOpen));
      s.pendingOpen = nullptr;
    }
  }
  // Headless or --fast plays as fast as possible; a window plays at the frame rate.
  bool IsVirtual() const override { return inner_->IsVirtual(); }

 private:
  std::unique_ptr<Engine::Clock> inner_;
};

// A replay takes no input: the recording presses for the runner.
class NoInput : public Engine::InputSource {
 public:
  void Poll(Engine::InputFrame&) override {}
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
  Reset();
  S().recording = true;
  // A race run on its own is set up from the run's seed, as it always was; everything else a
  // race draws from is kept in its recording.
  Engine::RunOptions& o = Engine::RunOptions::Current();
  if (o.raceLevel > 0 && o.races <= 1) o.seedGiven = true;
  Playground::onBuilding = &BeginRecording;
  Playground::onBuilt = &AttachRecording;
  RaceRandom::onBegin = [](Engine::Random& r) {
    if (S().inRace) S().rec.raceRandom = r.State();
  };
  Listen();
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
  Reset();
  State& s = S();
  s.playing = true;
  s.rec = std::move(*rec);
  o.raceLevel = s.rec.level;
  o.races = 0;
  o.seed = s.rec.seed;
  o.seedGiven = true;
  o.autoplay = false;
  o.width = s.rec.width;
  o.height = s.rec.height;
  o.frames = -1;
  o.seconds = -1;
  Engine::Input::SetSource(std::make_shared<NoInput>());
  Playground::onBuilding = &BeginPlaying;
  Playground::onBuilt = &AttachPlaying;
  // What the screens drew behind a campaign race before it started is not played again: the
  // race's own source is set as it was.
  RaceRandom::onBegin = [](Engine::Random& r) {
    if (S().inRace && !r.SetState(S().rec.raceRandom))
      Engine::Log::Warning("Replay: the race's random source could not be restored");
  };
  // A campaign race stood behind the main screen until its start was pressed.
  if (s.rec.Campaign())
    RaceLauncher::openPlaying = [](std::function<void()> open) {
      State& st = S();
      if (st.rec.startFrame == 0)
        Engine::World::Get().AtEndOfFrame(std::move(open));
      else
        st.pendingOpen = std::move(open);
    };
  Listen();
  std::unique_ptr<Engine::Clock> own;
  if (o.fast || o.headless)
    own = std::make_unique<Engine::VirtualClock>();
  else
    own = std::make_unique<Engine::RealClock>();
  return std::make_unique<ReplayClock>(std::move(own));
}

void RaceReplay::OnRaceFinished(const std::string& resultLine) {
  State& s = S();
  if (s.finished || !s.inRace) return;
  if (!s.recording && !s.playing) return;
  MixHash();
  s.finished = true;
  s.inRace = false;
  if (s.runner) s.runner->scripted = nullptr;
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
  if (S().openedId) Lumora::GameManager::OnOpenState.Remove(S().openedId);
  S() = State{};
  Playground::onBuilding = nullptr;
  Playground::onBuilt = nullptr;
  RaceRandom::onBegin = nullptr;
  RaceLauncher::openPlaying = nullptr;
}

}  // namespace Zel
