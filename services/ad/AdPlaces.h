#pragma once
#include <cstdint>

#include "engine/reflect/FieldVisitor.h"
#include "services/ad/Ad.h"

namespace Infrastructure {

// The ad places and minimum levels of the services configuration; also the shape of the remote
// "adplaces" text, which is applied only when `adplaces` is above 0.
struct AdPlaces {
  using Place = Ad::Place;
  using Type = Ad::Type;

  int32_t adplaces = 0;
  // Each ad type needs a profile level strictly above its minimum.
  int32_t interstitialMinLevel = 0;
  int32_t rewardedMinLevel = 0;
  int32_t bannerMinLevel = 0;
  // Pacing of interstitials, on top of the places' patterns: 0 keeps them out of a player's
  // first session, and the cool-down is the seconds of play that must pass after one closed
  // before the next may show (0: none). The shipped configuration sets 0 and 90.
  int32_t interstitialFirstSession = 1;
  int32_t interstitialCooldown = 0;

  Place banner{Type::Banner, "banner", 1};
  Place campaignStart{Type::Interstitial, "campaign_start", 4};
  Place campaignEnd{Type::Interstitial, "campaign_end", 4};
  Place campaignSkip{Type::Rewarded, "campaign_skip", 1};
  Place campaignLosing{Type::Rewarded, "campaign_losing", 1};
  Place campaignWinClaim{Type::Rewarded, "campaign_win_claim", 1};
  Place campaignLoseClaim{Type::Rewarded, "campaign_lose_claim", 1};
  Place challengeStart{Type::Rewarded, "challenge_start", 1};
  Place challengeEnd{Type::Interstitial, "challenge_end", 4};
  Place challengeLosing{Type::Rewarded, "challenge_losing", 1};
  Place challengeSkip{Type::Rewarded, "challenge_skip", 1};
  Place challengeWinClaim{Type::Rewarded, "challenge_win_claim", 1};
  Place challengeLoseClaim{Type::Rewarded, "challenge_lose_claim", 1};
  Place bonusStart{Type::Rewarded, "bonus_start", 1};
  Place bonusEnd{Type::Interstitial, "bonus_end", 4};
  Place bonusLosing{Type::Rewarded, "bonus_losing", 1};
  Place bonusWinClaim{Type::Rewarded, "bonus_win_claim", 1};
  Place bonusLoseClaim{Type::Rewarded, "bonus_lose_claim", 1};
  Place rewardClaim{Type::Rewarded, "reward_claim", 1};
  Place rewardResource{Type::Rewarded, "reward_resource", 1};
  Place rewardLoseIt{Type::Interstitial, "reward_loseit", 4};
  Place chestResource{Type::Rewarded, "chest_resource", 1};
  Place chestLoseIt{Type::Interstitial, "chest_loseit", 4};
  Place luckyAgain{Type::Rewarded, "lucky_again", 1};
  Place luckyLoseIt{Type::Interstitial, "lucky_LoseIt", 4};
  Place shopItem{Type::Rewarded, "shop_item", 1};
  Place shopResource{Type::Rewarded, "shop_resource", 1};

  ZEL_RECORD(AdPlaces, adplaces, interstitialMinLevel, rewardedMinLevel, bannerMinLevel,
             interstitialFirstSession, interstitialCooldown, banner, campaignStart, campaignEnd,
             campaignSkip, campaignLosing, campaignWinClaim, campaignLoseClaim, challengeStart,
             challengeEnd, challengeLosing, challengeSkip, challengeWinClaim, challengeLoseClaim,
             bonusStart, bonusEnd, bonusLosing, bonusWinClaim, bonusLoseClaim, rewardClaim,
             rewardResource, rewardLoseIt, chestResource, chestLoseIt, luckyAgain, luckyLoseIt,
             shopItem, shopResource)
};

}  // namespace Infrastructure
