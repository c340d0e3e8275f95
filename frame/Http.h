#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/Base.h"

namespace Lumora {

// Text over HTTP for the rest of the game: GET, or POST with a JSON body; extra headers, a
// time-out per attempt (game seconds), several attempts a second apart, progress, and one
// completion call on the main thread. Each attempt is also bounded in wall time and size by
// HttpConfig. Requests are logged in full (secrets in headers masked); answers with their
// length and a short prefix. Requests run as routines on the hidden "Http" service object.
class Http : public Base {
 public:
  enum class Status { Ready = 0, Downloading = 1, Done = 2, NetworkError = 3, ServerError = 4 };
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using StatusCallback = std::function<void(Status, std::optional<std::string>)>;
  using TextCallback = std::function<void(std::optional<std::string>)>;
  using ProgressCallback = std::function<void(float)>;

  struct Request {
    Status status = Status::Ready;
    int timeout = 0;      // seconds of game time per attempt; 0 or less: no limit
    int efforts = 1;      // attempts left
    bool queued = false;  // starts at least 1 s after the previous queued request started
    std::string url;
    std::optional<std::string> postData;  // a POST when set, also when empty
    std::optional<Headers> header;
    StatusCallback onCompleted;
    ProgressCallback onProgress;
  };
  using RequestPtr = std::shared_ptr<Request>;

  static constexpr double kSecondsBetweenAttempts = 1.0;
  static constexpr double kQueueSpacingSeconds = 1.0;

  // The service; the first use creates the hidden "Http" object kept across scene loads.
  static Http& Instance();
  static Engine::Ref<Http> instance;
  // Requests started through the static calls that have not reported yet.
  static std::vector<RequestPtr> requests;

  // Start time (game seconds) of the last queued request.
  double requestTime = -1e9;

  // Runs a prepared request (not added to requests).
  void DownloadText(RequestPtr request);

  static RequestPtr DownloadText(const std::string& url, std::optional<std::string> postdata,
                                 std::optional<Headers> header, StatusCallback onCompleted,
                                 ProgressCallback onProgress = {}, int timeout = 0,
                                 int efforts = 1);
  static RequestPtr DownloadText(const std::string& url, std::optional<std::string> postdata,
                                 std::optional<Headers> header, TextCallback onCompleted,
                                 ProgressCallback onProgress = {}, int timeout = 0,
                                 int efforts = 1);
  static RequestPtr DownloadText(const std::string& url, TextCallback onCompleted, int timeout = 0,
                                 int efforts = 1);
  static RequestPtr DownloadText(const std::string& url, std::optional<std::string> postdata,
                                 TextCallback onCompleted, int timeout = 0, int efforts = 1);

  // Header names whose values never reach the log.
  static bool IsSecretHeader(const std::string& name);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Engine::Routine Run(RequestPtr request, bool listed);
  static void Unlist(const RequestPtr& request);
};

}  // namespace Lumora
