#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The platform key-value store: string, integer and float entries by key, kept in SQLite and
// written through at once (WAL, synchronous=NORMAL: a crash of the process loses nothing, a
// power cut at most the last moments, never the file). A key holds one entry of one type; a read
// of another type answers the default. Thread-safe. Entries read are remembered (game code reads
// some every frame, and each SQLite read takes and drops file locks): the store expects to be
// the only writer of its file while it is open.
class KeyValueStore {
 public:
  // Opens (creating) the store at path; on failure it logs the error and keeps entries in
  // memory only, so the game still runs.
  explicit KeyValueStore(const std::string& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The store in the application's data folder, opened on first use and again whenever the
  // data folder changes.
  static KeyValueStore& Main();
  // Closes the main store; the next Main() opens it again. Nobody may hold a reference to it.
  static void CloseMain();
  static constexpr const char* kFileName = "settings.db";

  // Each returns false, with a logged error, when the entry could not be written; the old entry
  // is then kept. A float that is not a number is refused.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Every write is already on disk; kept for callers that flush after their writes.
  void Save() {}

  bool IsPersistent() const { return persistent_; }
  const std::string& Path() const { return path_; }

 private:
  enum class Type { String = 0, Int = 1, Float = 2 };
  bool OpenAt(const std::string& path);
  bool Put(std::string_view key, Type type, const void* value);
  // An entry as stored, or none; caller holds the lock.
  struct Cached {
    bool present = false;
    Type type = Type::String;
    std::string text;
    double number = 0;
  };
  const Cached& Lookup(std::string_view key) const;
  void Fail(const char* what) const;

  std::string path_;
  bool persistent_ = false;
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* exists_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  mutable std::unordered_map<std::string, Cached> cache_;
};

}  // namespace Engine
