#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "frame/CryptoInt.h"
#include "services/profile/Profile.h"

namespace Infrastructure {

// The profile record. Every counter is a masked integer, stored as {"k","v","c"}. Games derive
// their own record and list its extra fields with ZEL_PROFILE_RECORD; they are written after
// these.
class Profile::Database {
 public:
  static constexpr const char* kTypeName = "Database";

  struct Item {
    std::string sku;
    int64_t time = 0;  // the online timer's seconds when it was added
    ZEL_RECORD(Item, sku, time)
  };
  struct KeyValue {
    std::string k;
    std::string v;
    ZEL_RECORD(KeyValue, k, v)
  };

  Lumora::CryptoInt sessions = 0;
  Lumora::CryptoInt level = 1;
  Lumora::CryptoInt score = 0;
  Lumora::CryptoInt highScore = 0;
  Lumora::CryptoInt campainLevel = 1;
  Lumora::CryptoInt campainScore = 0;
  Lumora::CryptoInt campainHighScore = 0;
  Lumora::CryptoInt challengeLevel = 1;
  Lumora::CryptoInt challengeScore = 0;
  Lumora::CryptoInt challengeHighScore = 0;
  Lumora::CryptoInt gems = 0;
  Lumora::CryptoInt coins = 0;
  Lumora::CryptoInt keys = 0;
  bool instagram = false;
  std::vector<Item> items;
  std::vector<KeyValue> values;
  // Raised by every save; with sessions it tells which of two copies is newer (a record written
  // before it existed reads 0).
  Lumora::CryptoInt saveCount = 0;
  // The online timer's seconds at the last save.
  int64_t saveTime = 0;

  Database() = default;
  virtual ~Database() = default;

  // The record's JSON object, derived fields included.
  virtual void WriteJson(nlohmann::json& j) const { j = *this; }
  // Reads members present in j; throws on a wrong type (callers read into a fresh record).
  virtual void ReadJson(const nlohmann::json& j) { j.get_to(*this); }

  ZEL_RECORD(Database, sessions, level, score, highScore, campainLevel, campainScore,
             campainHighScore, challengeLevel, challengeScore, challengeHighScore, gems, coins,
             keys, instagram, items, values, saveCount, saveTime)

 protected:
  Database(const Database&) = default;
  Database& operator=(const Database&) = default;
};

template <class T>
void Profile::SetDataType() {
  static_assert(std::is_base_of_v<Database, T>, "a profile record derives from Profile::Database");
  SetDataTypeImpl(DataType{T::kTypeName, [] { return std::unique_ptr<Database>(new T()); }});
}

template <class T>
T* Profile::GetData() {
  return dynamic_cast<T*>(&Data());
}

}  // namespace Infrastructure

// Inside a record derived from Profile::Database (or from another such record): its own fields,
// read and written after those of BaseType.
#define ZEL_PROFILE_RECORD(Type, BaseType, ...)                   \
  static constexpr const char* kTypeName = #Type;                 \
  template <class V>                                              \
  void VisitRecord(V&& zelVisitor) {                              \
    BaseType::VisitRecord(zelVisitor);                            \
    ZEL_FOR_EACH(ZEL_VISIT_RECORD_FIELD, zelVisitor, __VA_ARGS__) \
  }                                                               \
  void WriteJson(nlohmann::json& j) const override {              \
    j = nlohmann::json::object();                                 \
    ::Engine::detail::RecordWriter w{j};                          \
    const_cast<Type*>(this)->VisitRecord(w);                      \
  }                                                               \
  void ReadJson(const nlohmann::json& j) override {               \
    ::Engine::detail::RequireObject(j, #Type);                    \
    ::Engine::detail::RecordReader r{j};                          \
    VisitRecord(r);                                               \
  }
