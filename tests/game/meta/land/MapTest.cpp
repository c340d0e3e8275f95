/*
 * Checks the map screen: how its entries show key progress, how the scroll position survives
 * leaving, and where entries and the back button lead. Tests set an exact key count first, open
 * the map, then find an entry by its land id and click it. The scroll position is kept in the
 * profile, so a map opened later can restore it. Opening a land is asynchronous, so the tests poll
 * for the new state or scene before they go on.
 */
#include "LandFixture.h"
#include "frame/GameManager.h"
#include "game/flow/State_Main.h"
#include "game/meta/land/State_Land.h"
#include "game/meta/land/State_Map.h"
#include "game/meta/land/UIMapItem.h"

namespace LandTest {

using Lumora::GameManager;
using Zel::Profile;
using Zel::State_Map;
using Zel::UIMapItem;

class Map : public LandFixture {
 protected:
  // Spending the whole balance first makes the result exactly the given count, whatever the
  // profile held before.
  void SetKeys(int keys) {
    Profile::SpendKeys(Profile::Keys(), "test", "test");
    Profile::EarnKeys(keys, "test", "test");
  }
  State_Map* OpenMap() {
    State_Map* map = State_Map::Open();
    EXPECT_NE(map, nullptr);
    Frames(3);
    return map;
  }
  // Entries are matched by land id, not by their order in the hierarchy. Null means that no entry
  // has that id, and some callers use the result without a check.
  static UIMapItem* Entry(State_Map* map, int landId) {
    for (auto* e : map->GetSceneObject()->GetComponentsInChildren<UIMapItem>())
      if (e->landId == landId) return e;
    return nullptr;
  }
};

TEST_F(Map, EntriesShowTheKeysTowardsEachLand) {
  SetKeys(7);
  State_Map* map = OpenMap();
  struct Case {
    int land;
    bool current, closed;
    float fill;
    const char* text;
  };
  // Progress counts from zero for each land, not from the previous threshold: 7 keys give 7 / 10 =
  // 0.7 for land 1 and 7 / 25 = 0.28 for land 2. Land 0 needs no keys and counts as full. The grey
  // image covers the remainder, for example 0.72 for land 2.
  for (const Case& c : {Case{0, true, false, 1, "7 / 0"}, Case{1, false, true, 0.7f, "7 / 10"},
                        Case{2, false, true, 0.28f, "7 / 25"}}) {
    SCOPED_TRACE(c.land);
    UIMapItem* e = Entry(map, c.land);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->currentLand->ActiveSelf(), c.current);
    EXPECT_EQ(e->landProgressGrayScale->GetSceneObject()->ActiveSelf(), c.closed);
    // The bar's parent object is what gets switched, so the bar disappears together with its
    // holder once the land is open.
    EXPECT_EQ(e->landProgress->GetSceneObject()->Parent()->ActiveSelf(), c.closed);
    EXPECT_NEAR(e->landProgress->fillAmount, c.fill, 1e-5);
    EXPECT_NEAR(e->landProgressGrayScale->fillAmount, 1 - c.fill, 1e-5);
    EXPECT_EQ(e->progressText->text, c.text);
    // Each entry pictures its own land.
    EXPECT_EQ(e->landProgressColor->sprite, Zel::Lands::All()[static_cast<size_t>(c.land)].preview);
  }
}

TEST_F(Map, TheScrollPositionComesBackWithTheMap) {
  // The main screen is opened first so that the map's back button has a screen to return to.
  GameManager::OpenState<Zel::State_Main>();
  Frames(3);
  State_Map* map = OpenMap();
  map->scrollRect->SetVerticalNormalizedPosition(0.3f);
  map->back->onClick.Invoke();
  // The position is already saved when the click returns, before the change of state is awaited.
  EXPECT_NEAR(Profile::MapScroll(), 0.3f, 1e-3);
  EXPECT_TRUE(Until(
      [] { return dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get()) != nullptr; },
      5));
  map = OpenMap();
  EXPECT_NEAR(map->scrollRect->VerticalNormalizedPosition(), 0.3f, 1e-3);
}

TEST_F(Map, LeftThroughAnEntryTheMapComesBackWhereItWas) {
  State_Map* map = OpenMap();
  map->scrollRect->SetVerticalNormalizedPosition(0.4f);
  // Leaves through an entry instead of the back button, so saving the position must not depend on
  // that button.
  Entry(map, 0)->mainButton->onClick.Invoke();
  ASSERT_TRUE(Until(
      [] { return dynamic_cast<Zel::State_Land*>(GameManager::CurrentState.Get()) != nullptr; },
      10));
  GameManager::CurrentState->Back();
  ASSERT_TRUE(Until(
      [] { return dynamic_cast<State_Map*>(GameManager::CurrentState.Get()) != nullptr; }, 10));
  Frames(3);
  // The map is fetched again because the earlier pointer belongs to the screen that was left.
  map = dynamic_cast<State_Map*>(GameManager::CurrentState.Get());
  EXPECT_NEAR(map->scrollRect->VerticalNormalizedPosition(), 0.4f, 1e-3);
}

TEST_F(Map, TheLandScreensMapButtonOpensTheMap) {
  // Without this flag the tutorial would come up during the wait below.
  Profile::SetLandTutorialDisplayed(true);
  auto* land = Zel::State_Land::Open();
  ASSERT_NE(land, nullptr);
  Seconds(1.5);
  land->mapButton->onClick.Invoke();
  EXPECT_TRUE(Until(
      [] { return dynamic_cast<State_Map*>(GameManager::CurrentState.Get()) != nullptr; }, 5));
}

TEST_F(Map, AnEntryOpensItsLandOrTheNewestOpenOneWhileItIsClosed) {
  SetKeys(30);
  // With 30 keys lands 1 and 2 are open, needing 10 and 25. Entry 1 opens its own land; entry 4 is
  // still closed and leads to land 2, the newest open one.
  for (auto [entry, shown] : {std::pair{1, 1}, std::pair{4, 2}}) {
    SCOPED_TRACE(entry);
    State_Map* map = OpenMap();
    Entry(map, entry)->mainButton->onClick.Invoke();
    ASSERT_TRUE(Until(
        [shown] {
          return Engine::SceneManager::ActiveSceneName() == "Land_" + std::to_string(shown) &&
                 Zel::Land::current && GameManager::CurrentPopup() == nullptr;
        },
        10));
    auto* land = dynamic_cast<Zel::State_Land*>(GameManager::CurrentState.Get());
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->LandId(), shown);
    Seconds(1.2);
    // The scene is checked a second time after the pause, so a late switch to another land would
    // be caught.
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Land_" + std::to_string(shown));
    // Back leads to the map the land was opened from.
    land->Back();
    EXPECT_TRUE(Until(
        [] { return dynamic_cast<State_Map*>(GameManager::CurrentState.Get()) != nullptr; }, 5));
  }
}

}  // namespace LandTest
