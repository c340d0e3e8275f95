/*
 * Runs HTTP transfers on libcurl without blocking the frame. Send checks a request, sets up a curl
 * handle and stores its state in active_, or queues an early failure in failed_. Poll then lets
 * curl work, and curl's callbacks fill that state; Finish turns it into a response, and Deliver
 * runs the caller's functions last, when the lists are consistent again. Cancel removes a transfer
 * from either list without a completion call. A transfer's client_ pointer is set while it is in
 * one of the lists and cleared when it leaves.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/device/Application.h"

namespace Engine {

// Curl holds raw pointers to this object and its errorBuffer, so it must keep its address until
// the easy handle is gone. The map stores it through unique_ptr, so rehashing does not move it.
struct HttpClient::Active {
  std::shared_ptr<HttpTransfer> transfer;
  OnDone onDone;
  OnProgress onProgress;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::vector<std::pair<std::string, std::string>> responseHeaders;
  size_t maxBody = 0;
  bool tooLarge = false;
  curl_off_t dlTotal = 0, dlNow = 0;
  float reportedProgress = 0;
  std::chrono::steady_clock::time_point deadline;
  // Starts zeroed so that Finish can tell whether curl wrote a message.
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still points at the header list, which curl does not
  // copy.
  ~Active() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {
using Result = HttpResponse::Result;

// The body is counted as it arrives: Content-Length can be absent (chunked) or lie.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<HttpClient::Active*>(user);
  const size_t n = size * count;
  // A body of exactly maxBody bytes is accepted. With a cap of 10 and 8 bytes held, 2 more fit,
  // while 3 more make 11 and stop the transfer.
  if (a->body.size() + n > a->maxBody) {
    a->tooLarge = true;
    return 0;  // aborts the transfer
  }
  a->body.append(data, n);
  return n;
}

// Returns a view into the caller's characters, so it must not outlive them. Line ends are cut only
// at the back, where a raw header line carries them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Curl passes one header line per call, without a terminating nul, hence the view with an explicit
// length. Returning anything but n makes curl abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<HttpClient::Active*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    a->responseHeaders.clear();  // a new answer (after a redirect or a 100 Continue)
    return n;
  }
  const size_t colon = line.find(':');
  // The blank line that ends a header block has no colon and is skipped here.
  if (colon == std::string_view::npos) return n;
  std::string name(Trim(line.substr(0, colon)));
  std::string value(Trim(line.substr(colon + 1)));
  if (strcasecmp(name.c_str(), "Content-Length") == 0) {
    // Text that is not a number parses as 0, which neither trips the cap nor reserves anything;
    // OnBody still counts the real bytes.
    const unsigned long long length = std::strtoull(value.c_str(), nullptr, 10);
    if (length > a->maxBody) {
      a->tooLarge = true;
      return 0;
    }
    // Reserving once avoids a stall of repeated growth on a large download.
    if (length > a->body.capacity()) a->body.reserve(static_cast<size_t>(length));
  }
  a->responseHeaders.emplace_back(std::move(name), std::move(value));
  return n;
}

// Only stores the numbers. The caller's progress function runs later from Poll, outside curl,
// where it may send or cancel transfers. A non-zero return would abort the transfer.
int OnTransferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* a = static_cast<HttpClient::Active*>(user);
  a->dlTotal = dlTotal;
  a->dlNow = dlNow;
  return 0;
}

bool SchemeIsHttp(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  const std::string scheme = url.substr(0, colon);
  return strcasecmp(scheme.c_str(), "http") == 0 || strcasecmp(scheme.c_str(), "https") == 0;
}

// A line break would let one header start another, and a nul would cut the line short when it goes
// to curl as a C string. Values may be empty; names may not, nor may they hold a colon or space.
bool HeaderIsClean(const std::pair<std::string, std::string>& h) {
  auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  if (h.first.empty() || h.first.find(':') != std::string::npos ||
      h.first.find(' ') != std::string::npos)
    return false;
  return std::none_of(h.first.begin(), h.first.end(), bad) &&
         std::none_of(h.second.begin(), h.second.end(), bad);
}

// tooLarge is tested first because a callback that stops the transfer makes curl report a write
// error, which would otherwise come out as NetworkError.
Result ResultOf(CURLcode code, bool tooLarge) {
  if (tooLarge) return Result::TooLarge;
  switch (code) {
    case CURLE_OK:
      return Result::Completed;
    case CURLE_OPERATION_TIMEDOUT:
      return Result::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return Result::TooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return Result::Refused;
    default:
      return Result::NetworkError;
  }
}

// Rounds to the nearest millisecond instead of cutting: 0.0126 s becomes 12.6 + 0.5 = 13.1, stored
// as 13.
long Millis(double seconds) {
  return static_cast<long>(seconds * 1000.0 + 0.5);
}
}  // namespace

// libcurl is opened with the first transfer (engine/ondemand), so a run that sends nothing never
// maps it.
HttpClient::HttpClient() = default;

// Global set-up happens once per process, the multi handle once per client. After a failure multi_
// stays null, so the next Send tries again.
bool HttpClient::StartCurl() {
  if (multi_) return true;
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  return multi_ != nullptr;
}

// Every easy handle has to leave the multi handle before that is cleaned up, so cancelling comes
// first.
HttpClient::~HttpClient() {
  CancelAll();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::FailLater(const std::shared_ptr<HttpTransfer>& t, OnDone onDone, Result r,
                           std::string error) {
  // Reported from the next Poll, never from inside Send: callers finish setting up first.
  t->response_.error = std::move(error);
  // Kept apart from response_.result, which stays Pending until Poll copies this over; IsDone() is
  // therefore still false when Send returns.
  t->pendingResult_ = r;
  failed_.push_back({t, std::move(onDone)});
}

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request, OnDone onDone,
                                               OnProgress onProgress) {
  // The constructor is private and open to this class as a friend, which make_shared could not
  // use.
  auto transfer = std::shared_ptr<HttpTransfer>(new HttpTransfer(++lastId_, std::move(request)));
  transfer->client_ = this;
  // The request has been moved into the transfer, so it is read from there from now on.
  const HttpRequest& r = transfer->request_;
  transfer->response_.effectiveUrl = r.url;

  if (!SchemeIsHttp(r.url)) {
    FailLater(transfer, std::move(onDone), Result::Refused, "Only http and https addresses");
    return transfer;
  }
  for (const auto& h : r.headers)
    if (!HeaderIsClean(h)) {
      FailLater(transfer, std::move(onDone), Result::Refused, "Malformed header: " + h.first);
      return transfer;
    }
  // Tested before StartCurl, so a request made without a network does not open libcurl.
  if (Application::InternetReachability() == Application::NetworkReachability::NotReachable) {
    FailLater(transfer, std::move(onDone), Result::NotReachable, "Network not reachable");
    return transfer;
  }

  if (!StartCurl()) {
    FailLater(transfer, std::move(onDone), Result::NetworkError,
              std::string("HTTP is not available: ") + curl_easy_strerror(CURLE_FAILED_INIT));
    return transfer;
  }
  auto a = std::make_unique<Active>();
  a->transfer = transfer;
  a->onDone = std::move(onDone);
  a->onProgress = std::move(onProgress);
  a->maxBody = r.maxBodyBytes;
  a->easy = curl_easy_init();
  CURL* e = a->easy;
  if (!e) {
    // onDone has already moved into the Active, so it is taken back from there.
    FailLater(transfer, std::move(a->onDone), Result::NetworkError, "Out of transfer handles");
    return transfer;
  }
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // SchemeIsHttp saw only the first address; this holds redirects to the same two schemes.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
  // Keeps curl from using signals for its time-outs, which would affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.ConnectBound()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r.TotalBound()));
  // Curl enforces its own time-out; this copy only serves SecondsToLongestBound.
  a->deadline = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(r.TotalBound()));
  // A proxy from the environment must never see loopback traffic (tests, local services).
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // Lets curl refuse a response by its announced size; OnBody catches one that announces none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, a.get());
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, a.get());
  // Curl calls the transfer-info function only when this is switched off.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorBuffer);
  // Leads Poll from a finished easy handle back to its Active.
  curl_easy_setopt(e, CURLOPT_PRIVATE, a.get());
  if (r.method == HttpRequest::Method::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which otherwise measures the body with strlen
    // and stops at the first nul.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
  }
  // No "Expect: 100-continue" round trip before larger bodies.
  a->headers = curl_slist_append(a->headers, "Expect:");
  for (const auto& [name, value] : r.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    a->headers = curl_slist_append(a->headers, line.c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headers);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    FailLater(transfer, std::move(a->onDone), Result::NetworkError, "Could not start the transfer");
    return transfer;
  }
  // Ownership passes to the map only after curl accepted the handle; on the earlier returns the
  // Active frees the handle and headers itself.
  active_.emplace(transfer->id_, std::move(a));
  return transfer;
}

// Fills the response and queues the completion, but runs no caller code. The caller must erase the
// Active afterwards, since its contents have been moved out.
void HttpClient::Finish(Active& a, int curlCode, std::vector<Completion>& done) {
  HttpTransfer& t = *a.transfer;
  HttpResponse& resp = t.response_;
  const CURLcode code = static_cast<CURLcode>(curlCode);
  long status = 0;
  curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  if (curl_easy_getinfo(a.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    resp.effectiveUrl = effective;
  resp.statusCode = status;
  // Read before the body is moved away, so a cut-off transfer still reports how much arrived.
  resp.bytesReceived = a.body.size();
  // Half a body must not pass for the whole: only a finished transfer keeps it.
  if (code == CURLE_OK && !a.tooLarge) resp.body = std::move(a.body);
  resp.headers = std::move(a.responseHeaders);
  if (a.tooLarge)
    resp.error = "The response passed " + std::to_string(a.maxBody) + " bytes";
  else if (code != CURLE_OK)
    resp.error = a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(code);
  resp.result = ResultOf(code, a.tooLarge);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), a.easy);
  t.client_ = nullptr;
  done.push_back({a.transfer, std::move(a.onDone), std::move(a.onProgress)});
}

void HttpClient::Poll(int waitMilliseconds) {
  if (polling_) return;  // a callback that polls again does nothing
  polling_ = true;
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<Completion> done;

  // Early failures move to done before any callback runs, so a Send made inside a callback queues
  // its failure for the next Poll.
  for (Failed& f : failed_) {
    f.transfer->response_.result = f.transfer->pendingResult_;
    f.transfer->client_ = nullptr;
    done.push_back({std::move(f.transfer), std::move(f.onDone), {}});
  }
  failed_.clear();

  int running = 0;
  if (multi) curl_multi_perform(multi, &running);
  // Waits only when there is nothing to deliver yet, so an early failure is not held up by a slow
  // server.
  if (multi && waitMilliseconds > 0 && running > 0 && done.empty()) {
    curl_multi_poll(multi, nullptr, 0, waitMilliseconds, nullptr);
    curl_multi_perform(multi, &running);
  }
  int left = 0;
  while (CURLMsg* msg = multi ? curl_multi_info_read(multi, &left) : nullptr) {
    if (msg->msg != CURLMSG_DONE) continue;
    Active* a = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&a));
    if (!a) continue;
    const uint64_t id = a->transfer->id_;
    // The result is passed by value because the message is no longer valid once Finish removes the
    // handle. The id was copied for the same reason: erasing destroys the Active.
    Finish(*a, msg->data.result, done);
    active_.erase(id);
  }

  // Progress of what is still running, after curl is done with its callbacks.
  std::vector<std::pair<std::shared_ptr<HttpTransfer>, float>> moved;
  // Changes are collected first and reported in a second loop, because a callback may send or
  // cancel and so alter active_ during iteration. With 250 of 1000 bytes p is 0.25; with an
  // unknown total it stays 0.
  for (auto& [id, a] : active_) {
    HttpTransfer& t = *a->transfer;
    t.response_.bytesReceived = a->body.size();
    const float p =
        a->dlTotal > 0 ? std::min(1.0f, static_cast<float>(a->dlNow) / a->dlTotal) : 0.0f;
    t.progress_ = p;
    if (a->onProgress && p != a->reportedProgress) {
      a->reportedProgress = p;
      moved.emplace_back(a->transfer, p);
    }
  }
  for (auto& [t, p] : moved) {
    auto it = active_.find(t->id_);
    if (it == active_.end()) continue;  // cancelled by an earlier progress call
    // A copy, since the callback may cancel its own transfer and destroy the stored function while
    // it runs.
    OnProgress cb = it->second->onProgress;
    try {
      cb(p);
    } catch (const std::exception& e) {
      Log::Error(std::string("HTTP progress callback failed: ") + e.what());
    }
  }
  Deliver(done);
  polling_ = false;
}

// Runs while polling_ is set, so a callback's own Poll returns at once. These transfers have left
// both lists, so cancelling one here has no effect.
void HttpClient::Deliver(std::vector<Completion>& done) {
  for (Completion& c : done) {
    if (c.onProgress && c.transfer->response_.result == Result::Completed) {
      try {
        c.onProgress(1.0f);
      } catch (const std::exception& e) {
        Log::Error(std::string("HTTP progress callback failed: ") + e.what());
      }
    }
    if (!c.onDone) continue;
    try {
      c.onDone(c.transfer->response_);
    } catch (const std::exception& e) {
      // Errors stay on this side: the next completion still runs.
      Log::Error(std::string("HTTP completion callback failed: ") + e.what());
    }
  }
}

// An overdue transfer gives a negative time and cannot lower the result: with -2 s and 5 s left
// the answer is 5, with only -2 s it is 0.
double HttpClient::SecondsToLongestBound() const {
  const auto now = std::chrono::steady_clock::now();
  double longest = 0;
  for (const auto& [id, a] : active_)
    longest = std::max(longest, std::chrono::duration<double>(a->deadline - now).count());
  return longest;
}

bool HttpClient::PaceVirtualFrame(int frameMilliseconds) {
  if (SecondsToLongestBound() <= 0) return false;
  Poll(frameMilliseconds);
  return true;
}

// Returns false for an unknown or already finished id. The response is filled in before the erase,
// which destroys the Active; the transfer lives on if the caller holds it.
bool HttpClient::Cancel(uint64_t id) {
  if (auto it = active_.find(id); it != active_.end()) {
    Active& a = *it->second;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), a.easy);
    a.transfer->response_.result = Result::Cancelled;
    a.transfer->response_.error = "Cancelled";
    a.transfer->client_ = nullptr;
    active_.erase(it);
    return true;
  }
  for (auto it = failed_.begin(); it != failed_.end(); ++it)
    if (it->transfer->id_ == id) {
      it->transfer->response_.result = Result::Cancelled;
      it->transfer->client_ = nullptr;
      failed_.erase(it);
      return true;
    }
  return false;
}

void HttpClient::CancelAll() {
  // Ids are gathered first because Cancel erases from the containers being walked.
  std::vector<uint64_t> ids;
  for (auto& [id, a] : active_) ids.push_back(id);
  for (auto& f : failed_) ids.push_back(f.transfer->id_);
  for (uint64_t id : ids) Cancel(id);
}

void HttpTransfer::Abort() {
  // client_ is null once the transfer has ended, so a late or repeated call does nothing.
  if (client_) client_->Cancel(id_);
}

HttpClient& HttpClient::Main() {
  // Never destroyed: the main loop may hold it in its subsystem list until the very end.
  static HttpClient* client = new HttpClient();
  return *client;
}

void HttpClient::Install() {
  EngineLoop::Get().AddSubsystem(&Main());
}
void HttpClient::Uninstall() {
  EngineLoop::Get().RemoveSubsystem(&Main());
}

}  // namespace Engine
