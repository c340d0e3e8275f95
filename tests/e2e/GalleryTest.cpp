#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every screen, popup and race moment the gallery must reach.
const std::set<std::string> kSteps = {"main",        "locked-popup", "settings",
                                      "chest",       "daily-reward", "inventory-offer",
                                      "rate-us",     "shop",         "land",
                                      "map",         "race-start",   "pause",
                                      "race-middle", "race-finish",  "win-celebration",
                                      "win",         "lose",         "console",
                                      "race-squash", "race-hold",    "no-internet",
                                      "new-land",    "win-gems"};

// Screens with buttons and labels of their own; the race moments show only the race's HUD.
const std::set<std::string> kMetaScreens = {
    "main",    "locked-popup", "settings", "chest",   "daily-reward", "inventory-offer",
    "rate-us", "shop",         "land",     "map",     "pause",        "win",
    "lose",    "no-internet",  "new-land", "win-gems"};

int RunZel(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<std::string> all = {ZEL_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The gallery walks every screen and popup with the banner showing, at both phone sizes; no
// button or text may reach into the banner's strip or past the screen's edge, and every text must
// fit its rectangle.
TEST(Gallery, EveryScreenKeepsClearOfTheBannerAndEveryTextFits) {
  const fs::path root = fs::temp_directory_path() / ("zel-gallery-" + std::to_string(::getpid()));
  for (const char* size : {"540x960", "720x1280"}) {
    SCOPED_TRACE(size);
    const fs::path dir = root / size;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int code =
        RunZel({"--headless", "--gallery", dir.string(), "--size", size}, dir / "err.txt");
    ASSERT_EQ(code, 0) << Read(dir / "err.txt");
    const auto report = nlohmann::json::parse(Read(dir / "layout.json"));
    EXPECT_TRUE(report["missing"].empty()) << report["missing"].dump();
    std::set<std::string> seen;
    for (const auto& [name, step] : report["steps"].items()) {
      seen.insert(name);
      // The developer console is the testers' tool, not a player's screen.
      if (name == "console") continue;
      EXPECT_TRUE(step["faults"].empty()) << name << ": " << step["faults"].dump(1);
      // The banner was up and the check looked at the screen's controls.
      EXPECT_GT(step["banner"][3].get<int>(), 0) << name;
      if (kMetaScreens.count(name)) {
        EXPECT_GE(step["checked"].get<int>(), 5) << name;
      }
    }
    EXPECT_EQ(seen, kSteps);
  }
  fs::remove_all(root);
}

}  // namespace
