/*
 * Drives the audio manager over generated WAV tracks and a backend without sound, stepping engine
 * frames in place of real time. The fixture writes the tracks, lists them in the resource index
 * and points the asset store at them; the tests then call the static manager and read the current
 * music source, the shared effects source and the play history. The manager, index, mix and
 * listener volume are shared state, so what a test installs has to be undone afterwards.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "frame/AudioManager.h"
#include "frame/AudioMix.h"
#include "frame/ResourceEx.h"
#include "tests/frame/FrameTestSupport.h"

using Lumora::AudioManager;
using Lumora::ResourceEx;

namespace {
// Writes a mono, 16-bit PCM file at 22050 Hz. Its 2205 samples take 4410 bytes and last 0.1 s, a
// length the ducking test counts on.
void WriteWav(const std::filesystem::path& path) {
  std::vector<int16_t> samples(2205, 1000);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 4410 of
  // samples.
  u32(36 + 4410);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  // Bytes per second: 22050 samples of 2 bytes.
  u32(44100);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(4410);
  f.write(reinterpret_cast<const char*>(samples.data()), 4410);
}

class AudioManagerTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    Engine::AudioSystem::Install(std::make_unique<Engine::NullAudioBackend>());
    Tracks(4);
  }
  // Clears the process-wide state before the base fixture goes. The listener volume is among it
  // because a test turns it down to 0.
  void TearDown() override {
    ResourceEx::instance.reset();
    Engine::AssetStore::SetRoot({});
    Engine::AudioSystem::Uninstall();
    Engine::AudioListener::SetVolume(1);
    FrameTest::Fixture::TearDown();
  }
  // Makes n tracks named Music_0 to Music_(n-1) with matching ids. The index holds paths without
  // the extension, while the files on disk end in .wav.
  void Tracks(int n) {
    auto root = dataDir / "assets";
    std::filesystem::create_directories(root / "Musics");
    auto index = std::make_shared<ResourceEx>();
    for (int i = n - 1; i >= 0; --i) {  // listed out of order: id order decides
      std::string name = "Music_" + std::to_string(i);
      WriteWav(root / "Musics" / (name + ".wav"));
      ResourceEx::File f;
      f.path = "Musics/" + name;
      f.dire = "Musics/";
      f.name = name;
      f.ids = {i};
      index->files.push_back(f);
    }
    ResourceEx::instance = index;
    Engine::AssetStore::SetRoot(root);
  }
  static Engine::AudioSource* Current() { return AudioManager::currentSource.source.Get(); }
  // Needs a current source with a clip, as neither pointer is checked.
  static std::string CurrentClip() { return Current()->Clip()->name; }
  // Turns seconds into frames at 60 a second, dropping any fraction: 0.5 becomes 30 frames.
  static void Seconds(double s) { Engine::EngineLoop::Get().RunFrames(static_cast<int>(s * 60)); }
};
}  // namespace

TEST_F(AudioManagerTest, TracksByPositionFadeInAndCrossFade) {
  AudioManager::OnInitialize();
  ASSERT_TRUE(AudioManager::instance);
  EXPECT_TRUE(Engine::SceneObject::Find("AudioManager")->Hidden());
  AudioManager::PlayMusic(5, 2, 2, 1);  // five modulo four: position 1
  ASSERT_NE(Current(), nullptr);
  EXPECT_NE(CurrentClip().find("Music_1"), std::string::npos);
  EXPECT_TRUE(Current()->ignoreListenerVolume);
  EXPECT_TRUE(Current()->loop);
  // 2 x 1 x 0.5 = 1, reached after the fade-in of 2 s.
  Seconds(1);
  EXPECT_NEAR(Current()->Volume(), 0.5f, 0.05f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Current()->Volume(), 1.0f);

  // Held by Ref, because the source is destroyed during the cross-fade and the test asks
  // afterwards whether it is gone.
  Engine::Ref<Engine::AudioSource> old = Current();
  AudioManager::PlayMusic(2, 2, 2, 1);
  EXPECT_NE(Current(), old.Get());
  // Halfway through the fade-out of 1 s the old source is near 0.5; at 1.1 s it has been removed.
  Seconds(0.5);
  ASSERT_TRUE(old);
  EXPECT_NEAR(old->Volume(), 0.5f, 0.05f);
  Seconds(0.6);
  EXPECT_FALSE(old);  // removed after its fade-out
}

TEST_F(AudioManagerTest, VolumesApplyAtOnceAndEffectsFollowTheListener) {
  AudioManager::OnInitialize();
  AudioManager::PlayMusic(0, 2, 0.1f, 1);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Current()->Volume(), 1.0f);
  AudioManager::SetMusicVolume(0);
  EXPECT_FLOAT_EQ(Current()->Volume(), 0.0f);
  AudioManager::SetMusicVolume(1);
  EXPECT_FLOAT_EQ(Current()->Volume(), 1.0f);
  // The new factor takes the place of 0.5 at once, without a fade: 2 x 1 x 0.25 = 0.5. It is also
  // written to the key-value store, as the next check shows.
  AudioManager::SetMusicVolumeFactor(0.25f);
  EXPECT_FLOAT_EQ(Current()->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(Engine::KeyValueStore::Main().GetFloat("AudioManager.MusicVolumeFactor"), 0.25f);

  AudioManager::SetSoundVolume(0);
  EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.0f);
  EXPECT_FLOAT_EQ(Current()->EffectiveGain(), 0.5f);  // music ignores the listener
  auto clip = Engine::AssetStore::Load<Engine::AudioClip>("Musics/Music_0");
  AudioManager::PlaySound(clip, 1.5f);
  EXPECT_FLOAT_EQ(AudioManager::soundSource->Pitch(), 1.5f);
  EXPECT_FLOAT_EQ(AudioManager::soundSource->EffectiveGain(), 0.0f);
  // A null clip must be accepted quietly.
  AudioManager::PlaySound(nullptr);
}

TEST_F(AudioManagerTest, RandomTracksNeverRepeatThePreviousPickAcrossRuns) {
  AudioManager::OnInitialize();
  int previous = AudioManager::LastRandomIndex();
  EXPECT_EQ(previous, -1);
  for (int i = 0; i < 40; ++i) {
    // The range asks for positions up to 10 but only four tracks exist, so the picks have to stay
    // within 0 to 3.
    AudioManager::PlayRandom(0, 10);
    int pick = AudioManager::LastRandomIndex();
    EXPECT_GE(pick, 0);
    EXPECT_LE(pick, 3);
    // The test keeps its own copy of the last pick, so the first pick after the store is closed is
    // still compared with the one before it.
    EXPECT_NE(pick, previous);
    previous = pick;
    if (i == 20) Engine::KeyValueStore::CloseMain();  // a restart keeps the last pick
  }
  // A one-track range that is the previous pick replays it rather than hang.
  AudioManager::SetLastRandomIndex(2);
  AudioManager::PlayRandom(2, 2);
  EXPECT_EQ(AudioManager::LastRandomIndex(), 2);
}

TEST_F(AudioManagerTest, FadesStopWhileTimeIsFrozenAndEmptyFoldersPlayNothing) {
  AudioManager::OnInitialize();
  AudioManager::PlayMusic(0, 2, 2, 1);
  // Stops a quarter of the way into the 2 s fade-in, so a fade that went on while time is frozen
  // would change the volume.
  Seconds(0.5);
  float before = Current()->Volume();
  Engine::Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_FLOAT_EQ(Current()->Volume(), before);
  Engine::Time::SetTimeScale(1);

  Engine::AudioSource* playing = Current();
  // With an empty index there is no track to choose, and the current source must stay as it is.
  ResourceEx::instance = std::make_shared<ResourceEx>();
  AudioManager::PlayMusic(0);
  AudioManager::PlayRandom(0, 3);
  EXPECT_EQ(Current(), playing);
}

namespace {
// A mix for the tests: small limits, named clips.
std::shared_ptr<Lumora::AudioMix> Mix() {
  auto mix = std::make_shared<Lumora::AudioMix>();
  mix->maxVoices = 3;
  // Music_0 is not listed and counts as priority 1, which puts it between these two.
  mix->priorities = {{"Musics/Music_1", 5}, {"Musics/Music_2", 0}};
  mix->ducking = {"Musics/Music_1"};
  mix->duckLevel = 0.25f;
  mix->duckAttack = 0.1f;
  mix->duckRelease = 0.5f;
  mix->rising = {"Musics/Music_3"};
  return mix;
}
}  // namespace

// The mix is a static that the fixture does not reset, so the test clears it in its last line. The
// checks here are non-fatal, which lets that line run even after a failed one.
TEST_F(AudioManagerTest, EffectsKeepToTheVoiceLimitByPriorityAndJinglesDuckTheMusic) {
  Lumora::AudioMix::instance = Mix();
  AudioManager::OnInitialize();
  auto clip = [](int i) {
    return Engine::AssetStore::Load<Engine::AudioClip>("Musics/Music_" + std::to_string(i));
  };
  for (int i = 0; i < 5; ++i) AudioManager::PlaySound(clip(0));  // priority 1
  EXPECT_EQ(AudioManager::soundSource->OneShotCount(), 3);
  AudioManager::PlaySound(clip(2));  // priority 0: every voice matters more
  EXPECT_EQ(AudioManager::soundSource->OneShotCount(), 3);
  // The voice count stays at 3 whether the clip is dropped or takes over a voice. Only the longer
  // history shows that it was really started.
  size_t before = Engine::AudioSystem::History().size();
  AudioManager::PlaySound(clip(1));  // priority 5 takes the oldest of the least important
  EXPECT_EQ(AudioManager::soundSource->OneShotCount(), 3);
  EXPECT_EQ(Engine::AudioSystem::History().size(), before + 1);

  // The jingle (clip 1, 0.1 s long) ducks the music and lets it back up after.
  AudioManager::PlayMusic(0, 2, 0.01f, 1);
  Seconds(0.05);
  AudioManager::PlaySound(clip(1));
  // Five frames are about 0.083 s, so the 0.1 s jingle is still sounding when the duck level is
  // read.
  Engine::EngineLoop::Get().RunFrames(5);
  EXPECT_FLOAT_EQ(AudioManager::MusicDuck(), 0.25f);
  EXPECT_FLOAT_EQ(Current()->GainScale(), 0.25f);
  EXPECT_FLOAT_EQ(Current()->Volume(), 1.0f);  // the volume the settings set is untouched
  // Longer than the 0.1 s of the clip and the 0.5 s of release together.
  Seconds(0.7);
  EXPECT_FLOAT_EQ(AudioManager::MusicDuck(), 1.0f);

  // A streak climbs a semitone a step; a pause starts it over.
  std::vector<float> pitches;
  for (int i = 0; i < 3; ++i) {
    // Gaps of 0.3 s keep the streak going; the 2 s wait further down ends it.
    Seconds(0.3);
    AudioManager::PlaySound(clip(3));
    pitches.push_back(Engine::AudioSystem::History().back().pitch);
  }
  Seconds(2);
  AudioManager::PlaySound(clip(3));
  pitches.push_back(Engine::AudioSystem::History().back().pitch);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  // A semitone is a factor of 2^(1/12), about 1.0595.
  EXPECT_NEAR(pitches[2] / pitches[1], std::pow(2.0f, 1 / 12.0f), 1e-4f);
  EXPECT_FLOAT_EQ(pitches[3], 1.0f);
  Lumora::AudioMix::instance.reset();
}
