/*
 * Checks the application services against a throwaway data folder: paths, device id, identity
 * overrides, memory and quit, URL opening, process launching and the log file. The fixture builds
 * a test context, then points the run options' data folder at a new temporary directory and clears
 * it again at the end, so files read back lie under that directory. A test usually calls an
 * Application function and then looks at its effect from outside, by reading the file it wrote,
 * asking the engine loop or counting callbacks. Several settings live in the process rather than
 * in the fixture, which is why tests put values back before they end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/device/Application.h"
#include "engine/device/ProcessLauncher.h"
#include "tests/engine/device/TempFolder.h"
#include "tests/support/TestContext.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
// Copies the whole stream buffer in binary mode, so bytes come back unchanged. A missing file
// yields an empty string rather than an error; the comparison in the caller is what notices it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary folder is a member, so it exists before SetUp runs and is removed only after
// TearDown has dropped the context.
class ApplicationTest : public ::testing::Test {
 protected:
  // The data folder is set after the context is built, so the path under dir is the one in force
  // when a test body starts. The folder itself is not created here.
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    RunOptions::Current().dataDir = dir.path + "/data";
  }
  // Clears the data folder setting first, so it no longer names a directory that is about to be
  // removed.
  void TearDown() override {
    RunOptions::Current().dataDir.clear();
    context_.reset();
  }
  TempFolder dir;

 private:
  // Optional so that the context can be built in SetUp and destroyed in TearDown, not with the
  // fixture object.
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(ApplicationTest, FoldersFollowTheDataDirOrXdg) {
  EXPECT_EQ(Application::DataPath(), dir.path + "/data");
  EXPECT_EQ(Application::CachePath(), dir.path + "/data/.cache");
  // The fixture made neither folder, so asking for the paths must have created them.
  EXPECT_TRUE(fs::is_directory(dir.path + "/data/.cache"));
  // The mask keeps just the permission bits; owner_all is 0700, so group and others get no access
  // at all.
  EXPECT_EQ(fs::status(dir.path + "/data").permissions() & fs::perms::all, fs::perms::owner_all);

  // With no data folder set, the paths come from the XDG variables, each with "zel" appended.
  RunOptions::Current().dataDir.clear();
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
  // pointers serve just to tell set from unset.
  const std::string keepData = oldData ? oldData : "", keepCache = oldCache ? oldCache : "";
  setenv("XDG_DATA_HOME", (dir.path + "/xdg-data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir.path + "/xdg-cache").c_str(), 1);
  EXPECT_EQ(Application::DataPath(), dir.path + "/xdg-data/zel");
  EXPECT_EQ(Application::CachePath(), dir.path + "/xdg-cache/zel");
  // A variable that was unset has to be unset again; writing back an empty string would leave it
  // defined.
  if (oldData)
    setenv("XDG_DATA_HOME", keepData.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldCache)
    setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

TEST_F(ApplicationTest, DeviceIdIsMadeOnceAndKeptPerDataFolder) {
  const std::string id = Application::DeviceUniqueIdentifier();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
  // The stored line ends in a newline that is not part of the id, so reading the id back has to
  // leave it out.
  EXPECT_EQ(ReadFile(dir.path + "/data/device-id"), id + "\n");

  RunOptions::Current().dataDir = dir.path + "/other";
  const std::string other = Application::DeviceUniqueIdentifier();
  // A different id here shows that the id belongs to the folder and is not remembered for the
  // whole process.
  EXPECT_NE(other, id);

  // Back in the first folder the kept id is read again.
  RunOptions::Current().dataDir = dir.path + "/data";
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);

  // A damaged file gets a fresh id rather than a broken one.
  fs::create_directories(dir.path + "/broken");
  std::ofstream(dir.path + "/broken/device-id") << "not-an-id\n";
  RunOptions::Current().dataDir = dir.path + "/broken";
  const std::string fresh = Application::DeviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  // The replacement is written over the damaged content, so the file holds a well-formed id again.
  EXPECT_EQ(ReadFile(dir.path + "/broken/device-id"), fresh + "\n");
}

// The match is on the file's own name: "/x/device-id.bak/y" is not a platform file although a
// folder in its path begins with "device-id".
TEST_F(ApplicationTest, PlatformFilesAreRecognised) {
  struct Case {
    const char* path;
    bool platform;
  } cases[] = {{"/x/device-id", true},        {"/x/settings.db", true},
               {"/x/settings.db-wal", true},  {"/x/zel.log", true},
               {"/x/zel-previous.log", true}, {"/x/abc.lumora", false},
               {"/x/device-id.bak/y", false}};
  for (auto c : cases) EXPECT_EQ(Application::IsPlatformFile(c.path), c.platform) << c.path;
}

TEST_F(ApplicationTest, IdentityFactsAndOverrides) {
  EXPECT_EQ(Application::Identifier(), "com.lumora.zel");
  EXPECT_EQ(Application::ProductName(), "Zel");
  EXPECT_FALSE(Application::Version().empty());
  EXPECT_NE(Application::Version(), "0.0.0");
  Application::SetIdentifier("com.example.");
  Application::SetProductName("My Game");
  EXPECT_EQ(Application::Identifier(), "com.example.");
  EXPECT_EQ(Application::ProductName(), "My Game");
  // An empty value drops the override, so the default identifier shows again and the test's names
  // do not reach later tests.
  Application::SetIdentifier("");
  Application::SetProductName("");
  EXPECT_EQ(Application::Identifier(), "com.lumora.zel");
}

TEST_F(ApplicationTest, MemoryReachabilityFrameRateAndQuit) {
  auto m = Application::Memory();
  EXPECT_GT(m.systemMemoryMB, 0);
  EXPECT_GT(m.residentBytes, 0);
  EXPECT_GE(m.reservedBytes, 0);
  // The graphics figure is whatever was last handed in here, while the system and resident sizes
  // must be above zero without any setter.
  Application::SetGraphicsMemoryMB(256);
  EXPECT_EQ(Application::Memory().graphicsMemoryMB, 256);

  EXPECT_EQ(Application::InternetReachability(), Application::NetworkReachability::ViaLocalArea);
  Application::SetInternetReachability(Application::NetworkReachability::NotReachable);
  EXPECT_EQ(Application::InternetReachability(), Application::NetworkReachability::NotReachable);

  // The rate set through Application must show both in the engine loop and in Application's own
  // getter.
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(EngineLoop::Get().TargetFrameRate(), 30);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  Application::SetTargetFrameRate(60);

  EXPECT_FALSE(EngineLoop::Get().QuitRequested());
  // Quit raises a request on the loop and returns, so the test can go on and check the flag.
  Application::Quit();
  EXPECT_TRUE(EngineLoop::Get().QuitRequested());
}

// Each case checks three things together: the return value, whether the opener was called and
// whether an error was logged. Schemes match in any letter case and a space inside the URL is
// accepted, but a leading space, a line break or a missing "//" is refused.
TEST_F(ApplicationTest, OpenUrlOnlyHandsOverAllowedSchemes) {
  std::vector<std::string> opened, errors;
  // Records the URL and reports success, so no browser is started.
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const uint64_t cb =
      Log::AddCallback([&](LogLevel level, const std::string& m, const std::string&) {
        if (level == LogLevel::Error) errors.push_back(m);
      });
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.lumora.zel", true},
      {"http://example.com/a b", true},
      {"market://details?id=com.lumora.zel", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"intent://x", false},
      {"https:no-slashes", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"", false},
      {"http://example.com/\nsecond line", false},
      {" http://example.com", false},
  };
  for (auto c : cases) {
    // Both lists grow across the cases, so each case compares against the sizes before its call:
    // an accepted URL adds one opened entry and no error, a refused one adds no entry and one
    // error.
    const size_t before = opened.size(), errorsBefore = errors.size();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size() - before, c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(errors.size() - errorsBefore, c.opens ? 0u : 1u) << c.url;
  }
  // The callback refers to the local error list, so it has to go before that list does.
  Log::RemoveCallback(cb);
}

TEST_F(ApplicationTest, LauncherPassesArgumentsWithoutAShell) {
  const std::string out = dir.File("args.txt"), script = dir.File("record.sh");
  // The script prints one argument per line, so an argument split at a space would show up as an
  // extra line.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  // A shell would run the touch command and split the text at the semicolon, pipe and ampersand.
  // Passed directly, it stays one argument and the file "pwned" never appears.
  const std::string tricky = "http://x/$(touch " + dir.File("pwned") + ")`id`;echo hi|cat&";
  std::string error;
  const pid_t pid = ProcessLauncher::Spawn({script, tricky, "second"}, &error);
  ASSERT_GT(pid, 0) << error;
  int status = 0;
  // Waiting reaps the child and also makes sure the script has finished writing before its output
  // is read.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(ReadFile(out), tricky + "\nsecond\n");
  EXPECT_FALSE(fs::exists(dir.File("pwned")));

  // A program that cannot be started is reported by Spawn itself, as -1 with an error text, and
  // not through a child's exit status. An empty argument list also gives -1.
  EXPECT_EQ(ProcessLauncher::Spawn({"/no/such/program"}, &error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ProcessLauncher::Spawn({}, &error), -1);

  // A quiet child's chatter goes nowhere: a child that writes to its stderr and fails leaves
  // the game's stderr as it was, whatever it printed.
  const std::string noisy = dir.File("noisy.sh");
  std::ofstream(noisy) << "#!/bin/sh\necho 'opener: no browser' >&2\necho out\nexit 3\n";
  fs::permissions(noisy, fs::perms::owner_all);
  // Google Test captures at descriptor level, so anything the child wrote to inherited streams
  // would turn up here.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const pid_t q = ProcessLauncher::Spawn({noisy}, &error, true);
  ASSERT_GT(q, 0) << error;
  ASSERT_EQ(waitpid(q, &status, 0), q);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Silencing the output leaves the exit code intact for the caller.
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(ApplicationTest, LogFileKeepsThisRunAndThePreviousOne) {
  Application::StartLogFile();
  Log::Info("first run line");
  // The second start stands for a second run: it moves the first file to zel-previous.log and
  // begins an empty one.
  Application::StartLogFile();
  Log::Warning("second run line");
  // Stops logging to the file before it is read back and its folder removed.
  Log::SetFile({});
  const std::string current = ReadFile(Application::LogFilePath());
  const std::string previous = ReadFile(dir.path + "/data/zel-previous.log");
  EXPECT_NE(current.find("second run line"), std::string::npos);
  EXPECT_EQ(current.find("first run line"), std::string::npos);
  EXPECT_NE(previous.find("first run line"), std::string::npos);
}
