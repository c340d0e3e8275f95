/*
 * Runs a real server on a free local port over a temporary folder and asks it for files through an
 * HTTP client. The fixture starts and stops the server around the request tests, which compare
 * status codes, bodies and the folder's stamp; the last test only tries to bind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include <httplib.h>

#include "tools/zel-server/GameServer.h"

namespace {

class GameServerTest : public ::testing::Test {
 protected:
  std::filesystem::path root;
  std::filesystem::path outside;
  ZelServer::GameServer server;
  std::thread serving;
  int port = -1;

  void SetUp() override {
    auto base = std::filesystem::temp_directory_path() /
                ("zel-server-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    root = base / "www";
    outside = base / "secret.txt";
    std::filesystem::create_directories(root / "zel" / "3");
    // The temporary stream closes at the end of the statement, so the text is written before the
    // server starts.
    std::ofstream(root / "zel" / "3" / "config.txt") << R"({"gameplay":{}})";
    std::ofstream(outside) << "not for you";
    std::string error;
    port = server.Bind(0, root.string(), error);
    ASSERT_GT(port, 0) << error;
    // Listen holds its thread while serving, so it gets one of its own; SetUp then waits for
    // Running so that no request comes too early.
    serving = std::thread([this] { server.Listen(); });
    while (!server.Running()) std::this_thread::yield();
  }
  void TearDown() override {
    server.Stop();
    // The thread is not joinable when Bind failed and SetUp ended at its assertion.
    if (serving.joinable()) serving.join();
    std::filesystem::remove_all(root.parent_path());
  }
};

TEST_F(GameServerTest, ServesTheFolderIgnoringTheQueryAndNothingOutsideIt) {
  httplib::Client client("127.0.0.1", port);
  auto res = client.Get("/zel/3/config.txt?638700000000000000");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, R"({"gameplay":{}})");
  auto missing = client.Get("/zel/4/config.txt");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  auto escape = client.Get("/../secret.txt");
  ASSERT_TRUE(escape);
  EXPECT_NE(escape->status, 200);
  EXPECT_EQ(server.Address(), "http://127.0.0.1:" + std::to_string(port) + "/");
}

TEST_F(GameServerTest, TheStampChangesWhenAFileChanges) {
  httplib::Client client("127.0.0.1", port);
  auto first = client.Get("/_stamp");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  auto again = client.Get("/_stamp");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, first->body) << "an unchanged folder keeps its stamp";
  // The new text differs in length too, so the change does not rest on the file time alone.
  std::ofstream(root / "zel" / "3" / "config.txt") << R"({"gameplay":{"x":1}})";
  auto changed = client.Get("/_stamp");
  ASSERT_TRUE(changed);
  EXPECT_NE(changed->body, first->body);
}

TEST(GameServerBind, RefusesAMissingFolder) {
  ZelServer::GameServer server;
  std::string error;
  EXPECT_EQ(server.Bind(0, "/nonexistent/zel", error), -1);
  EXPECT_NE(error.find("not a folder"), std::string::npos);
}

}  // namespace
