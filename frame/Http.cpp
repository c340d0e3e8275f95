/*
 * Sends text requests as routines on one service object and reports each result through a
 * callback. The static DownloadText overloads funnel into one that builds a Request, lists it and
 * starts Run; the member overload runs a caller's own Request unlisted. Run does the work:
 * optional queue spacing, then attempts until one returns status 200 or efforts run out. The
 * shared Request carries the live status and remaining efforts, so its holder can watch progress.
 * Run keeps its own pointer, so the caller may drop the returned one.
 */
#include "frame/Http.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "frame/CommonEx.h"
#include "frame/DebugEx.h"
#include "frame/HttpConfig.h"

namespace Lumora {

Engine::Ref<Http> Http::instance;
std::vector<Http::RequestPtr> Http::requests = [] {
  std::vector<Http::RequestPtr> v;
  v.reserve(16);
  return v;
}();

namespace {
bool SameName(const std::string& a, const std::string& b) {
  // The length test comes first because std::equal reads as many characters from b as a has. The
  // unsigned parameters matter: tolower is undefined for negative char values.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

Http::Headers Masked(const Http::Headers& headers) {
  // Masks a copy for the log; the headers that are sent keep their real values.
  Http::Headers out = headers;
  for (auto& [name, value] : out)
    if (Http::IsSecretHeader(name)) value = "***";
  return out;
}
}  // namespace

bool Http::IsSecretHeader(const std::string& name) {
  for (const char* secret : {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie",
                             "X-Api-Key", "X-Auth-Token"})
    if (SameName(name, secret)) return true;
  return false;
}

Http& Http::Instance() {
  if (!instance) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Http");
    o->SetHidden(true);
    o->SetKeepAcrossLoads(true);
    instance = o->AddComponent<Http>();
  }
  return *instance;
}

void Http::OnCreate() {
  // One placed in a scene becomes the service too.
  if (!instance) instance = this;
  Engine::HttpClient::Install();
}

void Http::OnDestroy() {
  // Only the registered instance clears the reference, so destroying a duplicate leaves the
  // service in place.
  if (instance.Get() == this) instance = nullptr;
}

void Http::DownloadText(RequestPtr request) {
  // Run counts efforts down on this very object and leaves it at 0, so efforts must be set again
  // before the same request is reused.
  if (request) StartRoutine(Run(std::move(request), false));
}

Http::RequestPtr Http::DownloadText(const std::string& url, std::optional<std::string> postdata,
                                    std::optional<Headers> header, StatusCallback onCompleted,
                                    ProgressCallback onProgress, int timeout, int efforts) {
  auto r = std::make_shared<Request>();
  r->url = url;
  r->postData = std::move(postdata);
  r->header = std::move(header);
  r->onCompleted = std::move(onCompleted);
  r->onProgress = std::move(onProgress);
  r->timeout = timeout;
  r->efforts = efforts;
  // Listed before the service check, so both the failure path below and Run have an entry to
  // remove.
  requests.push_back(r);
  Http& http = Instance();
  // The routine needs an active service; a disabled one would drop the request silently.
  if (!http.IsActiveAndEnabled()) {
    Engine::Log::Error("Http: the service object is inactive; " + url + " is not requested");
    Unlist(r);
    r->status = Status::NetworkError;
    // On this path the callback runs before DownloadText returns, so the caller does not yet hold
    // the request pointer.
    if (r->onCompleted) r->onCompleted(r->status, std::nullopt);
    return r;
  }
  http.StartRoutine(http.Run(r, true));
  return r;
}

Http::RequestPtr Http::DownloadText(const std::string& url, std::optional<std::string> postdata,
                                    std::optional<Headers> header, TextCallback onCompleted,
                                    ProgressCallback onProgress, int timeout, int efforts) {
  StatusCallback wrapped;
  // An empty callback stays empty, so Run's check skips it; wrapping it would throw
  // bad_function_call on completion.
  if (onCompleted)
    wrapped = [cb = std::move(onCompleted)](Status, std::optional<std::string> text) {
      cb(std::move(text));
    };
  return DownloadText(url, std::move(postdata), std::move(header), std::move(wrapped),
                      std::move(onProgress), timeout, efforts);
}

Http::RequestPtr Http::DownloadText(const std::string& url, TextCallback onCompleted, int timeout,
                                    int efforts) {
  return DownloadText(url, std::nullopt, std::nullopt, std::move(onCompleted), {}, timeout,
                      efforts);
}

Http::RequestPtr Http::DownloadText(const std::string& url, std::optional<std::string> postdata,
                                    TextCallback onCompleted, int timeout, int efforts) {
  return DownloadText(url, std::move(postdata), std::nullopt, std::move(onCompleted), {}, timeout,
                      efforts);
}

void Http::Unlist(const RequestPtr& request) {
  requests.erase(std::remove(requests.begin(), requests.end(), request), requests.end());
}

Engine::Routine Http::Run(RequestPtr r, bool listed) {
  if (r->queued) {
    // If the last queued start was at 10.0, a request made at 10.4 waits until 11.0 or later. The
    // time is stored with no suspension after the check, so of several waiting requests one passes
    // and the others wait again. The very low initial requestTime lets the first one start at
    // once.
    while (Engine::Time::TimeSinceStart() - requestTime < kQueueSpacingSeconds)
      co_await Engine::NextFrame();
    requestTime = Engine::Time::TimeSinceStart();
  }
  while (r->efforts > 0) {
    // Counted down before sending, so efforts holds the attempts still left: 3 allows a first try
    // and two retries.
    --r->efforts;
    Engine::HttpRequest req;
    req.url = r->url;
    req.method = r->postData ? Engine::HttpRequest::Method::Post : Engine::HttpRequest::Method::Get;
    Headers headers{{"Accept", "*/*"}, {"Cache-Control", "no-cache, no-store, must-revalidate"}};
    if (r->postData) {
      req.body = *r->postData;
      headers.emplace_back("Content-Type", "application/json");
    }
    if (r->header) {
      for (auto& [name, value] : *r->header) {
        // A caller's header replaces the default of the same name in any letter case, so "accept"
        // overrides Accept instead of being sent twice.
        auto same = std::find_if(headers.begin(), headers.end(),
                                 [&n = name](auto& h) { return SameName(h.first, n); });
        if (same != headers.end())
          same->second = value;
        else
          headers.emplace_back(name, value);
      }
    }
    req.headers = headers;
    const HttpConfig& limits = HttpConfig::Instance();
    req.connectTimeoutSeconds = limits.connectTimeoutSeconds;
    req.timeoutSeconds = limits.textTimeoutSeconds;
    req.maxBodyBytes = limits.maxTextBytes;
    const std::string method = Engine::HttpRequest::MethodName(req.method);

    std::string line = "\n" + method + " " + r->url;
    if (r->header) line += "\nHeader: " + DebugEx::GetStringDebug(Masked(*r->header));
    if (r->postData) line += "\nPostData:" + *r->postData;
    Engine::Log::Info(line + "\n");

    const double start = Engine::Time::TimeSinceStart();
    r->status = Status::Downloading;
    auto transfer = Engine::HttpClient::Main().Send(std::move(req));
    while (!transfer->IsDone()) {
      if (r->onProgress) r->onProgress(transfer->DownloadProgress());
      // The limit restarts with each attempt. With timeout 5 and start 20.0, the loop leaves at
      // the first check after 25.0; a timeout of 0 leaves only the HttpConfig limits.
      if (r->timeout > 0 && Engine::Time::TimeSinceStart() - start > r->timeout) break;
      co_await Engine::NextFrame();
    }
    // Captured before Abort, so the steps below still treat a timed-out transfer as unfinished
    // whatever state Abort leaves it in.
    const bool finished = transfer->IsDone();
    if (!finished) transfer->Abort();
    const Engine::HttpResponse& res = transfer->Response();
    std::string error =
        finished ? res.error : "Timed out after " + std::to_string(r->timeout) + " s";
    Engine::Log::Info("\nDownloaded " + std::to_string(res.bytesReceived) + " Bytes from " +
                      method + " " + r->url +
                      "\nHeader: " + DebugEx::GetStringDebug(Masked(res.headers)) +
                      "\nError: " + (error.empty() ? std::string("No error") : error) + "\n" +
                      (finished ? HttpConfig::LogPrefix(res.body) : std::string()) + "\n");

    if (finished && res.result == Engine::HttpResponse::Result::Completed &&
        res.statusCode == 200) {
      // The request leaves the list and gets its final status before the callback, so a callback
      // that inspects requests or starts another download sees this one as finished.
      if (listed) Unlist(r);
      r->efforts = 0;
      r->status = Status::Done;
      if (r->onCompleted) r->onCompleted(Status::Done, CommonEx::GetWithoutBOM(res.body));
      co_return;
    }
    // Any completed answer other than 200 is a ServerError, for example 404 and also 204. A
    // time-out or a failed transfer is a NetworkError.
    r->status = finished && res.result == Engine::HttpResponse::Result::Completed
                    ? Status::ServerError
                    : Status::NetworkError;
    // The pause applies only when another attempt follows, so the final failure is reported
    // without delay.
    if (r->efforts > 0) co_await Engine::WaitSeconds(kSecondsBetweenAttempts);
  }
  if (listed) Unlist(r);
  // Reached when every attempt failed, with the last attempt's status. A request that began with
  // efforts 0 was not sent and reports Ready with no text.
  if (r->onCompleted) r->onCompleted(r->status, std::nullopt);
}

}  // namespace Lumora
