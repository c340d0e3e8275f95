#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Infrastructure {

// The program's entry into its own logic. Services register ordered start-up steps and text
// downloads here from their start-up hooks; before its first frame the loader runs: pre-load
// steps (ascending order), all downloads at once (at most 5 real seconds), post-load steps, then
// the load-completed callbacks. The order numbers are the only ordering contract between services.
class Loader : public Engine::Component {
 public:
  // A start-up step: the loader waits for the task before the next step. A task that throws or
  // returns false is logged and the next step runs.
  using Action = std::function<Engine::Task<bool>()>;
  struct OrderedAction {
    int32_t order = 0;
    Action action;
  };
  struct DownloadText {
    bool changed = false;  // text differs from the previous run's (by fingerprint)
    std::string name;
    std::string url;
    std::string text;  // empty when nothing usable arrived
  };
  enum class State { Idle, PreLoad, Downloading, PostLoad, Completed };
  // Fetches a text once; answers exactly once on the main loop, with none on any failure.
  using TextFetcher =
      std::function<void(const std::string& url, std::function<void(std::optional<std::string>)>)>;

  static constexpr const char* kFingerprintKeyPrefix = "Zelvani.Loader.Request.";
  static constexpr double kDownloadWaitSeconds = 5.0;

  static void AddPreloadAction(int32_t order, Action action);
  static void AddPostloadAction(int32_t order, Action action);
  static void AddDownload(const std::string& name, const std::string& url);
  // The first download of that name: its text (onlyChanged false), or its text only when it
  // changed since the previous run. None for an unknown name.
  static std::optional<std::string> GetDownloadedText(const std::string& name, bool onlyChanged);

  // Load-completed callbacks, called once each in subscription order. Safe from any thread.
  using SubscriptionId = uint64_t;
  static SubscriptionId SubscribeLoadCompleted(std::function<void()> callback);
  static void UnsubscribeLoadCompleted(SubscriptionId id);

  static State CurrentState();
  static const std::vector<DownloadText>& Downloads();

  // Start-up hooks: registered with the frame's start-up phases by RegisterStartupHooks.
  static void OnRuntimeInitializeFirst();
  static void OnRuntimeInitialize();
  static void RegisterStartupHooks();

  // Where download texts come from; none (the default) is the frame's HTTP service.
  static void SetTextFetcher(TextFetcher fetcher);

  // Back to a fresh process (tests).
  static void Reset();

  void OnCreate() override;
  void OnStart() override;

 private:
  static Engine::Routine StartSequence();
  static Engine::Routine RunActions(bool preload);
  static Engine::Routine Download(size_t index);
  static void CallLoadCompleted();
};

}  // namespace Infrastructure
