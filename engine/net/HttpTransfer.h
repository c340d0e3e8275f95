#pragma once
#include <cstdint>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Engine {

class HttpClient;

// A request in flight, as its owner sees it between frames: done or not, progress, the response.
// Updated only by HttpClient::Poll on the main thread.
class HttpTransfer {
 public:
  uint64_t Id() const { return id_; }
  const HttpRequest& Request() const { return request_; }
  bool IsDone() const { return response_.Finished(); }
  // 0..1 of the body; 0 while the size is unknown, 1 when done.
  float DownloadProgress() const { return IsDone() ? 1.0f : progress_; }
  uint64_t BytesReceived() const { return response_.bytesReceived; }
  const HttpResponse& Response() const { return response_; }
  // Stops the transfer; it finishes as Cancelled at once (no completion call afterwards).
  void Abort();

 private:
  friend class HttpClient;
  HttpTransfer(uint64_t id, HttpRequest request) : id_(id), request_(std::move(request)) {}
  uint64_t id_;
  HttpRequest request_;
  HttpResponse response_;
  float progress_ = 0;
  HttpResponse::Result pendingResult_ = HttpResponse::Result::Pending;
  HttpClient* client_ = nullptr;
};

}  // namespace Engine
