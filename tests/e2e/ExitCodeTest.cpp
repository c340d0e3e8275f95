#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// What the exit code of `zel` promises: 0 only when what was asked was done.
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
  int Lines(const std::string& text, const std::string& start) const {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
    return n;
  }
};

class ExitCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zel-exit-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Zel(std::vector<std::string> args) {
    args.insert(args.begin(), ZEL_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir_ / "run.out", err = dir_ / "run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Example(const std::string& name) {
    return std::string(ZEL_SOURCE_DIR) + "/sim/examples/" + name;
  }
  std::vector<std::string> Campaign(const std::string& sim) {
    return {"--headless",
            "--fast",
            "--autoplay",
            "--races",
            "3",
            "--seed",
            "3",
            "--sim",
            Example(sim),
            "--data-dir",
            (dir_ / "data").string()};
  }
  fs::path dir_;
};

TEST_F(ExitCodeTest, CampaignRacesOfflineFailAndPlayOnceTheNetworkComesBack) {
  // Offline from a fresh install the connection popup never lets a race start.
  Outcome offline = Zel(Campaign("offline.json"));
  EXPECT_NE(offline.code, 0) << offline.err.substr(offline.err.size() - 500);
  EXPECT_EQ(offline.Lines(offline.out, "{"), 0);
  EXPECT_EQ(offline.Lines(offline.err, "zel: "), 1);
  EXPECT_NE(offline.err.find("zel: 0 of 3 races finished within 2700 game seconds"),
            std::string::npos);

  // Back after 5 s: the popup's button closes it and the three races are played.
  fs::remove_all(dir_ / "data");
  Outcome back = Zel(Campaign("offline-then-online.json"));
  EXPECT_EQ(back.code, 0) << back.err.substr(back.err.size() - 500);
  EXPECT_EQ(back.Lines(back.out, "{\"level\":"), 3) << back.out;
  EXPECT_EQ(back.Lines(back.err, "zel: "), 0);
}

TEST_F(ExitCodeTest, UnfinishedRacesAndFailedStartsSayWhyInOneLine) {
  const std::string data = (dir_ / "data").string();
  fs::create_directories(dir_ / "bad");
  std::ofstream(dir_ / "bad" / "sim.json") << "{ not json";
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{
           {{"--headless", "--fast", "--race", "1", "--seconds", "2", "--data-dir", data},
            "zel: the race did not finish"},
           {{"--headless", "--fast", "--race", "1", "--races", "2", "--seconds", "2", "--data-dir",
             data},
            "zel: 0 of 2 races finished"},
           {{"--headless", "--fast", "--sim", (dir_ / "missing.json").string(), "--data-dir", data},
            "zel: can't read the sim settings"},
           {{"--headless", "--fast", "--sim", (dir_ / "bad" / "sim.json").string(), "--data-dir",
             data},
            "zel: can't read the sim settings"},
           {{"--headless", "--fast", "--scene", "NoSuchScene", "--seconds", "1", "--data-dir",
             data},
            "zel: the scene NoSuchScene could not be loaded"}}) {
    Outcome r = Zel(c.args);
    EXPECT_EQ(r.code, 1) << c.line;
    EXPECT_EQ(r.Lines(r.err, "zel: "), 1) << c.line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
  }
  // A time limit alone is what was asked: reaching it is success.
  Outcome limit = Zel({"--headless", "--fast", "--seconds", "2", "--data-dir", data});
  EXPECT_EQ(limit.code, 0) << limit.err;
}

TEST_F(ExitCodeTest, CommandLineMistakesExitTwoWithAUsageHint) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--no-such-flag"},
                                        {"--races", "-1"},
                                        {"--race", "zero"},
                                        {"--size", "12"},
                                        {"--debug-mode", "maybe"},
                                        {"--log-level", "loud"},
                                        {"--frames"}}) {
    Outcome r = Zel(args);
    EXPECT_EQ(r.code, 2) << args[0];
    EXPECT_NE(r.err.find("Run 'zel --help' for the options."), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
  Outcome help = Zel({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--races"), std::string::npos);
}

// A player's start says only what went wrong on stderr; the log file keeps every line, and
// --log-level brings the information lines (and at debug the stack traces) back to stderr.
TEST_F(ExitCodeTest, ANormalStartIsQuietOnStderrAndTheLogFileKeepsEverything) {
  const std::string data = (dir_ / "data").string();
  const std::vector<std::string> start = {"--headless", "--fast",     "--frames",
                                          "600",        "--data-dir", data};
  Outcome quiet = Zel(start);
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.Lines(quiet.err, "[info]"), 0) << quiet.err;
  std::istringstream lines(quiet.err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("[warning] ", 0) == 0 || line.rfind("[error] ", 0) == 0) << line;
  EXPECT_GT(Outcome{}.Lines(Read(fs::path(data) / "zel.log"), "[info]"), 5);

  std::vector<std::string> chatty = start;
  chatty.insert(chatty.end(), {"--log-level", "info"});
  Outcome info = Zel(chatty);
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_GT(info.Lines(info.err, "[info]"), 5);

  std::vector<std::string> errorsOnly = start;
  errorsOnly.insert(errorsOnly.end(), {"--log-level", "error"});
  Outcome errors = Zel(errorsOnly);
  ASSERT_EQ(errors.code, 0) << errors.err;
  EXPECT_EQ(errors.Lines(errors.err, "[info]") + errors.Lines(errors.err, "[warning]"), 0)
      << errors.err;
}

}  // namespace
