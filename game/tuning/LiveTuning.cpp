/*
 * Polls a small stamp on the configuration server and, when it changes, brings new configuration
 * into the running game. OnFrame drives it: Poll compares stamps, Download passes the text to
 * Offer, and Refetch then asks for the remote values. Nothing is put in place during a race:
 * hasPending_ and remotePending_ hold the work until OnFrame finds the race over. busy_ spans a
 * whole chain of requests, so polls never overlap one. Replies hold a weak reference and do
 * nothing once the component is gone.
 */
#include "game/tuning/LiveTuning.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Json.h"
#include "frame/GameManager.h"
#include "frame/GameState.h"
#include "frame/Http.h"
#include "frame/StartupHooks.h"
#include "game/data/Config.h"
#include "platform/loading/Popup_Internet.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"

namespace Zel {

namespace {
Engine::Ref<LiveTuning> instance;
constexpr size_t kMaxLoggedValue = 60;

// The cut affects the text alone, at 60 bytes plus three dots; Diff compares whole values, so two
// long values that differ near their end can print alike.
std::string Short(const nlohmann::json& j) {
  std::string s = Engine::Json::Dump(j);
  if (s.size() > kMaxLoggedValue) s = s.substr(0, kMaxLoggedValue) + "...";
  return s;
}

// Walks both trees together and builds the dotted path on the way down: {"a":{"b":1}} against
// {"a":{"b":2}} gives "a.b: 1 -> 2". Anything that is not an object on both sides is compared as
// one value.
void Diff(const nlohmann::json& a, const nlohmann::json& b, const std::string& path,
          std::vector<std::string>& out) {
  if (a.is_object() && b.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string p = path.empty() ? it.key() : path + "." + it.key();
      auto other = b.find(it.key());
      if (other == b.end())
        out.push_back(p + ": " + Short(*it) + " -> (none)");
      else
        Diff(*it, *other, p, out);
    }
    // The first loop has handled the shared keys, so this one reports just those that b adds.
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key()))
        out.push_back((path.empty() ? it.key() : path + "." + it.key()) + ": (none) -> " +
                      Short(*it));
    return;
  }
  if (a != b) out.push_back(path + ": " + Short(a) + " -> " + Short(b));
}
}  // namespace

void LiveTuning::RegisterStartupHooks() {
  Lumora::StartupHooks::Register(
      Lumora::StartupHooks::Phase::AfterSceneLoad, 0,
      [] {
        // The switch may already be on by now, so its present value is applied before changes are
        // followed.
        SetRunning(Infrastructure::Config::DebugMode());
        Infrastructure::Config::OnDebugModeChanged().Add([](bool on) { SetRunning(on); });
      },
      "Zel.LiveTuning");
}

void LiveTuning::SetRunning(bool on) {
  // Repeating the same value does nothing, so at most one service object is registered here.
  if (on && !instance) {
    Engine::SceneObject* o = Engine::SceneObject::Create("LiveTuning");
    o->SetHidden(true);
    o->SetKeepAcrossLoads(true);
    instance = o->AddComponent<LiveTuning>();
  } else if (!on && instance) {
    Engine::World::Get().Destroy(instance->GetSceneObject());
    instance = nullptr;
  }
}

LiveTuning* LiveTuning::Instance() {
  return instance.Get();
}

std::vector<std::string> LiveTuning::Differences(const nlohmann::json& before,
                                                 const nlohmann::json& after) {
  std::vector<std::string> out;
  Diff(before, after, "", out);
  return out;
}

std::string LiveTuning::StampUrl(const std::string& configBase) {
  const size_t scheme = configBase.find("://");
  if (scheme == std::string::npos) return {};
  const size_t slash = configBase.find('/', scheme + 3);
  return (slash == std::string::npos ? configBase : configBase.substr(0, slash)) + "/_stamp";
}

bool LiveTuning::RaceInProgress() const {
  Lumora::GameState* state = Lumora::GameManager::CurrentState.Get();
  // A race is recognised by its state object's name, so renaming that object would let changes
  // through in mid-race.
  return state && state->GetSceneObject() && state->GetSceneObject()->Name() == "State_Playing";
}

// An empty result means either that the text could not be read or that it matches the values in
// use; in both cases nothing new is queued.
std::vector<std::string> LiveTuning::Offer(const std::string& text) {
  Model::DynamicModel model;
  const std::string error = Engine::Json::ReadInto(text, model);
  if (!error.empty()) {
    Engine::Log::Warning("[Tuning] The server's configuration could not be read: " + error);
    return {};
  }
  auto changes = Differences(nlohmann::json(Config::DynamicData()), nlohmann::json(model));
  if (changes.empty()) return changes;
  pending_ = text;
  hasPending_ = true;
  if (RaceInProgress())
    Engine::Log::Info("[Tuning] New configuration waits for the race to end");
  else
    ApplyPending();
  return changes;
}

void LiveTuning::ApplyPending() {
  if (!hasPending_) return;
  // Cleared before saving, so a text that Save refuses is not tried again on every frame.
  hasPending_ = false;
  // Taken as JSON before Save, because afterwards DynamicData gives the new model and the old
  // values could no longer be listed.
  const nlohmann::json before = Config::DynamicData();
  if (!Config::Save(pending_)) return;
  const auto changes = Differences(before, nlohmann::json(Config::DynamicData()));
  std::string line = "[Tuning] Applied " + std::to_string(changes.size()) + " change(s)";
  for (const std::string& c : changes) line += "\n  " + c;
  Engine::Log::Info(line);
  pending_.clear();
  // The new model holds the shipped values where remote values had been applied: apply them
  // again, in the order of a start.
  remotePending_ = true;
}

nlohmann::json LiveTuning::RemoteFedValues() {
  return {{"services", nlohmann::json(Infrastructure::Config::DynamicData())},
          {"game", nlohmann::json(Config::DynamicData())},
          {"internetPopupLevel", Popup_Internet::MinLevel()}};
}

// The services report no changes themselves, so the values they feed are captured before and after
// the renewal and compared.
void LiveTuning::RenewRemote() {
  remotePending_ = false;
  const nlohmann::json before = RemoteFedValues();
  Infrastructure::Analytics::RenewRemoteConfig();
  const auto changes = Differences(before, RemoteFedValues());
  // Tells a renewal after a real fetch from one that merely follows ApplyPending; only the former
  // logs that nothing changed.
  const bool fetched = remoteFetched_;
  remoteFetched_ = false;
  if (changes.empty()) {
    if (fetched) Engine::Log::Info("[Tuning] Remote configuration fetched again: no change");
    return;
  }
  std::string line = "[Tuning] Applied " + std::to_string(changes.size()) + " remote change(s)";
  for (const std::string& c : changes) line += "\n  " + c;
  Engine::Log::Info(line);
}

void LiveTuning::OnFrame() {
  // Runs ahead of the remote step because ApplyPending sets remotePending_; with no request under
  // way, both steps then finish in the same frame.
  if (hasPending_ && !RaceInProgress()) ApplyPending();
  const double now = Engine::Time::RealtimeSinceStartup();
  // Giving up frees busy_, so a renewal that ApplyPending asked for can go ahead below with the
  // remote values at hand.
  if (refetch_ && now > refetchDeadline_) {
    Engine::Log::Warning("[Tuning] The remote configuration did not answer a new fetch");
    refetch_ = 0;
    busy_ = false;
  }
  if (remotePending_ && !busy_ && !RaceInProgress()) RenewRemote();
  if (busy_ || now < nextPoll_) return;
  // Counted from now, not from the missed time: a poll at 10.0 s allows the next at 12.0 s, and a
  // long request is followed by one poll, not a burst.
  nextPoll_ = now + pollSeconds;
  Poll();
}

void LiveTuning::Poll() {
  const std::string url = StampUrl(Config::ServerUrls().config);
  if (url.empty()) return;
  busy_ = true;
  Engine::Ref<LiveTuning> self(this);
  Lumora::Http::DownloadText(
      url,
      [self](std::optional<std::string> text) {
        if (!self) return;
        self->busy_ = false;
        if (!text || text->empty()) return;
        // Must be read before stamp_ is overwritten, or the first stamp would look like a change
        // and start a download.
        const bool first = self->stamp_.empty();
        if (*text == self->stamp_) return;
        self->stamp_ = *text;
        // The first stamp only marks where the folder stands; the configuration in use came
        // from the same server at start.
        if (!first) self->Download();
      },
      kRequestTimeout);
}

void LiveTuning::Download() {
  busy_ = true;
  Engine::Ref<LiveTuning> self(this);
  Lumora::Http::DownloadText(
      Config::ConfigUrl(),
      [self](std::optional<std::string> text) {
        if (!self) return;
        // Refetch runs even when the text was missing or too short, since the remote values do not
        // depend on it; it also releases busy_.
        if (text && text->size() >= 2) self->Offer(*text);
        self->Refetch();
      },
      kRequestTimeout);
}

void LiveTuning::Refetch() {
  busy_ = false;
  if (!Infrastructure::Analytics::Instance()) return;
  static uint64_t lastRefetch = 0;
  // Ids start at 1, leaving 0 for none, and the counter is shared by all instances. If fetch 3
  // times out and fetch 4 starts, a late answer to 3 finds refetch_ at 4 and is ignored.
  const uint64_t id = ++lastRefetch;
  // The id, deadline and busy_ are set before the call, so an answer given during it is already
  // recognised.
  refetch_ = id;
  refetchDeadline_ = Engine::Time::RealtimeSinceStartup() + kRefetchSeconds;
  busy_ = true;
  Engine::Ref<LiveTuning> self(this);
  Infrastructure::Analytics::RefetchRemoteConfig([self, id](bool success) {
    if (!self || self->refetch_ != id) return;
    self->refetch_ = 0;
    self->busy_ = false;
    if (!success) {
      Engine::Log::Warning("[Tuning] The remote configuration could not be fetched again");
      return;
    }
    self->remoteFetched_ = true;
    self->remotePending_ = true;
  });
}

void LiveTuning::OnDestroy() {
  // A newer component may have been registered by now, and its reference must stay.
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace Zel
