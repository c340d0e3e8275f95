/*
 * Runs the start-up sequence as one coroutine over a registry shared by the whole process.
 * Services fill the registry first; a start-up hook then creates a hidden, kept object whose
 * Loader component starts the sequence. The state moves from PreLoad through Downloading and
 * PostLoad to Completed, and a step that reports failure is logged and passed over. The mutex
 * guards only the subscriber list, its last id and the called flag; the other fields are used
 * without a lock.
 */
#include "services/loader/Loader.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "frame/Http.h"
#include "frame/StartupHooks.h"
#include "services/loader/LoaderFingerprints.h"

namespace Infrastructure {

namespace {
// The id is what makes removal possible, since two std::function objects can't be compared.
struct Subscriber {
  Loader::SubscriptionId id;
  std::function<void()> callback;
};
struct Registry {
  std::vector<Loader::OrderedAction> preloadActions;
  std::vector<Loader::OrderedAction> postloadActions;
  std::vector<Loader::DownloadText> downloadTexts;
  std::mutex subscribersMutex;
  std::vector<Subscriber> subscribers;
  // Reset leaves this counting on, so an id from before a reset can't remove a newer subscriber.
  // The first id given out is 1.
  Loader::SubscriptionId lastId = 0;
  bool callbacksCalled = false;
  Loader::State state = Loader::State::Idle;
  Loader::TextFetcher fetcher;
  bool sequenceStarted = false;
  uint64_t generation = 0;  // answers of an earlier registry (before a Reset) are dropped
  bool hooksRegistered = false;
};
Registry& R() {
  // Created on first use and never freed: services register from start-up hooks.
  static Registry* r = new Registry();
  return *r;
}

// Rethrowing is the way to get at the type behind an exception_ptr; whatever isn't a
// std::exception has no text to show.
std::string Describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace

void Loader::AddPreloadAction(int32_t order, Action action) {
  R().preloadActions.push_back({order, std::move(action)});
}

void Loader::AddPostloadAction(int32_t order, Action action) {
  R().postloadActions.push_back({order, std::move(action)});
}

void Loader::AddDownload(const std::string& name, const std::string& url) {
  DownloadText d;
  d.name = name;
  d.url = url;
  R().downloadTexts.push_back(std::move(d));
}

// The first entry of the name decides, even when a later one has the same name. With onlyChanged
// false, a download that brought nothing gives an empty string rather than none.
std::optional<std::string> Loader::GetDownloadedText(const std::string& name, bool onlyChanged) {
  for (const DownloadText& d : R().downloadTexts) {
    if (d.name != name) continue;
    if (!onlyChanged || d.changed) return d.text;
    return std::nullopt;
  }
  return std::nullopt;
}

// An id is returned even when nothing is kept, and unsubscribing with it later simply finds no
// entry.
Loader::SubscriptionId Loader::SubscribeLoadCompleted(std::function<void()> callback) {
  std::lock_guard lock(R().subscribersMutex);
  SubscriptionId id = ++R().lastId;
  // After the callbacks were called a new subscriber would never be called: keep none.
  if (!R().callbacksCalled && callback) R().subscribers.push_back({id, std::move(callback)});
  return id;
}

void Loader::UnsubscribeLoadCompleted(SubscriptionId id) {
  std::lock_guard lock(R().subscribersMutex);
  auto& s = R().subscribers;
  s.erase(std::remove_if(s.begin(), s.end(), [id](const Subscriber& x) { return x.id == id; }),
          s.end());
}

Loader::State Loader::CurrentState() {
  return R().state;
}

const std::vector<Loader::DownloadText>& Loader::Downloads() {
  return R().downloadTexts;
}

void Loader::SetTextFetcher(TextFetcher fetcher) {
  R().fetcher = std::move(fetcher);
}

void Loader::Reset() {
  Registry& r = R();
  std::lock_guard lock(r.subscribersMutex);
  r.preloadActions.clear();
  r.postloadActions.clear();
  r.downloadTexts.clear();
  r.subscribers.clear();
  r.callbacksCalled = false;
  r.state = State::Idle;
  r.fetcher = nullptr;
  r.sequenceStarted = false;
  r.hooksRegistered = false;
  // An answer still on its way compares this number with the one it captured: a download begun at
  // 0 finds 1 here and leaves the new registry's entries alone.
  ++r.generation;
}

void Loader::OnRuntimeInitializeFirst() {
  // Information lines carry no stack trace; warnings and errors keep theirs.
  Engine::Log::SetStackTraces(true);
}

void Loader::OnRuntimeInitialize() {
  // The object is kept across scene loads, so a later call finds it by name and adds no second
  // one.
  if (Engine::SceneObject::Find("Loader")) return;
  Engine::SceneObject* o = Engine::SceneObject::Create("Loader");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  o->AddComponent<Loader>();
}

void Loader::RegisterStartupHooks() {
  using Lumora::StartupHooks;
  // Several modules bring the loader's hooks along; they are registered once.
  if (R().hooksRegistered) return;
  R().hooksRegistered = true;
  StartupHooks::Register(StartupHooks::Phase::BeforeSplashScreen, 0, &OnRuntimeInitializeFirst,
                         "Loader.OnRuntimeInitializeFirst");
  StartupHooks::Register(StartupHooks::Phase::AfterSceneLoad, 0, &OnRuntimeInitialize,
                         "Loader.OnRuntimeInitialize");
}

void Loader::OnCreate() {
  Engine::EngineLoop::Get().SetTargetFrameRate(60);
  Engine::Time::SetTimeScale(1);
}

void Loader::OnStart() {
  // The sequence runs once per process, however many loader components exist.
  if (R().sequenceStarted) return;
  R().sequenceStarted = true;
  StartRoutine(StartSequence());
}

Engine::Routine Loader::StartSequence() {
  R().state = State::PreLoad;
  Engine::Log::Info("[Loader] Pre-load steps: " + std::to_string(R().preloadActions.size()));
  co_await RunActions(true);

  R().state = State::Downloading;
  Engine::Log::Info("[Loader] Downloads: " + std::to_string(R().downloadTexts.size()));
  std::vector<Engine::RoutineHandle> downloads;
  // All downloads are started before the first is awaited, so the phase lasts about as long as the
  // slowest: 1, 4 and 2 seconds take about 4, not 7.
  for (size_t i = 0; i < R().downloadTexts.size(); ++i)
    downloads.push_back(Engine::Routines::Start(Download(i).Release(), nullptr));
  for (auto& d : downloads) co_await d;

  for (const DownloadText& d : R().downloadTexts)
    Engine::Log::Info("[Loader] Download " + d.name + ": " +
                      (d.text.empty() ? std::string("no text")
                                      : std::to_string(d.text.size()) + " bytes" +
                                            (d.changed ? ", changed" : ", unchanged")));

  R().state = State::PostLoad;
  Engine::Log::Info("[Loader] Post-load steps: " + std::to_string(R().postloadActions.size()));
  co_await RunActions(false);

  Engine::Log::Info("[Loader] Load completed");
  CallLoadCompleted();
  // Set after the callbacks, so a callback that asks for CurrentState still sees PostLoad.
  R().state = State::Completed;
}

// Takes the registered steps in rounds until the list stays empty. The stable sort keeps steps of
// equal order as they were registered: 80, 10a, 10b run as 10a, 10b, 80. A step of order 5 added
// during that round runs after the 80, in the next one.
Engine::Routine Loader::RunActions(bool preload) {
  auto& list = preload ? R().preloadActions : R().postloadActions;
  // Steps added while the list runs are run too, in their own sorted round.
  while (!list.empty()) {
    std::vector<OrderedAction> steps;
    // Moving the steps out first lets a running step register more without invalidating the loop
    // over this round.
    steps.swap(list);
    std::stable_sort(
        steps.begin(), steps.end(),
        [](const OrderedAction& a, const OrderedAction& b) { return a.order < b.order; });
    for (OrderedAction& step : steps) {
      Engine::Log::Info("[Loader] Step " + std::to_string(step.order));
      Engine::Task<bool> task;
      try {
        if (step.action) task = step.action();
      } catch (...) {
        Engine::Log::Error("[Loader] Step " + std::to_string(step.order) +
                           " failed: " + Describe(std::current_exception()));
        continue;
      }
      // An empty action leaves the task without a state, and there is nothing to await.
      if (!task.State()) continue;
      bool ok = co_await task;
      if (!ok) Engine::Log::Error("[Loader] Step " + std::to_string(step.order) + " failed");
    }
  }
}

// Works by index and looks the entry up again when the answer comes, because the vector may have
// grown or been cleared in the meantime.
Engine::Routine Loader::Download(size_t index) {
  // Shared between coroutine and answer: the answer may come after the wait has ended, and the
  // flag must still exist then.
  auto waiting = std::make_shared<bool>(true);
  const std::string name = R().downloadTexts[index].name;
  const std::string url = R().downloadTexts[index].url;
  auto onAnswer = [waiting, index, generation = R().generation](std::optional<std::string> text) {
    *waiting = false;
    // The wait is over, but the entry keeps its empty text and the stored fingerprint stays, so
    // the next run still compares with the last text that arrived.
    if (!text || text->empty()) return;
    if (generation != R().generation || index >= R().downloadTexts.size()) return;
    DownloadText& d = R().downloadTexts[index];
    std::string fingerprint = LoaderFingerprints::Compute(*text);
    // Must be read before the write below; otherwise each text would match its own fingerprint and
    // count as unchanged.
    std::string stored = LoaderFingerprints::Read(d.name);
    d.text = std::move(*text);
    d.changed = fingerprint != stored;
    if (d.changed) LoaderFingerprints::Write(d.name, fingerprint);
  };
  // Real time, so a changed game time scale neither stretches nor shortens the limit.
  const double start = Engine::Time::RealtimeSinceStartup();
  {
    try {
      if (R().fetcher) {
        R().fetcher(url, onAnswer);
      } else {
        // One attempt and no game-time limit of its own: the HTTP service's wall-clock bound
        // closes the transfer, the loader's wait only stops waiting for it.
        Lumora::Http::DownloadText(url, Lumora::Http::TextCallback(onAnswer), 0, 1);
      }
    } catch (...) {
      Engine::Log::Error("[Loader] Download " + name +
                         " failed: " + Describe(std::current_exception()));
      *waiting = false;
    }
  }
  // Polls every 0.1 real seconds: an answer after 0.25 is noticed at about 0.3. An answer given
  // during the call itself causes no wait at all.
  while (*waiting && Engine::Time::RealtimeSinceStartup() - start < kDownloadWaitSeconds)
    co_await Engine::WaitRealSeconds(0.1);
}

void Loader::CallLoadCompleted() {
  std::vector<Subscriber> subscribers;
  {
    std::lock_guard lock(R().subscribersMutex);
    // The list is taken and the flag set under one lock, so a subscriber is either in this batch
    // or not kept. The callbacks run after the lock is released; one that subscribes or
    // unsubscribes would otherwise block on the mutex its own thread holds.
    subscribers.swap(R().subscribers);
    R().callbacksCalled = true;
  }
  for (Subscriber& s : subscribers) {
    try {
      s.callback();
    } catch (...) {
      Engine::Log::Error("[Loader] A load-completed callback failed: " +
                         Describe(std::current_exception()));
    }
  }
}

namespace {
// The boot loader's steps and subscribers.
void ResetLoader() {
  Loader::Reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Services,
                                  Engine::ProcessReset::Depth::Process, "loader", ResetLoader);
}  // namespace

}  // namespace Infrastructure
