#include "engine/device/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/device/Application.h"

namespace Engine {

namespace {
std::mutex mainMutex;
std::unique_ptr<KeyValueStore> mainStore;
// Stores of earlier data folders stay open: a caller may still hold a reference to one.
std::vector<std::unique_ptr<KeyValueStore>> retiredStores;

// Statements are reset as soon as a call is done, so no read keeps a lock on the file.
struct StatementReset {
  sqlite3_stmt* s;
  ~StatementReset() {
    if (s) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
};

// False for a key too long to be stored at all (no entry can have it).
bool BindKey(sqlite3_stmt* s, std::string_view key) {
  if (key.size() > 1'000'000'000) return false;
  return sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}
}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
  persistent_ = OpenAt(path);
  const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_OK;
  if (!persistent_ && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
    // A damaged file would fail every run; keep it aside for inspection and start afresh.
    const std::string aside = path + ".damaged";
    OpenAt(":memory:");
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
      std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
      std::remove((path + "-shm").c_str());
      Log::Error("Key-value store: " + path + " was damaged; moved to " + aside);
      persistent_ = OpenAt(path);
    }
  }
  if (!persistent_) {
    Log::Error("Key-value store: can't open " + path + "; settings are kept for this run only");
    if (!OpenAt(":memory:")) Log::Error("Key-value store: no store at all");
  }
}

KeyValueStore::~KeyValueStore() {
  for (sqlite3_stmt* s : {upsert_, select_, exists_, delete_}) sqlite3_finalize(s);
  if (db_) sqlite3_close(db_);
}

bool KeyValueStore::OpenAt(const std::string& path) {
  cache_.clear();
  for (sqlite3_stmt*& s :
       {std::ref(upsert_), std::ref(select_), std::ref(exists_), std::ref(delete_)}) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  std::error_code ec;
  const bool fresh = path != ":memory:" && !std::filesystem::exists(path, ec);
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    if (db_) Fail("open");
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL and NORMAL are per connection: set them every time the file is opened.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
      "value) WITHOUT ROWID;";
  // A new file is made in WAL mode with one unsynced write: until the table exists there is
  // nothing to lose, and a file cut short there reads as damaged and is started afresh.
  const char* freshSetup =
      "PRAGMA synchronous=OFF;"
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
      "value) WITHOUT ROWID;"
      "PRAGMA synchronous=NORMAL;";
  char* message = nullptr;
  if (sqlite3_exec(db_, fresh ? freshSetup : setup, nullptr, nullptr, &message) != SQLITE_OK) {
    Log::Error(std::string("Key-value store: ") + (message ? message : "setup failed"));
    sqlite3_free(message);
    return false;
  }
  auto prepare = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  if (!prepare("INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_) ||
      !prepare("SELECT type, value FROM entries WHERE key = ?1", &select_) ||
      !prepare("SELECT 1 FROM entries WHERE key = ?1", &exists_) ||
      !prepare("DELETE FROM entries WHERE key = ?1", &delete_)) {
    Fail("prepare");
    return false;
  }
  return true;
}

void KeyValueStore::Fail(const char* what) const {
  Log::Error(std::string("Key-value store: ") + what + " failed: " + sqlite3_errmsg(db_));
}

bool KeyValueStore::Put(std::string_view key, Type type, const void* value) {
  // SQLite takes lengths as int and caps texts at a billion bytes by default.
  constexpr size_t kMaxBytes = 1'000'000'000;
  const size_t valueBytes =
      type == Type::String ? static_cast<const std::string_view*>(value)->size() : 0;
  if (key.size() > kMaxBytes || valueBytes > kMaxBytes - key.size()) {
    Log::Error("Key-value store: entry too large to store under " + std::string(key.substr(0, 64)));
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!upsert_) return false;
  StatementReset reset{upsert_};
  if (!BindKey(upsert_, key)) return false;
  sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
  switch (type) {
    case Type::String: {
      auto* v = static_cast<const std::string_view*>(value);
      sqlite3_bind_text(upsert_, 3, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
      break;
    }
    case Type::Int:
      sqlite3_bind_int(upsert_, 3, *static_cast<const int*>(value));
      break;
    case Type::Float:
      sqlite3_bind_double(upsert_, 3, *static_cast<const float*>(value));
      break;
  }
  if (sqlite3_step(upsert_) != SQLITE_DONE) {
    cache_.erase(std::string(key));
    Fail("write");
    return false;
  }
  Cached& c = cache_[std::string(key)];
  c.present = true;
  c.type = type;
  c.text = type == Type::String ? std::string(*static_cast<const std::string_view*>(value))
                                : std::string();
  c.number = type == Type::Int     ? *static_cast<const int*>(value)
             : type == Type::Float ? *static_cast<const float*>(value)
                                   : 0.0;
  return true;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return Put(key, Type::String, &value);
}
bool KeyValueStore::SetInt(std::string_view key, int value) {
  return Put(key, Type::Int, &value);
}
bool KeyValueStore::SetFloat(std::string_view key, float value) {
  // SQLite turns NaN into NULL, which would read back as a different number later.
  if (std::isnan(value)) {
    Log::Error("Key-value store: refused to store NaN under " + std::string(key));
    return false;
  }
  return Put(key, Type::Float, &value);
}

const KeyValueStore::Cached& KeyValueStore::Lookup(std::string_view key) const {
  static const Cached kAbsent;
  const std::string k(key);
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;
  if (!select_) return kAbsent;
  Cached c;
  {
    StatementReset reset{select_};
    if (!BindKey(select_, key)) return kAbsent;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
      c.present = true;
      c.type = static_cast<Type>(sqlite3_column_int(select_, 0));
      if (c.type == Type::String) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        if (text) c.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
      } else if (c.type == Type::Int) {
        c.number = sqlite3_column_int(select_, 1);
      } else {
        c.number = sqlite3_column_double(select_, 1);
      }
    } else if (rc != SQLITE_DONE) {
      Fail("read");
      return kAbsent;  // not remembered: the next read tries again
    }
  }
  // Keys are few; a caller inventing keys without end must not grow this without end.
  if (cache_.size() >= 4096) cache_.clear();
  return cache_[k] = std::move(c);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Cached& c = Lookup(key);
  return c.present && c.type == Type::String ? c.text : std::string(defaultValue);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Cached& c = Lookup(key);
  return c.present && c.type == Type::Int ? static_cast<int>(c.number) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Cached& c = Lookup(key);
  return c.present && c.type == Type::Float ? static_cast<float>(c.number) : defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Lookup(key).present;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!delete_) return false;
  StatementReset reset{delete_};
  if (!BindKey(delete_, key)) return true;  // nothing stored under it
  if (sqlite3_step(delete_) != SQLITE_DONE) {
    cache_.erase(std::string(key));
    Fail("delete");
    return false;
  }
  cache_[std::string(key)] = Cached{};
  return true;
}

bool KeyValueStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  cache_.clear();
  if (sqlite3_exec(db_, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("delete all");
    return false;
  }
  return true;
}

KeyValueStore& KeyValueStore::Main() {
  std::lock_guard<std::mutex> lock(mainMutex);
  // Follows the data folder, so a run (or a test) that moves it gets the store that lives there.
  const std::string path = Application::DataPathName() + "/" + kFileName;
  if (mainStore && mainStore->Path() != path) retiredStores.push_back(std::move(mainStore));
  if (!mainStore) {
    Application::DataPath();  // creates the folder
    mainStore = std::make_unique<KeyValueStore>(path);
  }
  return *mainStore;
}

void KeyValueStore::CloseMain() {
  std::lock_guard<std::mutex> lock(mainMutex);
  mainStore.reset();
}

namespace {
// The next use opens the store of the data folder then in place.
void ResetKeyValueStore() {
  KeyValueStore::CloseMain();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Engine,
                                  Engine::ProcessReset::Depth::Process, "key-value-store",
                                  ResetKeyValueStore);
}  // namespace

}  // namespace Engine
