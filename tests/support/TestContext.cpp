#include "tests/support/TestContext.h"

#include <unistd.h>

#include <atomic>
#include <memory>

#include "engine/core/ProcessReset.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace TestSupport {

namespace {
// Rows of one test get folders of their own.
std::atomic<int> folders{0};
}  // namespace

TestContext::TestContext() : TestContext(Options{}) {}

TestContext::TestContext(Options options) : options_(std::move(options)) {
  Engine::RunOptions& run = Engine::RunOptions::Current();
  previousDataDir_ = run.dataDir;
  // The reset first: it closes stores still open on an earlier folder.
  NewProcess();
  if (options_.dataFolder) {
    dataDir = std::filesystem::temp_directory_path() /
              ("zel-" + options_.name + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(folders++));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    run.dataDir = dataDir.string();
  }
}

TestContext::~TestContext() {
  Engine::ProcessReset::Process();
  Engine::Input::Reset();
  Engine::RunOptions::Current().dataDir = previousDataDir_;
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
}

void TestContext::NewProcess() {
  Engine::ProcessReset::Process(options_.frameSeconds > 0
                                    ? std::make_unique<Engine::VirtualClock>(options_.frameSeconds)
                                    : std::make_unique<Engine::VirtualClock>());
  // The input slot lives in its header alone: a test program that pumps input itself links
  // none of its files, so the reset hook beside the input subsystem may be missing.
  Engine::Input::Reset();
}

}  // namespace TestSupport
