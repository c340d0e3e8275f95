#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransfer.h"

namespace Engine {

// HTTP on libcurl's multi interface, driven from the main thread: nothing here blocks and no
// thread of ours is involved. Installed as a subsystem it polls once per frame (phase 1), so
// completion and progress calls arrive on the main loop; tests may call Poll() themselves.
// Main thread only.
class HttpClient : public Subsystem {
 public:
  using OnDone = std::function<void(const HttpResponse&)>;
  using OnProgress = std::function<void(float progress)>;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request. onDone runs once, from a later Poll, when it ends in any way but
  // cancellation; onProgress runs from Poll whenever the download progress moves.
  std::shared_ptr<HttpTransfer> Send(HttpRequest request, OnDone onDone = {},
                                     OnProgress onProgress = {});
  // Moves every transfer on; waits up to waitMilliseconds for network activity first when some
  // transfer is running (0: never waits).
  void Poll(int waitMilliseconds = 0);
  bool Cancel(uint64_t id);
  void CancelAll();
  size_t ActiveCount() const { return active_.size() + failed_.size(); }
  // Wall seconds until the last running transfer reaches its time-out; 0 when none runs. A
  // virtual clock may be held back to the wall only this long, never longer.
  double SecondsToLongestBound() const;
  // For a virtual clock: while a transfer is within its bound, waits up to one real frame for
  // network activity, so game-time waits for an answer last about as long as on the wall.
  // Returns whether it waited. A misbehaving server costs at most its transfer's bound.
  bool PaceVirtualFrame(int frameMilliseconds = 1000 / 60);

  void OnBeginFrame() override { Poll(); }
  void OnQuit() override { CancelAll(); }

  // The client the game uses; Install() makes the main loop poll it every frame.
  static HttpClient& Main();
  static void Install();
  static void Uninstall();

  // Per-transfer state that curl's callbacks fill in.
  struct Active;

 private:
  // Opens libcurl and makes the multi handle on first use; false when HTTP is unavailable.
  bool StartCurl();
  struct Failed {
    std::shared_ptr<HttpTransfer> transfer;
    OnDone onDone;
  };
  struct Completion {
    std::shared_ptr<HttpTransfer> transfer;
    OnDone onDone;
    OnProgress onProgress;
  };
  void Finish(Active& a, int curlCode, std::vector<Completion>& done);
  void FailLater(const std::shared_ptr<HttpTransfer>& t, OnDone onDone, HttpResponse::Result r,
                 std::string error);
  static void Deliver(std::vector<Completion>& done);

  void* multi_ = nullptr;  // made with the first transfer
  uint64_t lastId_ = 0;
  bool polling_ = false;
  std::unordered_map<uint64_t, std::unique_ptr<Active>> active_;
  std::vector<Failed> failed_;
};

}  // namespace Engine
