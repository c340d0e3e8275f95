#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Checks of the content as shipped, read straight from the asset files.
namespace {

namespace fs = std::filesystem;

// Every reward table under j: a pack's gem and key chances share one hundred tickets, so
// together they may not pass 100 percent (more logs an error at every claim).
void CheckPacks(const nlohmann::json& j, const std::string& where, int& tables) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "packs" && it->is_array()) {
        ++tables;
        for (const auto& pack : *it) {
          const int gems = pack.value("/gems/x"_json_pointer, 0);
          const int keys = pack.value("/keys/x"_json_pointer, 0);
          EXPECT_LE(gems + keys, 100) << where << ": " << pack.dump();
          EXPECT_GE(gems, 0) << where;
          EXPECT_GE(keys, 0) << where;
        }
      }
      CheckPacks(*it, where + "/" + it.key(), tables);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CheckPacks(j[i], where + "/" + std::to_string(i), tables);
  }
}

TEST(ShippedContent, DailyRewardPackChancesStayWithinOneHundredPercent) {
  std::ifstream in(fs::path(ZEL_SOURCE_DIR) / "assets" / "Configs" / "Config.json");
  const nlohmann::json config = nlohmann::json::parse(in);
  const auto daily = config.find("dynamicModel");
  ASSERT_NE(daily, config.end());
  ASSERT_TRUE(daily->contains("dailyReward"));
  int tables = 0;
  CheckPacks((*daily)["dailyReward"], "dailyReward", tables);
  EXPECT_EQ(tables, 1);
}

// Every button under n that a finger presses without hearing it.
void SilentButtons(const nlohmann::json& n, const std::string& path,
                   std::vector<std::string>& silent) {
  bool button = false, sound = false;
  for (const auto& c : n.value("components", nlohmann::json::array())) {
    button = button || c.value("type", "") == "Button";
    sound = sound || c.value("type", "") == "UiButtonSound";
  }
  const std::string here = path + "/" + n.value("name", "?");
  if (button && !sound) silent.push_back(here);
  for (const auto& child : n.value("children", nlohmann::json::array()))
    SilentButtons(child, here, silent);
}

// The result screen, its popups and the chest click like every other screen's buttons.
TEST(ShippedContent, EveryButtonOfTheRaceResultAndChestScreensClicks) {
  for (const char* name :
       {"State_Win", "Popup_Pause", "Popup_Prelose", "Popup_Lose", "Popup_Rateus", "Popup_Settings",
        "Popup_Chest", "Popup_Rewards", "State_Playing"}) {
    SCOPED_TRACE(name);
    std::ifstream in(fs::path(ZEL_SOURCE_DIR) / "assets" / "States" /
                     (std::string(name) + ".prefab.json"));
    ASSERT_TRUE(in) << name;
    std::vector<std::string> silent;
    SilentButtons(nlohmann::json::parse(in), "", silent);
    EXPECT_TRUE(silent.empty()) << nlohmann::json(silent).dump();
  }
}

}  // namespace
