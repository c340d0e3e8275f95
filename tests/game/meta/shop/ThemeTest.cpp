/*
 * Opens the theme popup on three themes and checks what each entry shows and what a press on it
 * does. Each test sets gems, level or owned themes before Open, since the entries are judged
 * against the profile. A successful press changes the profile and the play info, calls the
 * callback counted in changed and closes the popup; a refused one leaves all of these alone.
 */
#include "ShopFixture.h"
#include "frame/GameManager.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/shop/Popup_ShopTheme.h"

namespace ShopTest {

using Lumora::GameManager;
using Zel::Popup_ShopTheme;
using Zel::Profile;
using Zel::UIShopThemeItem;

// The built-in themes: 0 comes with an ad, 1 costs 500 gems, 2 opens at level 8.
class Themes : public ShopFixture {
 protected:
  Popup_ShopTheme* Open() {
    auto* popup = GameManager::OpenPopup<Popup_ShopTheme>();
    EXPECT_NE(popup, nullptr);
    if (!popup) return nullptr;
    popup->Setup({0, 1, 2}, [this] { ++changed; });
    Frames(2);
    return popup;
  }
  // A missing entry is reported as a failure here, but the caller still gets null and must not go
  // on to use it.
  static UIShopThemeItem* Item(Popup_ShopTheme* popup, int themeId) {
    for (auto* item : popup->Items())
      if (item->themeId == themeId) return item;
    ADD_FAILURE() << "no entry for theme " << themeId;
    return nullptr;
  }
  static bool Red(const UIShopThemeItem* item, const Engine::UI::Text* label) {
    return label->color == item->colorCanNotHave;
  }
  int changed = 0;
};

TEST_F(Themes, EntriesShowHowTheyUnlockAndWhetherTheyCanBeHad) {
  struct Case {
    int themeId, gems, level;
    bool canHave;
    const char* badge;  // the unlock badge shown
  };
  // The rows sit on both sides of each limit: 499 and 500 gems, levels 7 and 8. Theme 0 is already
  // owned and active, so it shows no badge at all.
  for (const Case& c :
       {Case{1, 499, 1, false, "Gem"}, Case{1, 500, 1, true, "Gem"}, Case{2, 0, 7, false, "Level"},
        Case{2, 0, 8, true, "Level"}, Case{0, 0, 1, true, ""}}) {
    SCOPED_TRACE(c.themeId * 1000 + c.gems + c.level);
    SetGems(c.gems);
    Profile::SetLevel(c.level);
    Popup_ShopTheme* popup = Open();
    ASSERT_EQ(popup->Items().size(), 3u);
    UIShopThemeItem* item = Item(popup, c.themeId);
    EXPECT_EQ(item->canHave, c.canHave);
    EXPECT_EQ(item->button->IsInteractable(), c.canHave);
    EXPECT_EQ(item->locked, c.themeId != 0);
    EXPECT_EQ(item->lockIcon->ActiveSelf(), item->locked);
    EXPECT_EQ(item->active, c.themeId == 0);
    EXPECT_EQ(item->activeIcon->ActiveSelf(), c.themeId == 0);
    EXPECT_EQ(Red(item, item->price.Get()), !c.canHave);
    EXPECT_EQ(Red(item, item->reachLevel.Get()), !c.canHave);
    EXPECT_EQ(item->gemUnlock->ActiveSelf(), std::string(c.badge) == "Gem");
    EXPECT_EQ(item->reachLevelUnlock->ActiveSelf(), std::string(c.badge) == "Level");
    EXPECT_FALSE(item->adsUnlock->ActiveSelf());
    if (c.themeId == 2) {
      EXPECT_EQ(item->reachLevel->text, "Level 8");
    }
    if (c.themeId == 1) {
      EXPECT_EQ(item->price->text, "500");
    }
    // The popup must be gone before the next row, which opens its own with other gems and another
    // level.
    popup->back->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  }
}

TEST_F(Themes, PressesBuyUnlockOrSwitchAndCloseThePopup) {
  struct Case {
    int themeId, gems, level;
    bool switched;
    int gemsAfter;
  };
  for (const Case& c : {Case{1, 499, 20, false, 499}, Case{1, 700, 1, true, 200},
                        Case{2, 100, 7, false, 100}, Case{2, 100, 8, true, 100}}) {
    SCOPED_TRACE(c.themeId * 1000 + c.gems + c.level);
    // A new profile for each row; otherwise the theme bought in the second row would still be
    // owned and active in the third. The counter belongs to the fixture, not to row, so it is
    // reset by hand.
    ShopContext row;
    changed = 0;
    SetGems(c.gems);
    Profile::SetLevel(c.level);
    Popup_ShopTheme* popup = Open();
    // Goes past the disabled button, so the entry itself has to refuse. Buying takes 700 - 500 =
    // 200, while the level theme leaves the 100 gems untouched.
    Item(popup, c.themeId)->OnClick();
    Frames(2);
    EXPECT_EQ(Profile::Gems(), c.gemsAfter);
    EXPECT_EQ(Profile::Theme(), c.switched ? c.themeId : 0);
    EXPECT_EQ(Zel::PlayInfo::themeId, c.switched ? c.themeId : 0);
    EXPECT_EQ(Profile::HasTheme(c.themeId), c.switched);
    EXPECT_EQ(changed, c.switched ? 1 : 0);
    EXPECT_EQ(GameManager::CurrentPopup() == nullptr, c.switched);
  }
}

TEST_F(Themes, AnAdThemeUnlocksOnlyOnACompletedAdAndOwnedThemesSwitchBack) {
  // A player who owns only the gem theme, with too few gems to buy it again.
  Profile::Data().themes = {1};
  Profile::SetTheme(1);
  SetGems(0);
  Popup_ShopTheme* popup = Open();
  UIShopThemeItem* ad = Item(popup, 0);
  EXPECT_TRUE(ad->adsUnlock->ActiveSelf());
  EXPECT_TRUE(ad->locked);

  ad->OnClick();
  ads->Answer(false);
  EXPECT_TRUE(ad->locked);
  EXPECT_EQ(Profile::Theme(), 1);
  ad->OnClick();
  ads->Answer(true);
  EXPECT_EQ(Profile::Theme(), 0);
  EXPECT_TRUE(Profile::HasTheme(0));
  EXPECT_EQ(changed, 1);
  Frames(2);

  // The switch closed the first popup, so its entries must not be used any more. Owning theme 1 is
  // enough to have it, even with 0 gems.
  popup = Open();
  UIShopThemeItem* gem = Item(popup, 1);
  EXPECT_TRUE(gem->canHave);
  gem->OnClick();
  EXPECT_EQ(Profile::Theme(), 1);
  EXPECT_EQ(Profile::Gems(), 0);
}

}  // namespace ShopTest
