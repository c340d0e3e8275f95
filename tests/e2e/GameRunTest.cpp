/*
 * Starts the built program as a child process and judges whole runs by exit code, output and saved
 * profile. Start sends the child's output to files named after a tag, and Finish waits for the
 * process and reads them back; Zel joins the two, while the interrupt test keeps them apart to act
 * in between. Runs that use the same data folder within a test continue each other's profile. The
 * campaign test parses each printed race and checks the gem and key totals from one to the next.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It is passed on below so that the child gets the
// test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 until Finish fills it in.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that can't be opened gives an empty string, so the interrupt test can poll the log before
// the child has created it.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests running in parallel out of each other's folders.
    // Deleting first clears what an aborted run with the same name may have left.
    dir_ = fs::temp_directory_path() /
           ("zel-e2e-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts zel with the arguments, its output going to files in the test folder.
  pid_t Start(std::vector<std::string> args, const std::string& tag) {
    // Inserted before any pointer is taken: argv points into these strings, and a later insertion
    // could move them.
    args.insert(args.begin(), ZEL_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating means a reused tag holds only the latest run's output.
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / (tag + ".out")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / (tag + ".err")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // The program is started by its path, without a PATH search. Errors come back as the return
    // value, not in errno.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    return pid;
  }
  RunResult Finish(pid_t pid, const std::string& tag) {
    RunResult r;
    int status = 0;
    // The files are read only after the process has ended, so the output is complete.
    waitpid(pid, &status, 0);
    // Death by a signal is reported as a shell would: SIGINT is 2, giving 130, which can't pass
    // for a clean exit.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(dir_ / (tag + ".out"));
    r.err = ReadFile(dir_ / (tag + ".err"));
    return r;
  }
  RunResult Zel(std::vector<std::string> args, const std::string& tag = "run") {
    return Finish(Start(std::move(args), tag), tag);
  }
  std::string DataDir(const std::string& name = "data") { return (dir_ / name).string(); }

  fs::path dir_;
};

// Both runs use the same data folder, so the result must depend on the level and seed alone, not
// on what the first run saved.
TEST_F(GameRun, AutopilotRaceIsRepeatableAndReportsItsResult) {
  const std::vector<std::string> args = {
      "--headless", "--fast", "--race", "3", "--autoplay", "--seed", "1", "--data-dir", DataDir()};
  RunResult first = Zel(args, "first");
  RunResult second = Zel(args, "second");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  std::smatch m;
  static const std::regex line(
      R"(\{"level":3,"rank":([1-4]),"grabbedGems":\d+,"grabGemsEndLevel":\d+,"jackpot":(true|false),"raceSeconds":[0-9.]+,"seed":1\}\n)");
  // The whole of stdout must match, so any extra line fails the test.
  EXPECT_TRUE(std::regex_match(first.out, m, line)) << first.out;
  EXPECT_EQ(first.out, second.out);
}

// The second run must find the profile the first one left in the shared folder and count on from
// it.
TEST_F(GameRun, SessionsAreCountedAcrossRuns) {
  // The information lines are watched on stderr, where a normal run leaves them out.
  const std::vector<std::string> args = {"--headless", "--fast",  "--seconds",   "10",
                                         "--data-dir", DataDir(), "--log-level", "info"};
  RunResult first = Zel(args, "first");
  RunResult second = Zel(args, "second");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(first.err.find("[Profile] Loaded player profile. session: 1"), std::string::npos);
  EXPECT_NE(second.err.find("[Profile] Loaded player profile. session: 2"), std::string::npos);
  EXPECT_NE(first.err.find("[Loader] Load completed"), std::string::npos);
}

TEST_F(GameRun, InterruptSavesTheProfileBeforeTheProcessEnds) {
  // A real-clock run that would go on for a minute; the interrupt arrives once booted.
  pid_t pid = Start(
      {"--headless", "--seconds", "60", "--data-dir", DataDir(), "--log-level", "info"}, "run");
  const fs::path err = dir_ / "run.err";
  bool booted = false;
  // Waits at most 400 times 25 ms, about 10 seconds, and stops as soon as the line appears.
  for (int i = 0; i < 400 && !booted; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    booted = ReadFile(err).find("[Loader] Load completed") != std::string::npos;
  }
  ASSERT_TRUE(booted) << ReadFile(err);
  kill(pid, SIGINT);
  RunResult r = Finish(pid, "run");
  // Zero shows that the program handled the signal and ended by itself.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("[Profile] Saved player profile"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// Filled by position from the regex groups, so the order of these members must follow the order of
// the fields in the pattern.
struct CampaignLine {
  int level = 0, rank = 0, grabbedGems = 0, grabGemsEndLevel = 0, paid = 0, gems = 0, keys = 0;
};

std::vector<CampaignLine> CampaignLines(const std::string& out) {
  static const std::regex line(
      R"(\{"level":(\d+),"rank":([1-4]),"grabbedGems":(\d+),"grabGemsEndLevel":(\d+),"jackpot":(?:true|false),"raceSeconds":[0-9.]+,"seed":1,"paid":(\d+),"gems":(\d+),"keys":(\d+)\})");
  std::vector<CampaignLine> lines;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) {
      // A line that doesn't fit fails the test but is skipped, so the remaining lines are still
      // read.
      ADD_FAILURE() << "not a campaign line: " << text;
      continue;
    }
    lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                     std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])});
  }
  return lines;
}

}  // namespace

// The autopilot plays the campaign through its screens: start on the main screen, the race, the
// win screen paying the race total, and back to the main screen one level on.
TEST_F(GameRun, AutoplayPlaysCampaignRacesThroughTheScreens) {
  // Indexed by rank minus one: second place with 5 gems grabbed and 10 from the level's end must
  // pay 30 + 5 + 10 = 45.
  const int prizes[] = {40, 30, 20, 10};
  RunResult r = Zel({"--headless", "--fast", "--autoplay", "--races", "2", "--seed", "1",
                     "--data-dir", DataDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<CampaignLine> lines = CampaignLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  int keys = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const CampaignLine& l = lines[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(l.level, static_cast<int>(i) + 1);
    // Left by the win screen's no button: the total without an ad multiplier.
    EXPECT_EQ(l.paid, prizes[l.rank - 1] + l.grabbedGems + l.grabGemsEndLevel);
    // Only a first place adds a key, and the printed value is the running total, not this race's
    // gain.
    keys += l.rank == 1 ? 1 : 0;
    EXPECT_EQ(l.keys, keys);
  }
  // Nothing may be spent or earned between the races except the second payment.
  EXPECT_EQ(lines[1].gems, lines[0].gems + lines[1].paid);
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;

  // The profile was kept: the next run goes on from level 3.
  RunResult next = Zel({"--headless", "--fast", "--autoplay", "--races", "1", "--seed", "1",
                        "--data-dir", DataDir()},
                       "next");
  ASSERT_EQ(next.exitCode, 0) << next.err;
  std::vector<CampaignLine> more = CampaignLines(next.out);
  ASSERT_EQ(more.size(), 1u) << next.out;
  EXPECT_EQ(more[0].level, 3);
  // The balance must carry over from the previous process as well.
  EXPECT_EQ(more[0].gems, lines[1].gems + more[0].paid);
}
