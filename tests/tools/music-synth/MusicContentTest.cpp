// The shipped music and effects as a player hears them: lengths, one loudness, loops without a
// step, the size budget; and compositions that come out the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AudioClip.h"
#include "engine/audio/Loudness.h"
#include "tools/music-synth/MusicComposer.h"
#include "tools/music-synth/SoundDesigner.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(ZEL_SOURCE_DIR) / "assets";

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::shared_ptr<Engine::AudioClip> Decode(const fs::path& p) {
  std::string error;
  auto clip = Engine::AudioClip::DecodeOgg(ReadFile(p), error, true);
  EXPECT_TRUE(clip) << p << ": " << error;
  return clip;
}

}  // namespace

TEST(MusicContent, FourTracksOfOneToTwoMinutesAtOneLoudnessLoopWithoutAStep) {
  const char* names[] = {"Music_0_Main", "Music_1_Race", "Music_2_Land", "Music_3_Shop"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const fs::path path = kAssets / "Musics" / (std::string(name) + ".ogg");
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(kAssets / "Musics" / (std::string(name) + ".wav")));
    auto clip = Decode(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_GE(clip->Length(), 60.0f);
    EXPECT_LE(clip->Length(), 120.0f);
    EXPECT_NEAR(Engine::Loudness::Integrated(clip->samples, 2, clip->frequency), -16.0, 1.0);

    // The jump from the last sample to the first is no bigger than the music's own steps from
    // one sample to the next (its 99.9th percentile), on both channels.
    const auto& s = clip->samples;
    const size_t frames = clip->FrameCount();
    for (int c = 0; c < 2; ++c) {
      std::vector<int> steps;
      steps.reserve(frames);
      for (size_t i = 1; i < frames; ++i)
        steps.push_back(std::abs(s[i * 2 + c] - s[(i - 1) * 2 + c]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      const int p999 = steps[steps.size() * 999 / 1000];
      const int seam = std::abs(s[c] - s[(frames - 1) * 2 + c]);
      EXPECT_LE(seam, p999) << "channel " << c;
    }
    // Nor does the level jump: the last and the first half second are of one loudness.
    std::vector<float> joined;
    const size_t half = static_cast<size_t>(clip->frequency) / 2;
    for (size_t i = frames - half; i < frames; ++i)
      for (int c = 0; c < 2; ++c) joined.push_back(s[i * 2 + c] / 32768.0f);
    const double end = Engine::Loudness::Momentary(joined, 2, clip->frequency, 0, half);
    std::vector<float> start(s.begin(), s.begin() + static_cast<long>(half * 2));
    for (float& v : start) v /= 32768.0f;
    const double begin = Engine::Loudness::Momentary(start, 2, clip->frequency, 0, half);
    EXPECT_NEAR(end, begin, 6.0);
  }
}

TEST(MusicContent, AllAudioFitsTheBudgetAndEveryEffectIsOgg) {
  uintmax_t bytes = 0;
  for (const char* dir : {"Musics", "Sounds"}) {
    for (const auto& e : fs::recursive_directory_iterator(kAssets / dir)) {
      if (!e.is_regular_file()) continue;
      bytes += e.file_size();
      EXPECT_EQ(e.path().extension(), ".ogg") << e.path();
    }
  }
  EXPECT_LT(bytes, 10u * 1024 * 1024);
  for (const Sfx::Effect& effect : Sfx::AllEffects()) {
    auto clip = Decode(kAssets / (effect.file + ".ogg"));
    ASSERT_TRUE(clip) << effect.file;
    EXPECT_GT(clip->Length(), 0.03f) << effect.file;
  }
}

TEST(MusicContent, CompositionsAreReproducibleAndMatchTheCommittedMidi) {
  const auto moods = Music::SlotMoods();
  ASSERT_EQ(moods.size(), 4u);
  std::vector<std::string> all;
  for (const Music::Mood& mood : moods) {
    SCOPED_TRACE(mood.file);
    const std::string midi = Music::ToMidi(Music::Compose(mood), 1, 0);
    EXPECT_EQ(midi, Music::ToMidi(Music::Compose(mood), 1, 0));
    EXPECT_EQ(midi,
              ReadFile(fs::path(ZEL_SOURCE_DIR) / "tools/music-synth/midi" / (mood.file + ".mid")))
        << "regenerate with zel-music-synth --music --midi tools/music-synth/midi";
    EXPECT_GE(Music::LoopSeconds(mood), 60);
    EXPECT_LE(Music::LoopSeconds(mood), 120);
    all.push_back(midi);
  }
  // Four slots, four different pieces; another seed writes another piece.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
  Music::Mood other = moods[0];
  other.seed += 1;
  EXPECT_NE(Music::ToMidi(Music::Compose(other), 1, 0),
            Music::ToMidi(Music::Compose(moods[0]), 1, 0));
}
