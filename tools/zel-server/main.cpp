// zel-server: the local game server. Serves a folder on 127.0.0.1 and prints its address.
#include <csignal>
#include <cstdio>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "tools/zel-server/GameServer.h"

namespace {
ZelServer::GameServer* running = nullptr;
// Of this type because a signal handler may portably write it; main also sets it at the end to
// release the watcher.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
  stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "zel-server: serves a folder over HTTP on 127.0.0.1 for the game: the configuration text "
      "(ROOT/<game name>/<config version>/config.txt), the cross-promotion list "
      "(ROOT/ads/crossvideoads.txt) and its videos, and the stand-in SDK's remote configuration "
      "values (a JSON object, e.g. ROOT/remote-config.json, named by remoteConfig.url of the "
      "--sim settings). Query strings are ignored."};
  int port = 8642;
  std::string root = ".";
  bool quiet = false;
  app.add_option("--port", port, "port on 127.0.0.1; 0 picks a free one")->capture_default_str();
  app.add_option("--root", root, "the folder to serve")->capture_default_str();
  app.add_flag("--quiet", quiet, "do not print each request");
  // The macro returns from main itself on --help or a parse error, so nothing below runs then.
  CLI11_PARSE(app, argc, argv);
  // CLI11 only checks that the value is an int, so 65536 gets this far and exits with 2, while 0
  // passes on to Bind.
  if (port < 0 || port > 65535) {
    fmt::print(stderr, "zel-server: bad port {}\n", port);
    return 2;
  }

  ZelServer::GameServer server;
  if (!quiet)
    server.SetLogger([](const std::string& line) {
      fmt::print("{}\n", line);
      std::fflush(stdout);
    });
  std::string error;
  if (server.Bind(port, root, error) < 0) {
    fmt::print(stderr, "zel-server: {}\n", error);
    return 1;
  }
  // Printed only after Bind, because with --port 0 the port isn't known earlier; the flush gets
  // the line out through a pipe before Listen blocks.
  fmt::print("zel-server: serving {} at {}\n", root, server.Address());
  std::fflush(stdout);

  running = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The signal handler only sets a flag; this watcher stops the server outside of it.
  std::thread watcher([&] {
    while (!stopRequested && !server.Running()) std::this_thread::yield();
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached up to about 100 ms after the flag is set, the length of one sleep.
    server.Stop();
  });
  server.Listen();
  // If Listen returns without a signal, the watcher would loop forever and join would hang.
  stopRequested = 1;
  watcher.join();
  return 0;
}
