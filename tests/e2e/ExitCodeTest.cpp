/*
 * Runs the real program as a child process and checks its exit code together with what it prints.
 * The codes form a contract: 0 for work done, 1 for a run that failed or could not start, 2 for a
 * faulty command line. Results belong on stdout and reasons on stderr, where a failed run gives
 * one line beginning with the program's name. The last test checks which log lines reach stderr at
 * each level. Each test works in its own folder, and runs that pass the same data directory share
 * its saved state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZelProcess.h"

// What the exit code of `zel` promises: 0 only when what was asked was done.
namespace {

namespace fs = std::filesystem;

using E2E::CountLines;

class ExitCodeTest : public ::testing::Test {
 protected:
  E2E::ZelRun Zel(std::vector<std::string> args) {
    return E2E::RunZel(std::move(args), dir_.Path(), "run");
  }
  std::string Example(const std::string& name) {
    return std::string(ZEL_SOURCE_DIR) + "/sim/examples/" + name;
  }
  // Asks for three autoplayed races with a fixed seed, so two calls differ only in the sim
  // settings. The data directory is the same each time, so a test that wants a fresh install must
  // delete it between runs.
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
  E2E::TestFolder dir_{"zel-exit"};
};

TEST_F(ExitCodeTest, CampaignRacesOfflineFailAndPlayOnceTheNetworkComesBack) {
  // Offline from a fresh install the connection popup never lets a race start.
  E2E::ZelRun offline = Zel(Campaign("offline.json"));
  EXPECT_NE(offline.exitCode, 0) << offline.err.substr(offline.err.size() - 500);
  // No race finished, so stdout must not carry a single result.
  EXPECT_EQ(CountLines(offline.out, "{"), 0);
  EXPECT_EQ(CountLines(offline.err, "zel: "), 1);
  EXPECT_NE(offline.err.find("zel: 0 of 3 races finished within 2700 game seconds"),
            std::string::npos);

  // Back after 5 s: the popup's button closes it and the three races are played.
  fs::remove_all(dir_ / "data");
  // The folder was just emptied, so this run also starts as a fresh install and only the network
  // settings differ from the run above.
  E2E::ZelRun back = Zel(Campaign("offline-then-online.json"));
  EXPECT_EQ(back.exitCode, 0) << back.err.substr(back.err.size() - 500);
  EXPECT_EQ(CountLines(back.out, "{\"level\":"), 3) << back.out;
  EXPECT_EQ(CountLines(back.err, "zel: "), 0);
}

TEST_F(ExitCodeTest, UnfinishedRacesAndFailedStartsSayWhyInOneLine) {
  const std::string data = (dir_ / "data").string();
  fs::create_directories(dir_ / "bad");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(dir_ / "bad" / "sim.json") << "{ not json";
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  // The first two cases stop a race after 2 seconds: a lone race gets a plain sentence, while a
  // request for several gets a count, here 0 of 2. A missing settings file and a malformed one
  // must give the same message.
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
    E2E::ZelRun r = Zel(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.line;
    // Exactly one such line: the reason must be neither missing nor repeated.
    EXPECT_EQ(CountLines(r.err, "zel: "), 1) << c.line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
  }
  // A time limit alone is what was asked: reaching it is success.
  E2E::ZelRun limit = Zel({"--headless", "--fast", "--seconds", "2", "--data-dir", data});
  EXPECT_EQ(limit.exitCode, 0) << limit.err;
}

TEST_F(ExitCodeTest, CommandLineMistakesExitTwoWithAUsageHint) {
  // In turn: an unknown flag, a negative count, a word for a number, a size without its second
  // part, two unknown words, and a flag without its value. The first list names its type because
  // the compiler can't deduce the element type from bare braces alone.
  for (std::vector<std::string> args : {std::vector<std::string>{"--no-such-flag"},
                                        {"--races", "-1"},
                                        {"--race", "zero"},
                                        {"--size", "12"},
                                        {"--debug-mode", "maybe"},
                                        {"--log-level", "loud"},
                                        {"--frames"}}) {
    E2E::ZelRun r = Zel(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.err.find("Run 'zel --help' for the options."), std::string::npos) << r.err;
    // A script reading results from stdout must not receive the error text there.
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
  // Asking for help is a valid request, so it exits 0 and the options go to stdout.
  E2E::ZelRun help = Zel({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--races"), std::string::npos);
}

// A player's start says only what went wrong on stderr; the log file keeps every line, and
// --log-level brings the information lines (and at debug the stack traces) back to stderr.
TEST_F(ExitCodeTest, ANormalStartIsQuietOnStderrAndTheLogFileKeepsEverything) {
  const std::string data = (dir_ / "data").string();
  // The common command line; the later runs copy it and append only a log level.
  const std::vector<std::string> start = {"--headless", "--fast",     "--frames",
                                          "600",        "--data-dir", data};
  E2E::ZelRun quiet = Zel(start);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(CountLines(quiet.err, "[info]"), 0) << quiet.err;
  std::istringstream lines(quiet.err);
  // Searching backwards from position 0 can match only at the start, so this demands that each
  // line begin with one of the two tags.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("[warning] ", 0) == 0 || line.rfind("[error] ", 0) == 0) << line;
  // Read before the other runs start, so these lines come from the quiet run, whose stderr had
  // none of them.
  EXPECT_GT(CountLines(E2E::ReadAll(fs::path(data) / "zel.log"), "[info]"), 5);

  std::vector<std::string> chatty = start;
  chatty.insert(chatty.end(), {"--log-level", "info"});
  E2E::ZelRun info = Zel(chatty);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_GT(CountLines(info.err, "[info]"), 5);

  std::vector<std::string> errorsOnly = start;
  errorsOnly.insert(errorsOnly.end(), {"--log-level", "error"});
  E2E::ZelRun errors = Zel(errorsOnly);
  ASSERT_EQ(errors.exitCode, 0) << errors.err;
  // The sum is zero only if both counts are.
  EXPECT_EQ(CountLines(errors.err, "[info]") + CountLines(errors.err, "[warning]"), 0)
      << errors.err;
}

}  // namespace
