/*
 * Carries calls to registered Java classes and messages back to scene objects, and records both.
 * An outgoing call reaches Invoke as a prepared CallRecord plus a function; Invoke runs it, fills
 * in the result or error, and hands the record to Record, which writes a log line and then tells
 * the listeners. Messages go the other way: SendMessage queues Deliver on the engine loop, and
 * Deliver also ends in Record. The shared state sits in one State object, and helpers whose names
 * end in Locked expect the caller to hold logMutex.
 */
#include "engine/bridge/Bridge.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/bridge/BridgeReceiver.h"
#include "engine/bridge/JavaClass.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Json.h"

namespace Engine {

namespace {

// Each mutex guards only the fields listed below it. No function here holds two of them at once,
// so they need no locking order.
struct State {
  std::mutex classesMutex;
  std::map<std::string, std::shared_ptr<JavaClassImpl>> classes;

  std::mutex listenersMutex;
  std::vector<std::pair<uint64_t, Bridge::Listener>> listeners;
  // Incremented before use, so ids start at 1. Clear leaves it alone, so an id from before a Clear
  // can't remove a listener added later.
  uint64_t lastListener = 0;

  std::mutex logMutex;
  std::string folder;
  bool folderSet = false;
  std::string openPath;
  std::ofstream log;
  // Limits a failing log to one warning each time it is opened; WriteLine resets it on the next
  // open.
  bool warned = false;
};

// Built on first use, so it is ready even if a static initializer in another source file calls
// Bridge.
State& S() {
  static State s;
  return s;
}

std::string DataFolderLocked(State& s) {
  return s.folderSet ? s.folder : RunOptions::Current().dataDir;
}

// A data folder "out" gives out/sim/calls.jsonl. An empty result tells WriteLine to write nothing.
std::string LogPathLocked(State& s) {
  std::string dir = DataFolderLocked(s);
  if (dir.empty()) return {};
  return (std::filesystem::path(dir) / "sim" / "calls.jsonl").string();
}

// The next record reopens the log by its path: a log whose file was removed in the meantime
// (a folder cleared between runs) would otherwise swallow every later line.
void CloseLogLocked(State& s) {
  s.log.close();
  // close() sets the fail bit when no file was open, so the flags are reset after it.
  s.log.clear();
  s.openPath.clear();
}

void CloseLog() {
  std::lock_guard<std::mutex> lock(S().logMutex);
  CloseLogLocked(S());
}

// Builds the JSON text before taking logMutex, which then covers only the path check, the opening
// and the write.
void WriteLine(const CallRecord& r) {
  nlohmann::json j;
  j["frame"] = Time::FrameCount();
  j["t"] = Time::RealtimeSinceStartup();
  j["kind"] = CallRecord::KindName(r.kind);
  j[r.kind == CallRecord::Kind::Message ? "object" : "class"] = r.className;
  j["member"] = r.member;
  // Zero means no object is involved; JavaInstance ids start at 1.
  if (r.objectId) j["id"] = r.objectId;
  // Field reads take no arguments, so they get neither "sig" nor "args".
  if (r.kind != CallRecord::Kind::Get && r.kind != CallRecord::Kind::GetStatic) {
    if (r.kind == CallRecord::Kind::Message) {
      j["payload"] = r.args.empty() ? nlohmann::json("") : JavaValueToJson(r.args[0]);
    } else {
      j["sig"] = JavaSignature(r.args);
      nlohmann::json args = nlohmann::json::array();
      for (const JavaValue& a : r.args) args.push_back(JavaValueToJson(a));
      j["args"] = std::move(args);
    }
  }
  // A void call and one that returned null both hold monostate, and both leave "result" out.
  if (!std::holds_alternative<std::monostate>(r.result)) j["result"] = JavaValueToJson(r.result);
  if (!r.error.empty()) j["error"] = r.error;
  std::string line = Json::Dump(j);

  State& s = S();
  std::lock_guard<std::mutex> lock(s.logMutex);
  std::string path = LogPathLocked(s);
  if (path.empty()) return;
  // True for the first line, after CloseLogLocked, and when the data folder has changed.
  if (path != s.openPath) {
    s.log.close();
    s.log.clear();
    // With an error code a failed create_directories doesn't throw; it shows up as a failed open
    // below.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    s.log.open(path, std::ios::app);
    // Set even when the open failed, so a bad path isn't tried again for every record, only after
    // CloseLogLocked or a change of path.
    s.openPath = path;
    s.warned = false;
  }
  if (!s.log) {
    if (!s.warned) Log::Warning("[Bridge] Can't write the call log " + path);
    s.warned = true;
    return;
  }
  // Flushed per line so that a run that ends abruptly keeps its record.
  s.log << line << '\n';
  s.log.flush();
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& payload) {
  CallRecord r;
  r.kind = CallRecord::Kind::Message;
  r.className = objectName;
  r.member = method;
  r.args = {JavaValue(payload)};
  SceneObject* target = SceneObject::Find(objectName);
  bool handled = false;
  if (!target) {
    r.error = "no object named " + objectName;
  } else {
    // Receivers are collected first: a handler may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->Components())
      if (dynamic_cast<BridgeReceiver*>(c.get()) && !c->IsDestroying())
        receivers.emplace_back(c.get());
    // An earlier handler may have destroyed a later receiver; its Ref then gives null and is
    // skipped.
    for (auto& ref : receivers) {
      Component* c = ref.Get();
      if (!c) continue;
      try {
        // The call stands left of ||, so each receiver gets the message even after another has
        // handled it.
        handled = dynamic_cast<BridgeReceiver*>(c)->ReceiveMessage(method, payload) || handled;
      } catch (const std::exception& e) {
        // A throwing handler still counts as having received the message: the failure goes to the
        // engine log and the record's error stays empty.
        handled = true;
        Log::Error("[Bridge] " + objectName + "." + method + " failed: " + e.what());
      }
    }
    if (!handled) r.error = "no receiver " + method + " on " + objectName;
  }
  // Recorded after delivery, so crossings made by the handlers appear in the log before the
  // message that caused them.
  Bridge::Record(r);
  if (!handled) Log::Warning("[Bridge] SendMessage: " + r.error);
}

}  // namespace

const char* CallRecord::KindName(Kind k) {
  switch (k) {
    case Kind::CallStatic:
      return "callStatic";
    case Kind::GetStatic:
      return "getStatic";
    case Kind::New:
      return "new";
    case Kind::Call:
      return "call";
    case Kind::Get:
      return "get";
    case Kind::Message:
      return "message";
  }
  return "?";
}

void Bridge::RegisterClass(const std::string& name, std::shared_ptr<JavaClassImpl> impl) {
  std::lock_guard<std::mutex> lock(S().classesMutex);
  S().classes[name] = std::move(impl);
}

void Bridge::UnregisterClass(const std::string& name) {
  std::lock_guard<std::mutex> lock(S().classesMutex);
  S().classes.erase(name);
}

// Returns a shared pointer, so a caller's implementation stays alive when the name is unregistered
// or replaced meanwhile.
std::shared_ptr<JavaClassImpl> Bridge::FindClass(const std::string& name) {
  std::lock_guard<std::mutex> lock(S().classesMutex);
  auto it = S().classes.find(name);
  return it == S().classes.end() ? nullptr : it->second;
}

void Bridge::Clear() {
  {
    std::lock_guard<std::mutex> lock(S().classesMutex);
    S().classes.clear();
  }
  {
    std::lock_guard<std::mutex> lock(S().listenersMutex);
    S().listeners.clear();
  }
  CloseLog();
}

void Bridge::SendMessage(const std::string& objectName, const std::string& method,
                         const std::string& payload) {
  // The strings are captured by copy because Deliver runs later, when the caller's may be gone.
  EngineLoop::Get().Post([objectName, method, payload] { Deliver(objectName, method, payload); });
}

void Bridge::SetDataFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(S().logMutex);
  S().folder = folder;
  S().folderSet = true;
  // Closed under the same lock as the folder change, so the next record opens its file in the new
  // folder.
  CloseLogLocked(S());
}

std::string Bridge::CallLogPath() {
  std::lock_guard<std::mutex> lock(S().logMutex);
  return LogPathLocked(S());
}

std::string Bridge::DataFolder() {
  std::lock_guard<std::mutex> lock(S().logMutex);
  return DataFolderLocked(S());
}

// Looks the class up on each call, so it throws JavaException when the activity class isn't
// registered. The field read is logged like any other crossing.
JavaObject Bridge::CurrentActivity() {
  return JavaClass(kActivityClass).GetStatic<JavaObject>("currentActivity");
}

uint64_t Bridge::AddListener(Listener listener) {
  std::lock_guard<std::mutex> lock(S().listenersMutex);
  uint64_t id = ++S().lastListener;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

// An unknown id is ignored. A Record already under way on another thread works from its own copy
// and may still call the removed listener.
void Bridge::RemoveListener(uint64_t id) {
  std::lock_guard<std::mutex> lock(S().listenersMutex);
  auto& l = S().listeners;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id) {
      l.erase(it);
      return;
    }
}

// Java exceptions are caught first, so they keep their text and are rethrown unchanged. Another
// exception saying "disk full" is recorded and thrown as "java.lang.RuntimeException: disk full".
JavaValue Bridge::Invoke(CallRecord record, const std::function<JavaValue()>& call) {
  try {
    record.result = call();
  } catch (const JavaException& e) {
    record.error = e.what();
    Record(record);
    throw;
  } catch (const std::exception& e) {
    // Anything else the far side throws arrives as a Java exception too.
    record.error = std::string("java.lang.RuntimeException: ") + e.what();
    Record(record);
    throw JavaException(record.error);
  }
  Record(record);
  return record.result;
}

void Bridge::Record(const CallRecord& record) {
  WriteLine(record);
  // Listeners are called from a copy with the mutex released, so one may add or remove listeners
  // itself; an added one first hears the next record.
  std::vector<Listener> copy;
  {
    std::lock_guard<std::mutex> lock(S().listenersMutex);
    for (auto& [id, l] : S().listeners) copy.push_back(l);
  }
  for (auto& l : copy) l(record);
}

namespace {
// No handler, listener or phone left installed.
void ResetBridge() {
  Bridge::Clear();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Engine,
                                  Engine::ProcessReset::Depth::Process, "bridge", ResetBridge);
}  // namespace

}  // namespace Engine
