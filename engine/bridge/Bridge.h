#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/CallRecord.h"
#include "engine/bridge/JavaClassImpl.h"
#include "engine/bridge/JavaObject.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

// The phone bridge. The far side registers Java classes by name; game code opens them with
// JavaClass / JavaObject and never sees who implements them. Messages back from the Java side
// go to a named scene object and are always delivered on the main loop.
//
// Every crossing is recorded as one JSON line in DATA/sim/calls.jsonl, DATA being the data folder
// given to SetDataFolder (or the run's --data-dir when none was given).
class Bridge {
 public:
  // Thread-safe. A later registration under the same name replaces the earlier one.
  static void RegisterClass(const std::string& name, std::shared_ptr<JavaClassImpl> impl);
  static void UnregisterClass(const std::string& name);
  static std::shared_ptr<JavaClassImpl> FindClass(const std::string& name);
  // Drops every class and listener (tests, shutdown). The call log stays where it is.
  static void Clear();

  // Thread-safe: queues the message for the main loop, where the object named objectName is
  // looked up and each of its BridgeReceiver components gets (method, payload).
  static void SendMessage(const std::string& objectName, const std::string& method,
                          const std::string& payload);

  // The call log's folder; the log goes to folder/sim/calls.jsonl. Empty: the run's --data-dir.
  static void SetDataFolder(const std::string& folder);
  static std::string CallLogPath();
  // The data folder the call log and the far side's files live under (empty when none is known).
  static std::string DataFolder();

  // The game's activity on the Java side (getSystemService, startActivity, ...), as the engine's
  // player class publishes it.
  static constexpr const char* kActivityClass = "com.zel.engine.GameActivity";
  static JavaObject CurrentActivity();

  // Observers of every crossing (tests, the sim's own bookkeeping); called on the calling thread.
  using Listener = std::function<void(const CallRecord&)>;
  static uint64_t AddListener(Listener listener);
  static void RemoveListener(uint64_t id);

  // Used by JavaClass and JavaObject: the crossing itself, recorded, errors rethrown.
  static JavaValue Invoke(CallRecord record, const std::function<JavaValue()>& call);
  static void Record(const CallRecord& record);
};

}  // namespace Engine
