#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZelProcess.h"

namespace {

namespace fs = std::filesystem;

// Every screen, popup and race moment the gallery must reach.
const std::set<std::string> kSteps = {"main",        "locked-popup",  "settings",
                                      "chest",       "daily-reward",  "inventory-offer",
                                      "rate-us",     "shop",          "land",
                                      "map",         "race-start",    "pause",
                                      "race-middle", "race-finish",   "win-celebration",
                                      "win",         "lose",          "console",
                                      "race-squash", "race-hold",     "no-internet",
                                      "new-land",    "win-gems",      "shop-legendary",
                                      "shop-video",  "shop-inventory"};

// Screens with buttons and labels of their own; the race moments show only the race's HUD.
const std::set<std::string> kMetaScreens = {
    "main", "locked-popup", "settings", "chest", "daily-reward", "inventory-offer", "rate-us",
    "shop", "shop-legendary", "shop-video", "shop-inventory", "land", "map", "pause", "win", "lose",
    "no-internet", "new-land", "win-gems",
    // The testers' console too: its command row is pressed on a phone with the banner up.
    "console"};

// The gallery walks every screen and popup with the banner showing, at both phone sizes; no
// button or text may reach into the banner's strip or past the screen's edge, and every text must
// fit its rectangle.
TEST(Gallery, EveryScreenKeepsClearOfTheBannerAndEveryTextFits) {
  const E2E::TestFolder root("zel-gallery");
  for (const char* size : {"540x960", "720x1280"}) {
    SCOPED_TRACE(size);
    const fs::path dir = root / size;
    fs::create_directories(dir);
    const E2E::ZelRun run =
        E2E::RunZel({"--headless", "--gallery", dir.string(), "--size", size}, dir, "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(E2E::ReadAll(dir / "layout.json"));
    EXPECT_TRUE(report["missing"].empty()) << report["missing"].dump();
    std::set<std::string> seen;
    for (const auto& [name, step] : report["steps"].items()) {
      seen.insert(name);
      EXPECT_TRUE(step["faults"].empty()) << name << ": " << step["faults"].dump(1);
      // The banner was up and the check looked at the screen's controls.
      EXPECT_GT(step["banner"][3].get<int>(), 0) << name;
      if (kMetaScreens.count(name)) {
        EXPECT_GE(step["checked"].get<int>(), 5) << name;
      }
    }
    EXPECT_EQ(seen, kSteps);
  }
}

}  // namespace
