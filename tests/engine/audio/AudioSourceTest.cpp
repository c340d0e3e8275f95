/*
 * Checks how audio sources play, end, pause and mix. Most tests run on NullAudioBackend, so they
 * need no sound device, and they read the gains from AudioSystem's history or ask the source for
 * its state. Playback time moves with EngineLoop's frames at 60 a second, so clip lengths and
 * frame counts are chosen to fall just before or just after an expected end. The last two tests
 * install an OpenAL loopback backend instead and inspect the mixed sound, and they are skipped
 * where it cannot be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
// A clip of a sine tone, seconds long at 22,050 Hz mono.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->frequency = 22050;
  c->channels = 1;
  c->samples.resize(static_cast<size_t>(seconds * 22050));
  // A step of 0.0628 radians takes about 100 samples for a full wave, roughly 220 Hz at this rate.
  // The amplitude of 12000 is about 0.37 of the 16-bit maximum.
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 0.0628));
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // The listener's volume is static, so it is set to full here and again in TearDown to keep one
    // test's setting out of the next.
    AudioListener::SetVolume(1);
    AudioSystem::Install(std::make_unique<NullAudioBackend>());
    // Tests index the history from 0, so it has to start empty.
    AudioSystem::ClearHistory();
  }
  void TearDown() override {
    // The context goes before the backend, so the scene's sources are torn down while a backend is
    // still installed.
    context_.reset();
    AudioSystem::Uninstall();
    AudioListener::SetVolume(1);
  }
  NullAudioBackend& Null() { return static_cast<NullAudioBackend&>(AudioSystem::Backend()); }
  AudioSource* Source(const char* name = "Speaker") {
    return SceneObject::Create(name)->AddComponent<AudioSource>();
  }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(AudioTest, ListenerVolumeScalesSourcesExceptThoseThatIgnoreIt) {
  AudioSource* sound = Source("Sound");
  AudioSource* music = Source("Music");
  music->SetIgnoreListenerVolume(true);
  sound->SetClip(Tone("Sounds/Beep", 1));
  music->SetClip(Tone("Musics/Theme", 1));
  sound->SetVolume(0.5f);
  music->SetVolume(0.8f);
  AudioListener::SetVolume(0.5f);
  sound->Play();
  music->Play();
  ASSERT_EQ(AudioSystem::History().size(), 2u);
  // The source's 0.5 times the listener's 0.5 gives 0.25, while the music keeps its own 0.8.
  EXPECT_FLOAT_EQ(AudioSystem::History()[0].gain, 0.25f);
  EXPECT_FLOAT_EQ(AudioSystem::History()[1].gain, 0.8f);
  // Changing the listener changes what plays at once; a muted listener leaves music alone.
  AudioListener::SetVolume(0);
  EXPECT_FLOAT_EQ(sound->EffectiveGain(), 0.0f);
  EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.8f);
  // Volumes are clamped to 0..1.
  AudioListener::SetVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  sound->SetVolume(-1);
  EXPECT_FLOAT_EQ(sound->EffectiveGain(), 0.0f);
}

TEST_F(AudioTest, PlayingStateFollowsClipLengthPitchAndLoop) {
  AudioSource* s = Source();
  s->SetClip(Tone("Sounds/Half", 0.5f));
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EngineLoop::Get().RunFrames(29);  // 0.483 s
  EXPECT_TRUE(s->IsPlaying());
  // 31 frames make 0.517 s, just past the end of the 0.5 s clip.
  EngineLoop::Get().RunFrames(2);
  EXPECT_FALSE(s->IsPlaying());
  // Double pitch halves the time; looping never ends; Stop ends it.
  s->SetPitch(2);
  s->Play();
  // At pitch 2 the clip lasts 0.25 s, and 16 frames make 0.267 s.
  EngineLoop::Get().RunFrames(16);
  EXPECT_FALSE(s->IsPlaying());
  s->SetLoop(true);
  s->Play();
  // Two seconds are about eight rounds of the 0.25 s that one pass takes.
  EngineLoop::Get().RunFrames(120);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

// One-shots play beside the main clip: two starts of the same clip make two history entries, and
// only IsAnythingPlaying counts them.
TEST_F(AudioTest, OneShotsOverlapTakeTheSourcePitchAndEndOnTheirOwn) {
  AudioSource* s = Source();
  auto clip = Tone("Sounds/Gem", 0.25f);
  s->PlayOneShot(clip, 0.5f);
  s->PlayOneShot(clip);
  s->PlayOneShot(nullptr);  // nothing
  ASSERT_EQ(AudioSystem::History().size(), 2u);
  EXPECT_TRUE(AudioSystem::History()[0].oneShot);
  EXPECT_FLOAT_EQ(AudioSystem::History()[0].gain, 0.5f);
  EXPECT_FALSE(s->IsPlaying());  // the main clip did not start
  EXPECT_TRUE(s->IsAnythingPlaying());
  // A pitch set after the start applies to what is already playing.
  s->SetPitch(0.5f);
  EngineLoop::Get().RunFrames(20);  // 0.33 s: at half speed a 0.25 s clip lasts 0.5 s
  EXPECT_TRUE(s->IsAnythingPlaying());
  // 32 frames make 0.533 s, past the 0.5 s that the slowed clip lasts.
  EngineLoop::Get().RunFrames(12);
  EXPECT_FALSE(s->IsAnythingPlaying());
}

TEST_F(AudioTest, PauseHoldsPlaybackAndDisablingSilences) {
  AudioSource* s = Source();
  s->SetClip(Tone("Sounds/Long", 0.3f));
  s->Play();
  EngineLoop::Get().Pause(true);
  // A full second of frames would outlast the 0.3 s clip more than three times if the pause did
  // not hold it.
  EngineLoop::Get().RunFrames(60);
  EXPECT_TRUE(s->IsPlaying());
  EngineLoop::Get().Pause(false);
  // Now 20 frames, or 0.333 s, are enough to finish it.
  EngineLoop::Get().RunFrames(20);
  EXPECT_FALSE(s->IsPlaying());
  // Started again so that the next check sees disabling end a clip that was playing.
  s->Play();
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, OpenAlLoopbackMixesWhatPlays) {
  std::string error;
  auto al = OpenAlAudioBackend::Open(true, error);
  if (!al) GTEST_SKIP() << error;
  // The raw pointer is taken before ownership moves to AudioSystem, and it stays usable while this
  // backend is installed.
  OpenAlAudioBackend* raw = al.get();
  AudioSystem::Install(std::move(al));
  AudioSource* s = Source();
  s->SetClip(Tone("Sounds/Tone", 0.2f));
  s->Play();
  EngineLoop::Get().RunFrames(3);
  EXPECT_TRUE(s->IsPlaying());
  // The tone peaks at about 0.37 of full scale, so 0.1 leaves room for losses in the mix.
  EXPECT_GT(raw->LastPeak(), 0.1f);
  // A muted listener mutes the mix.
  AudioListener::SetVolume(0);
  // Only five frames, or 0.083 s, have run by now, so the 0.2 s clip is still going and the
  // silence comes from the mute and not from its end.
  EngineLoop::Get().RunFrames(2);
  EXPECT_LT(raw->LastPeak(), 0.01f);
  AudioListener::SetVolume(1);
  EngineLoop::Get().RunFrames(20);
  EXPECT_FALSE(s->IsPlaying());
}

namespace {
// Reads a file from the source tree as raw bytes; one that cannot be opened gives an empty string.
std::string ReadAsset(const std::string& rel) {
  std::ifstream f(std::string(ZEL_SOURCE_DIR) + "/assets/" + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST_F(AudioTest, LongOggClipsStreamThroughAQueueAndLoopWithoutEnding) {
  std::string error;
  // Music comes back compressed: only its length is known.
  auto music = AudioClip::DecodeOgg(ReadAsset("Musics/Music_3_Shop.ogg"), error);
  ASSERT_TRUE(music) << error;
  EXPECT_TRUE(music->Streamed());
  EXPECT_TRUE(music->samples.empty());
  EXPECT_NEAR(music->Length(), 80.0f, 0.1f);
  // A short effect decodes whole; streamed here by hand so its end comes round quickly.
  const std::string bytes = ReadAsset("Sounds/Race/Win.ogg");
  auto whole = AudioClip::DecodeOgg(bytes, error);
  ASSERT_TRUE(whole && !whole->Streamed()) << error;
  // Carries the encoded bytes and no samples, which makes it a streamed clip. The channels, rate
  // and frame count come from the decoded copy, since Length and playback depend on them.
  auto jingle = std::make_shared<AudioClip>();
  jingle->name = "Sounds/Race/Win";
  jingle->channels = whole->channels;
  jingle->frequency = whole->frequency;
  jingle->streamFrames = whole->FrameCount();
  jingle->encoded = std::make_shared<const std::string>(bytes);

  auto al = OpenAlAudioBackend::Open(true, error);
  if (!al) GTEST_SKIP() << error;
  OpenAlAudioBackend* raw = al.get();
  raw->EnableCapture(true);
  AudioSystem::Install(std::move(al));
  AudioSource* looped = Source();
  looped->SetClip(jingle);
  looped->SetLoop(true);
  looped->Play();
  EngineLoop::Get().RunFrames(20);
  // Four buffers are queued while the clip streams, and the count drops to 0 after Stop.
  EXPECT_EQ(raw->StreamedBuffers(1), 4);
  // 20 frames are 0.333 s; the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(looped->PlaybackTime(), 20 / 60.0f, 0.05f);
  // Three times round: still playing and still heard.
  EngineLoop::Get().RunFrames(static_cast<int>(jingle->Length() * 3 * 60));
  // Throws away what was captured so far, so the next capture holds only the half second after the
  // third round.
  raw->TakeCapture();
  EngineLoop::Get().RunFrames(30);
  EXPECT_TRUE(looped->IsPlaying());
  const auto heard = raw->TakeCapture();
  EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000);

  // Without the loop it ends after one pass.
  looped->Stop();
  EXPECT_EQ(raw->StreamedBuffers(1), 0);
  looped->SetLoop(false);
  looped->Play();
  // The length in frames plus half a second of slack, which also covers the fraction lost in the
  // cast.
  EngineLoop::Get().RunFrames(static_cast<int>(jingle->Length() * 60) + 30);
  EXPECT_FALSE(looped->IsPlaying());
}
