/*
 * Checks that the ad places for a level's end and its win claim follow the level mode set at the
 * time of the call.
 */
#include "RaceFixture.h"
#include "game/data/Ad.h"

namespace RaceTest {

TEST(LevelAd, PlacesFollowTheLevelMode) {
  using Mode = Zel::Info::Level::Mode;
  struct Case {
    Mode mode;
    const char* end;
    const char* claim;
  };
  for (Case c : {Case{Mode::Campaign, "campaign_end", "campaign_win_claim"},
                 Case{Mode::Bonus, "bonus_end", "bonus_win_claim"},
                 Case{Mode::Challenging, "challenge_end", "challenge_win_claim"}}) {
    Zel::PlayInfo::level.mode = c.mode;
    EXPECT_EQ(Zel::Ad::Places::LevelEnd()->name, c.end);
    EXPECT_EQ(Zel::Ad::Places::LevelWinClaim()->name, c.claim);
  }
  // The loop leaves the shared level in Challenging, and Reset must bring back Campaign.
  Zel::PlayInfo::Reset();
  EXPECT_EQ(Zel::PlayInfo::level.mode, Mode::Campaign);
}

}  // namespace RaceTest
