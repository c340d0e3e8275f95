/*
 * Checks the bridge through which engine code calls Java-style classes and receives messages from
 * them. Counter and CounterClass stand in for the Java side in plain C++, registered under
 * "test.Counter", and the tests reach them through JavaClass and JavaObject. Calls and messages
 * also leave a line in a log below the data folder, which the tests read back to check order,
 * signatures and errors. Messages go the other way: they wait until EngineLoop runs a frame and
 * then reach the Inbox component on the named object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/BridgeReceiver.h"
#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaInstance.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {

// The total belongs to the instance, so it carries over from one call to the next. Names it does
// not know go on to JavaInstance.
class Counter : public JavaInstance {
 public:
  int64_t total = 0;
  std::string ClassName() const override { return "test.Counter"; }
  JavaValue Call(const std::string& method, const JavaArgs& args) override {
    if (method == "add") {
      JavaArg::Expect(args, 1, "add");
      total += JavaArg::Long(args, 0, "add");
      return total;
    }
    return JavaInstance::Call(method, args);
  }
  JavaValue Get(const std::string& field) override {
    if (field == "total") return total;
    return JavaInstance::Get(field);
  }
};

class CounterClass : public JavaClassImpl {
 public:
  JavaValue GetStatic(const std::string& c, const std::string& field) override {
    // The explicit int32_t makes this a Java int, so reading it as a string is a type error.
    if (field == "VERSION") return int32_t{7};
    return JavaClassImpl::GetStatic(c, field);
  }
  JavaValue CallStatic(const std::string& c, const std::string& m, const JavaArgs& a) override {
    // Reading the argument as a string is what makes a call with the number 3 throw.
    if (m == "shout") return JavaArg::String(a, 0, "shout") + "!";
    // An empty value stands for null, which a caller asking for an optional sees as nullopt.
    if (m == "nothing") return JavaValue();
    return JavaClassImpl::CallStatic(c, m, a);
  }
  JavaRef New(const std::string&, const JavaArgs&) override { return std::make_shared<Counter>(); }
};

struct Inbox : Component, BridgeReceiver {
  std::vector<std::string> got;
  // Returning false marks the method as unknown, and the bridge then logs the message with an
  // error.
  bool ReceiveMessage(const std::string& method, const std::string& payload) override {
    if (method != "OnThing") return false;
    got.push_back(payload);
    return true;
  }
};

class BridgeTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // The test's name is part of the path, so tests in this fixture do not share a folder.
    dir = std::filesystem::temp_directory_path() /
          ("zel-bridge-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left, since old log lines would upset the counts.
    std::filesystem::remove_all(dir);
    Bridge::SetDataFolder(dir.string());
    Bridge::RegisterClass("test.Counter", std::make_shared<CounterClass>());
  }
  void TearDown() override {
    context_.reset();
    std::filesystem::remove_all(dir);
  }
  // The log holds one JSON object per line. A file that does not exist yet gives an empty list.
  std::vector<nlohmann::json> LogLines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "sim" / "calls.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  std::optional<TestSupport::TestContext> context_;
};

TEST_F(BridgeTest, StaticsInstancesAndTheCallLog) {
  JavaClass cls("test.Counter");
  EXPECT_EQ(cls.GetStatic<int>("VERSION"), 7);
  EXPECT_EQ(cls.CallStatic<std::string>("shout", "hi"), "hi!");
  EXPECT_EQ(cls.CallStatic<std::optional<std::string>>("nothing"), std::nullopt);

  JavaObject counter = JavaObject::New("test.Counter");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter.Call<int64_t>("add", int64_t{5}), 5);
  EXPECT_EQ(counter.Call<int64_t>("add", 2), 7);  // an int widens to long
  EXPECT_EQ(counter.Get<int64_t>("total"), 7);

  auto lines = LogLines();
  // One line per operation, in order: VERSION, shout, nothing, new, two adds, total. That puts
  // "new" at index 3 and the adds at 4 and 5.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["kind"], "getStatic");
  EXPECT_EQ(lines[0]["result"], 7);
  EXPECT_EQ(lines[1]["member"], "shout");
  EXPECT_EQ(lines[1]["sig"], "(String)");
  EXPECT_EQ(lines[1]["args"][0], "hi");
  EXPECT_EQ(lines[3]["kind"], "new");
  EXPECT_EQ(lines[4]["sig"], "(long)");
  EXPECT_EQ(lines[4]["class"], "test.Counter");
  // The signature records the type the caller passed, so it says int although the method reads a
  // long.
  EXPECT_EQ(lines[5]["sig"], "(int)");
}

// A run that clears its data folder and starts again on the same one keeps a call log.
TEST_F(BridgeTest, TheCallLogReopensAfterItsFolderWasCleared) {
  JavaClass cls("test.Counter");
  // Makes the bridge write to its log before the folder disappears, so the later call has to start
  // a new file.
  EXPECT_EQ(cls.GetStatic<int>("VERSION"), 7);
  ASSERT_EQ(LogLines().size(), 1u);
  std::filesystem::remove_all(dir);
  Bridge::Clear();
  Bridge::SetDataFolder(dir.string());
  Bridge::RegisterClass("test.Counter", std::make_shared<CounterClass>());
  EXPECT_EQ(JavaClass("test.Counter").CallStatic<std::string>("shout", "again"), "again!");
  auto lines = LogLines();
  // The first line went with the old folder, so only the call made after the restart is left.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["member"], "shout");
}

TEST_F(BridgeTest, JavaSideErrorsReachTheCallerAndAreLogged) {
  // An unknown class already fails when the JavaClass is built, before any call on it.
  EXPECT_THROW(JavaClass("no.Such"), JavaException);
  JavaClass cls("test.Counter");
  EXPECT_THROW(cls.CallStatic("missing"), JavaException);
  EXPECT_THROW(cls.GetStatic<std::string>("VERSION"), JavaException);  // wrong type
  EXPECT_THROW(cls.CallStatic<std::string>("shout", 3), JavaException);
  EXPECT_THROW(JavaObject().Call("add", 1), JavaException);
  auto lines = LogLines();
  // Five operations fail above, but only four lines are demanded, and just the first two are
  // examined.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[0]["error"].get<std::string>().find("ClassNotFoundException"), std::string::npos);
  EXPECT_NE(lines[1]["error"].get<std::string>().find("NoSuchMethodError"), std::string::npos);
}

TEST_F(BridgeTest, MessagesArriveOnTheMainLoopOnly) {
  auto* obj = SceneObject::Create("Receiver");
  auto* inbox = obj->AddComponent<Inbox>();
  Bridge::SendMessage("Receiver", "OnThing", "one");
  Bridge::SendMessage("Receiver", "OnUnknown", "x");
  Bridge::SendMessage("Nobody", "OnThing", "y");
  // Sending only queues the message; nothing is delivered before the frame runs.
  EXPECT_TRUE(inbox->got.empty());
  EngineLoop::Get().RunFrame();
  EXPECT_EQ(inbox->got, std::vector<std::string>{"one"});
  auto lines = LogLines();
  // Messages that found no receiver or no method are logged too, with an "error" entry that the
  // delivered one lacks.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "message");
  EXPECT_EQ(lines[0]["payload"], "one");
  EXPECT_FALSE(lines[0].contains("error"));
  EXPECT_TRUE(lines[1].contains("error"));
  EXPECT_TRUE(lines[2].contains("error"));
}

TEST_F(BridgeTest, MessagesFromManyThreadsAllArrive) {
  auto* inbox = SceneObject::Create("Receiver")->AddComponent<Inbox>();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) Bridge::SendMessage("Receiver", "OnThing", std::to_string(t));
    });
  // Waiting for the threads first puts all 4 × 50 = 200 messages in the queue before the single
  // frame that delivers them.
  for (auto& th : threads) th.join();
  EngineLoop::Get().RunFrame();
  // Only the count is compared, because the order between threads is not fixed.
  EXPECT_EQ(inbox->got.size(), 200u);
}

}  // namespace
