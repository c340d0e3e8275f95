// What a player hears, rendered through OpenAL's loopback device: every sound of the table
// makes sound, repeated effects vary in pitch and a gem streak climbs.
#include <algorithm>
#include <cmath>

#include "../RaceFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "frame/AudioManager.h"
#include "frame/AudioMix.h"

namespace RaceTest {

namespace {

// A named clip of the sound table.
struct Entry {
  std::string slot;
  std::shared_ptr<AudioClip> clip;
};

struct TableReader {
  std::vector<Entry>* out;
  void operator()(const char* name, std::shared_ptr<AudioClip>& clip) {
    out->push_back({name, clip});
  }
  void operator()(const char* name, std::vector<std::shared_ptr<AudioClip>>& clips) {
    for (size_t i = 0; i < clips.size(); ++i)
      out->push_back({std::string(name) + "[" + std::to_string(i) + "]", clips[i]});
  }
};

// The main period of a stretch of the mix, as a frequency: the autocorrelation's best lag in
// [minHz, maxHz], refined between samples.
double Pitch(const std::vector<int16_t>& stereo, size_t from, size_t frames, double minHz,
             double maxHz) {
  std::vector<double> m(frames);
  for (size_t i = 0; i < frames; ++i)
    m[i] = (stereo[(from + i) * 2] + stereo[(from + i) * 2 + 1]) / 65536.0;
  const int rate = Engine::OpenAlAudioBackend::kLoopbackRate;
  const int lo = static_cast<int>(rate / maxHz), hi = static_cast<int>(rate / minHz) + 1;
  std::vector<double> r(hi + 2, 0.0);
  for (int lag = lo - 1; lag <= hi + 1; ++lag)
    for (size_t i = 0; i + lag < frames; ++i) r[lag] += m[i] * m[i + lag];
  int best = lo;
  for (int lag = lo; lag <= hi; ++lag)
    if (r[lag] > r[best]) best = lag;
  const double a = r[best - 1], b = r[best], c = r[best + 1];
  const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
  return rate / (best + shift);
}

class RaceSound : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    std::string error;
    auto al = OpenAlAudioBackend::Open(true, error);
    ASSERT_TRUE(al) << error;
    backend = al.get();
    backend->EnableCapture(true);
    AudioSystem::Install(std::move(al));
    Lumora::AudioManager::OnInitialize();
    Lumora::AudioManager::SetMusicVolume(0);  // effects alone
    Lumora::AudioManager::SetSoundVolume(1);
    AudioSystem::ClearHistory();
  }
  void TearDown() override {
    AudioSystem::Install(nullptr);
    RaceFixture::TearDown();
  }
  static double Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak / 32768.0;
  }
  OpenAlAudioBackend* backend = nullptr;
};

}  // namespace

TEST_F(RaceSound, EveryEntryOfTheSoundTableMakesSound) {
  std::vector<Entry> table;
  TableReader reader{&table};
  Zel::Factory::Sounds().VisitRecord(reader);
  ASSERT_EQ(table.size(), 35u);  // 32 slots and three contacts
  for (const Entry& e : table) {
    SCOPED_TRACE(e.slot);
    ASSERT_TRUE(e.clip);
    backend->TakeCapture();
    Lumora::AudioManager::PlaySound(e.clip);
    Seconds(std::min(1.0f, e.clip->Length()) + 0.05);
    EXPECT_GT(Peak(backend->TakeCapture()), 0.05);
    Seconds(1.5);  // past the tail
  }
}

TEST_F(RaceSound, AGemStreakClimbsInWhatIsHeard) {
  auto gem = Zel::Factory::Sounds().gem;
  ASSERT_TRUE(gem);
  std::vector<double> heard;
  for (int i = 0; i < 4; ++i) {
    backend->TakeCapture();
    Lumora::AudioManager::PlaySound(gem);
    Frames(3);  // the first bell note alone
    const auto s = backend->TakeCapture();
    ASSERT_GT(s.size(), 2400u) << s.size();
    heard.push_back(Pitch(s, 200, 1600, 900, 2600));
    Seconds(0.25);
  }
  // About a semitone (6 %) per pickup, from the bell's own note upwards.
  EXPECT_NEAR(heard[0], 1318.5, 80);
  for (size_t i = 1; i < heard.size(); ++i)
    EXPECT_NEAR(heard[i] / heard[i - 1], std::pow(2.0, 1 / 12.0), 0.02) << i;
  Seconds(2);
  backend->TakeCapture();
  Lumora::AudioManager::PlaySound(gem);  // a pause ends the streak
  Frames(3);
  EXPECT_NEAR(Pitch(backend->TakeCapture(), 200, 1600, 900, 2600), heard[0], 25);
}

TEST_F(RaceSound, ARaceVariesItsRepeatsAndClimbsThroughItsGemStreaks) {
  bool done = false;
  Zel::RaceLauncher::EnsureRuntime();
  // A level whose track lays its gems in long rows, so the streak has room to climb.
  Zel::RaceLauncher::PrepareLevel(10, [&](const Zel::RaceLauncher::Result&) { done = true; });
  Zel::RaceLauncher::Start(true);
  Lumora::AudioManager::SetMusicVolume(1);  // the whole mix, music and all
  backend->TakeCapture();
  double loudest = 0;
  size_t clipped = 0;
  for (int f = 0; f < 60 * 200 && !done; ++f) {
    Frames(1);
    if (f % 60 != 0) continue;
    const auto s = backend->TakeCapture();
    loudest = std::max(loudest, Peak(s));
    clipped +=
        std::count_if(s.begin(), s.end(), [](int16_t v) { return v == 32767 || v == -32768; });
  }
  ASSERT_TRUE(done);
  EXPECT_GT(loudest, 0.05);
  EXPECT_EQ(clipped, 0u) << "a busy race never clips";
  // The race's track streamed all along.
  bool music = false;
  for (const PlayRecord& r : AudioSystem::History())
    music = music || r.clip == "Musics/Music_1_Race";
  EXPECT_TRUE(music);

  const auto& mix = Lumora::AudioMix::Instance();
  const std::string gemClip = Zel::Factory::Sounds().gem->name;
  int varied = 0, rises = 0, resets = 0;
  std::map<std::string, int64_t> lastFrame;
  float lastGemPitch = 0;
  for (const PlayRecord& r : AudioSystem::History()) {
    if (!r.oneShot || r.source != "AudioManager") continue;
    const auto last = lastFrame.find(r.clip);
    const bool repeat = last != lastFrame.end() && r.frame - last->second <= 60 * mix.repeatWindow;
    if (r.clip == gemClip) {
      if (repeat && r.pitch > lastGemPitch * 1.03f) ++rises;
      if (!repeat && r.pitch == 1.0f) ++resets;
      lastGemPitch = r.pitch;
    } else if (repeat && !Lumora::AudioMix::Lists(mix.steady, r.clip)) {
      EXPECT_NEAR(r.pitch, 1.0f, mix.pitchVariation + 1e-4f) << r.clip;
      if (std::fabs(r.pitch - 1.0f) > 0.005f) ++varied;
    } else {
      EXPECT_FLOAT_EQ(r.pitch, 1.0f) << r.clip << " is not a repeat";
    }
    lastFrame[r.clip] = r.frame;
  }
  EXPECT_GT(rises, 2) << "gems picked up in a row climb";
  EXPECT_GE(resets, 1);
  EXPECT_GT(varied, 0) << "repeated effects vary";
}

}  // namespace RaceTest
