/*
 * Checks the video player by itself: what it shows at a given game time, what it reports and when.
 * The fixture's player feeds its prepare, end and error callbacks into counters; the tests advance
 * the virtual clock, then compare the middle pixel of the player's texture with the colour due at
 * that time. A clip of five colours at 10 fps lasts 0.5 s, with colour n, counted from 0, starting
 * at n / 10 s.
 */
#include <cstdlib>
#include <fstream>

#include "platform/crosspromo/VideoPlayer.h"
#include "tests/platform/crosspromo/CrossPromoFixture.h"

namespace CrossPromoTest {

using Zel::VideoPlayer;

// Any two of these differ by at least 180 in some channel, so a tolerance of 40 cannot take one
// for another.
const Rgb kRed{220, 30, 30}, kGreen{30, 200, 40}, kBlue{30, 40, 220}, kWhite{235, 235, 235},
    kBlack{16, 16, 16};

// True when the texture's middle pixel is close to the colour (the codec is lossy).
::testing::AssertionResult Shows(const VideoPlayer& p, const Rgb& c) {
  const auto& t = p.TargetTexture();
  if (!t) return ::testing::AssertionFailure() << "no texture";
  // Four bytes a pixel, row by row: for 32 x 16 the middle is at (8 * 32 + 16) * 4 = 1088.
  const size_t at = (static_cast<size_t>(t->Height() / 2) * t->Width() + t->Width() / 2) * 4;
  const auto& px = t->Pixels();
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(px[at + i]) - int(c[i])) > 40)
      return ::testing::AssertionFailure()
             << "pixel " << int(px[at]) << "," << int(px[at + 1]) << "," << int(px[at + 2]);
  return ::testing::AssertionSuccess();
}

class VideoPlayback : public CrossPromoFixture {
 protected:
  VideoPlayer* MakePlayer(const std::string& url) {
    auto* o = Engine::SceneObject::Create("Video");
    auto* p = o->AddComponent<VideoPlayer>();
    p->url = url;
    p->textureName = "TestVideo";
    p->prepareCompleted.Add([this](VideoPlayer*) { ++prepared; });
    p->loopPointReached.Add([this](VideoPlayer*) { ++ends; });
    p->errorReceived.Add([this](VideoPlayer*, const std::string& e) { errors.push_back(e); });
    return p;
  }
  std::string FiveColours() {
    const std::string path = Scratch("five.mp4");
    EXPECT_EQ(WriteTestVideo(path, {kRed, kGreen, kBlue, kWhite, kBlack}), "");
    return path;
  }
  int prepared = 0, ends = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayback, FramesFollowTheGameClockAndTheEndIsReportedOnce) {
  VideoPlayer* p = MakePlayer(FiveColours());
  p->Play();
  EXPECT_EQ(prepared, 0);  // prepared at the next frame
  RunSeconds(1.0 / 60);
  ASSERT_EQ(prepared, 1);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(p->Width(), 32);
  EXPECT_TRUE(Shows(*p, kRed));
  EXPECT_EQ(Engine::RenderTexture::Find("TestVideo"), p->TargetTexture());

  RunSeconds(0.15);  // 0.1 s < t < 0.2 s
  EXPECT_TRUE(Shows(*p, kGreen));
  RunSeconds(0.3);  // t > 0.4 s
  EXPECT_TRUE(Shows(*p, kBlack));
  EXPECT_EQ(ends, 0);
  // This brings the play time to about 0.55 s, past the clip's 0.5 s.
  RunSeconds(0.1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->FramesShown(), 5u);
  RunSeconds(1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Shows(*p, kBlack));  // the last frame stays
  EXPECT_TRUE(errors.empty());

  // A paused video does not move on game time.
  p->Play();
  // Play after the end starts over from the first colour.
  RunSeconds(0.05);
  p->Pause();
  // Had the clip's time run on, this second would have taken it past its end; instead it resumes
  // at about 0.05 s and reaches green.
  RunSeconds(1);
  EXPECT_TRUE(Shows(*p, kRed));
  p->Play();
  RunSeconds(0.1);
  EXPECT_TRUE(Shows(*p, kGreen));
}

TEST_F(VideoPlayback, ALoopingVideoStartsOverAndReportsEachLoop) {
  VideoPlayer* p = MakePlayer(FiveColours());
  p->isLooping = true;
  p->Play();
  RunSeconds(1.0 / 60 + 1.05);  // two loops of 0.5 s, then the first frame again
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_TRUE(Shows(*p, kRed));
  RunSeconds(0.1);
  EXPECT_TRUE(Shows(*p, kGreen));
}

TEST_F(VideoPlayback, WhatCannotBePlayedIsReportedAndNotPlayed) {
  const std::string text = Scratch("notes.mp4");
  std::ofstream(text) << "not a video at all";
  for (const std::string& url :
       {Scratch("missing.mp4"), text, std::string("http://127.0.0.1:1/clip.mp4"),
        std::string("https://example.invalid/x.mp4"), std::string("")}) {
    // Players of earlier addresses are still in the scene; one reporting again would make the
    // count 2.
    errors.clear();
    prepared = 0;
    VideoPlayer* p = MakePlayer(url);
    p->Play();
    RunSeconds(0.1);
    EXPECT_EQ(errors.size(), 1u) << url;
    EXPECT_EQ(prepared, 0) << url;
    EXPECT_FALSE(p->IsPlaying()) << url;
  }
  EXPECT_EQ(VideoPlayer::PathOf("file:///tmp/a.mp4"), "/tmp/a.mp4");
}

}  // namespace CrossPromoTest
