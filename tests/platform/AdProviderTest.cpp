/*
 * Plays ad shows through AdProvider against a simulated SDK and counts the callbacks that come
 * back. Start sets up the phone with chosen load and show behaviour, creates the provider and lets
 * its first loads be answered. A show call leaves its callbacks with a slot, SDK events change
 * that slot, and a pump on the main loop later delivers the outcome. Time moves only as the tests
 * run frames, so they can check both when and how often a callback comes. The last test goes
 * through the Ad service instead, once for each rewarded place.
 */
#include <atomic>
#include <thread>

#include "platform/ads/AdProvider.h"
#include "services/ad/AdPlaces.h"
#include "tests/platform/PlatformFixture.h"

using Morvel::AdProvider;
using Morvel::OvaMorvel;
using AdState = AdProvider::AdState;
using AdType = OvaMorvel::AdType;

namespace {

class AdProviderTest : public PlatformFixture {
 protected:
  AdProvider* provider = nullptr;

  // The provider as its start-up hook makes it, first loads answered.
  void Start(const Sim::SimSettings& s = Instant()) {
    // The phone comes first, so that the loads the new component asks for have an SDK to answer
    // them. The provider pointer is null until Start has run.
    StartPhone(s);
    auto* o = Engine::SceneObject::Create("AdProvider");
    o->SetHidden(true);
    o->SetKeepAcrossLoads(true);
    provider = o->AddComponent<AdProvider>();
    RunSeconds(0.05);
  }
  // Real time at which the SDK's event of this kind reached the provider.
  double WatchEvent(std::function<void(AdType)>& slot) {
    // Wraps whatever handler is in the slot, so call it after Start. The old handler is copied
    // into the new one, which notes the time and then passes the event on, so the provider still
    // sees it. Until an event comes the time is -1; Watched(i) reads it, counting from 0 in the
    // order of the calls.
    auto inner = slot;
    auto at = std::make_shared<double>(-1);
    slot = [inner, at](AdType t) {
      *at = Engine::Time::RealtimeSinceStartup();
      inner(t);
    };
    watched_.push_back(at);
    return 0;
  }
  double Watched(size_t i) const { return *watched_[i]; }

 private:
  std::vector<std::shared_ptr<double>> watched_;
};

// A load without an answer is left pending: after three more seconds there is still a single
// banner request. The loaded interstitial is not requested again either.
TEST_F(AdProviderTest, SlotsLoadAtStartAndStayLoading) {
  auto s = Instant();
  s.banner.loadSeconds = -1;  // the SDK never answers the banner
  Start(s);
  EXPECT_EQ(provider->interstitial.State(), AdState::Ready);
  EXPECT_EQ(provider->rewareded.State(), AdState::Ready);
  EXPECT_EQ(provider->banner.State(), AdState::Loading);
  RunSeconds(3);
  EXPECT_EQ(CallsTo("loadBannerAd").size(), 1u);
  EXPECT_EQ(CallsTo("loadInterstitialAd").size(), 1u);
}

TEST_F(AdProviderTest, ShowFromAnEmptySlotFailsAtOnceWithoutTheSdk) {
  auto s = Instant();
  // A fill rate of 0 makes the loads fail, so both slots stay empty.
  s.interstitial.fillRate = 0;
  s.rewarded.fillRate = 0;
  Start(s);
  int failed = 0, closed = 0;
  provider->ShowInterstitial([&](bool) { ++closed; }, [&] { ++failed; });
  provider->ShowRewarded([&](bool) { ++closed; }, [&] { ++failed; });
  // Checked before any frame runs, which proves that the two failures were reported inside the
  // show calls themselves.
  EXPECT_EQ(failed, 2);
  provider->ShowBanner([&](bool) { ++closed; }, [&] { ++failed; });  // banner not loaded yet? it is
  RunSeconds(1);
  EXPECT_EQ(closed, 1);  // the banner's show callback, with false
  EXPECT_TRUE(CallsTo("showInterstitialAd").empty());
  EXPECT_TRUE(CallsTo("showRewardedAd").empty());
  // Failed loads are retried every second.
  EXPECT_GE(CallsTo("loadInterstitialAd").size(), 2u);
}

TEST_F(AdProviderTest, ClosedInterstitialIsDeliveredOnTheSecondPumpPassAndReloaded) {
  auto s = Instant();
  s.interstitial.showSeconds = 0.5;
  Start(s);
  // Placed after Start, so that the provider's own handler is the one being wrapped.
  WatchEvent(OvaMorvel::Events::OnAdClosed);
  std::vector<bool> closes;
  double closedAt = -1;
  int failed = 0;
  provider->ShowInterstitial(
      [&](bool r) {
        closes.push_back(r);
        closedAt = Engine::Time::RealtimeSinceStartup();
      },
      [&] { ++failed; });
  RunSeconds(0.2);
  EXPECT_EQ(provider->interstitial.State(), AdState::Empty);  // shown
  RunSeconds(2);
  ASSERT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(failed, 0);
  double delay = closedAt - Watched(0);
  // The bounds fit passes 0.1 seconds apart with delivery on the second one after the close. A
  // close at 0.53 would meet passes at 0.6 and 0.7 and be delivered after 0.17 seconds. The upper
  // limit adds one frame of 1/60 second, and 1e-9 absorbs rounding.
  EXPECT_GE(delay, 0.1 - 1e-9);
  EXPECT_LE(delay, 0.2 + 1.0 / 60 + 1e-9);
  EXPECT_EQ(provider->interstitial.State(), AdState::Ready);
  // One load from the start and one after the close.
  EXPECT_EQ(CallsTo("loadInterstitialAd").size(), 2u);
}

TEST_F(AdProviderTest, RewardThenCloseFiftyMillisecondsLaterGivesOneRewardedClose) {
  auto s = Instant();
  s.rewarded.showSeconds = -1;  // the test plays the SDK's end of the show
  Start(s);
  std::vector<bool> closes;
  provider->ShowRewarded([&](bool r) { closes.push_back(r); }, [] { FAIL(); });
  RunSeconds(0.05);
  Engine::Bridge::SendMessage("Morvel", "OnAdRewarded", "Rewarded");
  RunSeconds(0.05);
  Engine::Bridge::SendMessage("Morvel", "OnAdClosed", "Rewarded");
  RunSeconds(1);
  // Comparing the whole list checks the count as well as the value: a separate callback for the
  // reward would make it longer.
  EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(AdProviderTest, WatchedRewardedAdFromTheSdkDeliversTrue) {
  Start();
  std::vector<bool> closes;
  provider->ShowRewarded([&](bool r) { closes.push_back(r); }, [] { FAIL(); });
  // Long enough for the simulated show to play to its end and for the pump to deliver the close.
  RunSeconds(6);
  EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(AdProviderTest, ShowFailedDeliversOnFailedOnceAndNeverOnClose) {
  auto s = Instant();
  s.interstitial.outcome = "failed";
  Start(s);
  int failed = 0, closed = 0;
  provider->ShowInterstitial([&](bool) { ++closed; }, [&] { ++failed; });
  EXPECT_EQ(failed, 0);  // delivered by the pump, not at once
  RunSeconds(3);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(closed, 0);
}

// An event of type Null belongs to no slot. The three slots are in different conditions here, with
// the interstitial being shown, the rewarded one empty and the banner loaded, so a handler that
// fell through to one of them would disturb its state, its call frame or its reward flag.
TEST_F(AdProviderTest, EventsOfTypeNullChangeNothing) {
  auto s = Instant();
  s.rewarded.fillRate = 0;
  Start(s);
  provider->ShowInterstitial([](bool) {}, [] {});
  for (auto* handler : {&OvaMorvel::Events::OnAdLoaded, &OvaMorvel::Events::OnAdLoadFailed,
                        &OvaMorvel::Events::OnAdShowed, &OvaMorvel::Events::OnAdClosed,
                        &OvaMorvel::Events::OnAdRewarded, &OvaMorvel::Events::OnAdShowFailed})
    (*handler)(AdType::Null);
  for (auto* slot : {&provider->interstitial, &provider->rewareded, &provider->banner})
    EXPECT_EQ(slot->CallFrame() < 0, true);
  EXPECT_EQ(provider->banner.State(), AdState::Ready);
  EXPECT_FALSE(provider->rewareded.Rewarded());
}

TEST_F(AdProviderTest, HidingTheBannerEmptiesItsSlotUntilTheNextPass) {
  Start();
  std::vector<bool> shows;
  provider->ShowBanner([&](bool r) { shows.push_back(r); }, [] {});
  RunSeconds(0.5);
  EXPECT_EQ(shows, std::vector<bool>{false});
  provider->HideBanner();
  EXPECT_EQ(provider->banner.State(), AdState::Empty);
  EXPECT_EQ(CallsTo("hideBannerAd").size(), 1u);
  // Slots are filled again about once a second, so 1.1 seconds is sure to include a pass.
  RunSeconds(1.1);
  EXPECT_EQ(provider->banner.State(), AdState::Ready);
}

TEST_F(AdProviderTest, EventsFromManyThreadsDeliverExactlyOneCallback) {
  // No SDK behind the bridge: the threads below play it.
  OvaMorvel::Initialize();
  // Created without Start, so no simulated phone sends events of its own between those of the
  // threads.
  provider = Engine::SceneObject::Create("AdProvider")->AddComponent<AdProvider>();
  RunSeconds(0.05);
  for (int round = 0; round < 20; ++round) {
    // The previous round used up the slot, so each round loads it again; no SDK is there to do it.
    provider->HandleLoaded(AdType::Rewarded);
    ASSERT_EQ(provider->rewareded.State(), AdState::Ready);
    std::atomic<int> closes{0}, trues{0}, fails{0};
    provider->ShowRewarded(
        [&](bool r) {
          ++closes;
          if (r) ++trues;
        },
        [&] { ++fails; });
    std::vector<std::thread> threads;
    // The threads spin on this flag until all four exist, so that their events really overlap.
    // Reward, close and shown come from three different threads and may arrive in any order; the
    // fourth adds only noise.
    std::atomic<bool> go{false};
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        while (!go) std::this_thread::yield();
        if (t == 0) provider->HandleRewarded(AdType::Rewarded);
        if (t == 1) provider->HandleClosed(AdType::Rewarded);
        if (t == 2) provider->HandleShowed(AdType::Rewarded);
        for (int i = 0; i < 50; ++i) {  // noise on the other slots
          provider->HandleLoaded(AdType::Banner);
          provider->HandleLoadFailed(AdType::Interstitial);
        }
      });
    go = true;
    // The pump keeps running on the main loop while the events arrive.
    for (int f = 0; f < 3; ++f) Engine::EngineLoop::Get().RunFrame();
    // The threads and the provider's callbacks refer to this round's local variables, so the
    // threads are joined and the pump gets half a second to deliver before the round ends.
    for (auto& th : threads) th.join();
    RunSeconds(0.5);
    EXPECT_EQ(closes.load(), 1) << "round " << round;
    EXPECT_EQ(fails.load(), 0);
  }
}

}  // namespace

namespace {
// Every rewarded place of the services' record, and the game's own (all rewarded).
std::vector<Infrastructure::Ad::Place> RewardedPlaces() {
  using Infrastructure::Ad;
  std::vector<Ad::Place> out;
  // A default-made record, so the list does not depend on remote values.
  Infrastructure::AdPlaces places;
  struct Collect {
    std::vector<Ad::Place>* out;
    void operator()(const char*, Ad::Place& p) {
      if (p.type == Ad::Type::Rewarded) out->push_back(p);
    }
    // The record holds plain numbers beside its places, and the visitor has to accept them too;
    // they are passed over.
    void operator()(const char*, int32_t&) {}
  } collect{&out};
  places.VisitRecord(collect);
  for (const char* name :
       {"land-gems", "land-item", "cinema", "shop-gems", "shop-theme", "inventory"})
    out.emplace_back(Ad::Type::Rewarded, name, 1);
  return out;
}
}  // namespace

TEST_F(AdProviderTest, EveryRewardedPlacePaysAWatchedAdEvenWhenTheRewardComesAfterTheClose) {
  using Infrastructure::Ad;
  const auto places = RewardedPlaces();
  // A rewarded place added to or taken from the record fails here first, so the list is looked at
  // again before the shows run.
  ASSERT_EQ(places.size(), 25u);  // 19 of the services, 6 of the game
  auto install = [&](const Sim::SimSettings& s) {
    // The service lets go of the old provider before Start makes a new one.
    Ad::Uninstall();
    Start(s);
    // The scene object owns the component, so the shared pointer gets a deleter that does nothing;
    // otherwise the provider would be deleted twice.
    Ad::Initialize(std::shared_ptr<Ad::IProvider>(provider, [](Ad::IProvider*) {}));
    // Accepts every place, so that no rule about when an ad may be shown keeps the request from
    // the provider.
    Ad::OnValidateAdPlace = [](const Ad::Place&) { return true; };
  };
  auto late = Instant();
  late.rewarded.showSeconds = -1;  // the test plays the SDK's end of each show
  for (Ad::Place place : places) {
    SCOPED_TRACE(place.name);
    install(late);
    // Watched, but the network sends the reward most of a second after the close.
    std::vector<bool> answers;
    Ad::ShowRewarded(place, [&](bool paid) { answers.push_back(paid); });
    RunSeconds(0.2);
    Engine::Bridge::SendMessage("Morvel", "OnAdClosed", "Rewarded");
    RunSeconds(0.8);
    // The close came 0.8 seconds ago and nothing has been answered yet. An answer given right at
    // the close would be false, and the reward below would come too late to pay the player.
    EXPECT_TRUE(answers.empty()) << "no answer before the reward had its chance";
    Engine::Bridge::SendMessage("Morvel", "OnAdRewarded", "Rewarded");
    RunSeconds(0.5);
    EXPECT_EQ(answers, std::vector<bool>{true});
  }
  auto early = Instant();
  early.rewarded.outcome = "closed";
  early.rewarded.closeEarlySeconds = 0.5;
  // Installed once for all the places here, unlike the loop above, so each show also depends on
  // the slot having been loaded again after the last one.
  install(early);
  for (Ad::Place place : places) {
    SCOPED_TRACE(place.name);
    // Closed early: no reward, and the answer says so once, after the wait for a late reward.
    std::vector<bool> answers;
    RunSeconds(1.1);  // the slot is loaded again
    Ad::ShowRewarded(place, [&](bool paid) { answers.push_back(paid); });
    // Covers the close after 0.5 seconds, the wait for a late reward and the delivery, with time
    // to spare in which a second answer would show up.
    RunSeconds(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
  }
  // The hook and the service are static and outlive this test, so both are cleared for the next
  // one.
  Ad::OnValidateAdPlace = nullptr;
  Ad::Uninstall();
}
