#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Json.h"

namespace Lumora {

// The typed form's wrapper: one member "obj" holding the value.
template <class T>
struct ObjectData {
  T obj{};
  ZEL_RECORD(ObjectData, obj)
};

// Names a record type for the unwrapped form: StorageEx::SetObject(key, TypeOf<Data>, data).
template <class T>
struct ObjectType {};
template <class T>
inline constexpr ObjectType<T> TypeOf{};

// Whole records as scrambled JSON files in the application's private data folder, one file per
// key, named from the scrambled key with the extension ".lumora". No cache: every read reads the
// file, every write replaces it durably (a crash mid-save leaves the old file).
class StorageEx {
 public:
  static constexpr const char* kExtension = ".lumora";

  // Typed form: the value wrapped as {"obj": value}.
  template <class T>
  static void SetObject(const std::string& key, const T& value) {
    WriteText(key, Engine::Json::Write(ObjectData<T>{value}));
  }
  template <class T>
  static T GetObject(const std::string& key, const T& defaultValue) {
    ObjectData<T> wrapper;
    if (!ReadRecord(key, wrapper)) return defaultValue;
    return std::move(wrapper.obj);
  }

  // Unwrapped form: the record's own members. Not interchangeable with the typed form.
  template <class T>
  static void SetObject(const std::string& key, ObjectType<T>, const T& value) {
    WriteText(key, Engine::Json::Write(value));
  }
  template <class T>
  static T GetObject(const std::string& key, ObjectType<T>, const T& defaultValue) {
    T record{};
    if (!ReadRecord(key, record)) return defaultValue;
    return record;
  }

  // Bytes below the data folder; the folder part is created when missing.
  static void SaveData(const std::string& path, std::span<const uint8_t> data);
  // The same write for a full path, from any thread: the error text, or empty on success. The
  // old file stays whole when it fails.
  static std::string WriteFileDurably(const std::string& fullPath, std::span<const uint8_t> data);
  // Full path of a path below the data folder.
  static std::string FullPath(const std::string& path);
  // Removes temporary files that interrupted writes of another process left in the data folder
  // (a killed game); returns how many went.
  static int RemoveLeftoverTemporaryFiles();
  // Moves a file below the data folder aside under "NAME.unreadable-YYYYMMDD-HHMMSS" (UTC, the
  // moment it was found unreadable); the new path below the data folder, or empty (logged) when
  // it could not be moved.
  static std::string MoveAsideUnreadable(const std::string& path);
  // None when there is no file (silently) or it cannot be read (logged).
  static std::optional<std::vector<uint8_t>> LoadData(const std::string& path);

  // Base64 of the scrambled UTF-8 bytes.
  static std::string EncryptString(std::string_view value);
  // EncryptString with '+', '/', '=' and '.' replaced by letters: safe as a file name.
  static std::string EncryptName(std::string_view value);
  static std::string FileNameOf(std::string_view key) { return EncryptName(key) + kExtension; }

  // Deletes every file and folder in the data folder and the cache folder (each failure skipped).
  static void ClearData();

  // The folder everything is stored under.
  static std::string DataFolder();

 private:
  static void WriteText(const std::string& key, const std::string& json);
  // The unscrambled text of a key's file, or none when missing or empty.
  static std::optional<std::string> ReadText(const std::string& key);
  static void ReportBadRecord(const std::string& key, const std::string& error);

  template <class R>
  static bool ReadRecord(const std::string& key, R& record) {
    auto text = ReadText(key);
    if (!text) return false;
    std::string error = Engine::Json::ReadInto(*text, record);
    if (!error.empty()) {
      ReportBadRecord(key, error);
      return false;
    }
    return true;
  }
};

}  // namespace Lumora
