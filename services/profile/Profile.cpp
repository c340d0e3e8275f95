/*
 * Keeps the live player record in one process-wide State and implements the calls that read,
 * change and save it. Changing calls edit the record and set a mark; a later SaveIfChanged or
 * SaveNow turns the mark into a Save, which gives encrypted bytes to the background writer and
 * plain text to the cloud serializer. The load steps reach the same State through the detail
 * functions near the end and may swap the whole record, so don't keep references into it across a
 * load. Nothing here locks.
 */
#include "services/profile/Profile.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/reflect/Json.h"
#include "frame/Core.h"
#include "frame/OnlineTimer.h"
#include "frame/StorageEx.h"
#include "frame/console/ConsoleAttribute.h"
#include "services/analytics/Analytics.h"
#include "services/profile/ProfileDatabase.h"
#include "services/profile/ProfileSteps.h"
#include "services/profile/ProfileWriter.h"

namespace Infrastructure {

namespace {
Profile::DataType DefaultType() {
  return {Profile::Database::kTypeName, [] { return std::make_unique<Profile::Database>(); }};
}

struct State {
  Profile::DataType dataType = DefaultType();
  // Members initialise in declaration order, so dataType has to stay above data, whose initialiser
  // calls it.
  std::unique_ptr<Profile::Database> data = dataType.make();
  std::shared_ptr<Profile::ISerializer> serializer;
  Engine::Event<> onFirstSession;
  Engine::Event<> onOldSaveUnreadable;
  bool changed = false;
  bool trackProgress = false;  // from the end of start-up on
  bool progressed = false;
  bool oldSaveUnreadable = false;
  bool oldSaveNoticeTaken = false;
  // The writer's outcome already reported, and whether the last one failed (logged once).
  uint64_t outcomesSeen = 0;
  bool writeFailing = false;
};
State& S() {
  static State s;
  return s;
}

constexpr const char* kCurrencyGems = "gems";
constexpr const char* kCurrencyCoins = "coins";
constexpr const char* kCurrencyKeys = "keys";

// Balances never wrap around: an earn that would pass the largest value stops there.
int32_t SaturatingAdd(int32_t balance, int32_t value) {
  // Summed in 64 bits because a 32-bit sum could overflow first: 2147483640 + 100 gives
  // 2147483740, which is cut to 2147483647.
  const int64_t sum = static_cast<int64_t>(balance) + value;
  return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

void Earn(Lumora::CryptoInt& balance, int32_t value, const std::string& item,
          const char* currency) {
  // Zero and negative amounts leave no trace: no balance change, no mark, no analytics entry.
  if (value <= 0) return;
  balance = SaturatingAdd(balance.Value(), value);
  Profile::MarkChanged();
  Analytics::Resources::Earn(item, currency, value);
}

bool Spend(Lumora::CryptoInt& balance, int32_t value, const std::string& place,
           const std::string& item, const char* currency) {
  // A negative spend would be an earn in disguise; nothing earns through here.
  if (value < 0) return false;
  // Checked before subtracting, so a spend can't push the balance below zero: with 50 held, 60 is
  // refused and 50 leaves 0. A spend of 0 passes and is marked and reported.
  if (balance.Value() < value) return false;
  balance = balance.Value() - value;
  Profile::MarkChanged();
  Analytics::Resources::Spend(place + "_" + item, currency, value);
  return true;
}

// Linear search. The pointer aims into the values vector, so use it before an entry is added or
// the record is replaced.
Profile::Database::KeyValue* FindValue(const std::string& key) {
  for (auto& kv : S().data->values)
    if (kv.k == key) return &kv;
  return nullptr;
}

// std::from_chars skips no leading spaces and takes no plus sign, so both go here. "+5" becomes
// "5"; a lone "+" stays and then fails to parse.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
  return s;
}

// The whole trimmed text must be one number that fits T, and out is written only on success. As
// int32_t, " +12 " gives 12, while "12abc", "1.5" and "99999999999" fail.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trim(text);
  if (text.empty()) return false;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}
}  // namespace

// Makes the getter and setter of one counter. The setter marks the record even when the value
// stays the same, and checks no range.
#define ZEL_PROFILE_COUNTER(Name, field)   \
  int32_t Profile::Name() {                \
    return S().data->field.Value();        \
  }                                        \
  void Profile::Set##Name(int32_t value) { \
    S().data->field = value;               \
    MarkChanged();                         \
  }

ZEL_PROFILE_COUNTER(Sessions, sessions)
ZEL_PROFILE_COUNTER(Level, level)
ZEL_PROFILE_COUNTER(Score, score)
ZEL_PROFILE_COUNTER(HighScore, highScore)
ZEL_PROFILE_COUNTER(CampainLevel, campainLevel)
ZEL_PROFILE_COUNTER(CampainScore, campainScore)
ZEL_PROFILE_COUNTER(CampainHighScore, campainHighScore)
ZEL_PROFILE_COUNTER(ChallengeLevel, challengeLevel)
ZEL_PROFILE_COUNTER(ChallengeScore, challengeScore)
ZEL_PROFILE_COUNTER(ChallengeHighScore, challengeHighScore)
#undef ZEL_PROFILE_COUNTER

bool Profile::Instagram() {
  return S().data->instagram;
}
void Profile::SetInstagram(bool value) {
  S().data->instagram = value;
  MarkChanged();
}
// The answer depends on the moment: the load step adds 1 to the stored sessions, so a new record
// goes from 0 to 1 there. During the cloud wait, before that count, 1 means one earlier session is
// stored.
bool Profile::IsFirstSession() {
  return S().data->sessions.Value() == 1;
}

int32_t Profile::Gems() {
  return S().data->gems.Value();
}
int32_t Profile::Coins() {
  return S().data->coins.Value();
}
int32_t Profile::Keys() {
  return S().data->keys.Value();
}

void Profile::EarnGems(const Ad::Place& adplace) {
  Earn(S().data->gems, adplace.reward, "ad_" + adplace.name, kCurrencyGems);
}
void Profile::EarnCoins(const Ad::Place& adplace) {
  Earn(S().data->coins, adplace.reward, "ad_" + adplace.name, kCurrencyCoins);
}
void Profile::EarnKeys(const Ad::Place& adplace) {
  Earn(S().data->keys, adplace.reward, "ad_" + adplace.name, kCurrencyKeys);
}
void Profile::EarnGems(int32_t value, const std::string& place, const std::string& item) {
  Earn(S().data->gems, value, place + "_" + item, kCurrencyGems);
}
void Profile::EarnCoins(int32_t value, const std::string& place, const std::string& item) {
  Earn(S().data->coins, value, place + "_" + item, kCurrencyCoins);
}
void Profile::EarnKeys(int32_t value, const std::string& place, const std::string& item) {
  Earn(S().data->keys, value, place + "_" + item, kCurrencyKeys);
}
bool Profile::SpendGems(int32_t value, const std::string& place, const std::string& item) {
  return Spend(S().data->gems, value, place, item, kCurrencyGems);
}
bool Profile::SpendCoins(int32_t value, const std::string& place, const std::string& item) {
  return Spend(S().data->coins, value, place, item, kCurrencyCoins);
}
bool Profile::SpendKeys(int32_t value, const std::string& place, const std::string& item) {
  return Spend(S().data->keys, value, place, item, kCurrencyKeys);
}

void Profile::SetString(const std::string& key, const std::string& value) {
  if (auto* kv = FindValue(key))
    kv->v = value;
  else
    S().data->values.push_back({key, value});
  MarkChanged();
}

std::string Profile::GetString(const std::string& key, const std::string& defaultValue) {
  auto* kv = FindValue(key);
  return kv ? kv->v : defaultValue;
}

void Profile::SetInt(const std::string& key, int32_t value) {
  SetString(key, std::to_string(value));
}

// Text that isn't a whole int32_t counts as missing: "1.5" written by SetFloat gives the default
// here.
int32_t Profile::GetInt(const std::string& key, int32_t defaultValue) {
  auto* kv = FindValue(key);
  int32_t value = defaultValue;
  if (kv && ParseNumber(kv->v, value)) return value;
  return defaultValue;
}

void Profile::SetFloat(const std::string& key, float value) {
  // Shortest text that reads back as the same float.
  SetString(key, fmt::format("{}", value));
}

float Profile::GetFloat(const std::string& key, float defaultValue) {
  auto* kv = FindValue(key);
  float value = defaultValue;
  if (kv && ParseNumber(kv->v, value)) return value;
  return defaultValue;
}

bool Profile::Items::Exist(const std::string& sku) {
  const auto& items = S().data->items;
  return std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.sku == sku; });
}

bool Profile::Items::Add(const std::string& sku) {
  if (Exist(sku)) return false;
  S().data->items.push_back({sku, Lumora::Online::Timer::CurrentSeconds()});
  MarkChanged();
  return true;
}

Profile::Database& Profile::Data() {
  return *S().data;
}
const Profile::DataType& Profile::GetDataType() {
  return S().dataType;
}

// The old record is destroyed unsaved, and references from Data() die with it. ProfileSteps::Parse
// builds records from the same type, so set it before loading.
void Profile::SetDataTypeImpl(DataType type) {
  S().dataType = std::move(type);
  S().data = S().dataType.make();
  Engine::Log::Info("[Profile] Set data type to " + S().dataType.name);
}

void Profile::SetSerializer(std::shared_ptr<ISerializer> externalSerializer) {
  Engine::Log::Info("[Profile] Initialized with serializer: " +
                    (externalSerializer ? externalSerializer->ToString() : std::string("none")));
  S().serializer = std::move(externalSerializer);
}

Profile::ISerializer* Profile::Serializer() {
  return S().serializer.get();
}

std::string Profile::ToJson(int indent) {
  nlohmann::json j;
  S().data->WriteJson(j);
  return Engine::Json::Dump(j, indent);
}

void Profile::Save() {
  Engine::Log::Info("[Profile] Saving player profile...");
  auto& data = *S().data;
  // Raised before the text is made, so the stored copy carries it: a record at 7 is written as 8
  // and beats a copy with equal sessions and 7 saves.
  data.saveCount = data.saveCount.Value() + 1;
  data.saveTime = Lumora::Online::Timer::CurrentSeconds();
  S().changed = false;
  const std::string text = ToJson();
  // Encryption works in place, so it gets its own copy and text stays readable for the serializer.
  std::vector<uint8_t> bytes(text.begin(), text.end());
  Lumora::Core::EncryptInPlace(bytes);
  ReportWriteOutcome();
  ProfileWriter::Get().Submit(
      Lumora::StorageEx::FullPath(Lumora::StorageEx::FileNameOf(ProfileSteps::kStorageKey)),
      std::move(bytes));
  // The local shared_ptr keeps the service alive during the call even if State lets go of it. The
  // local write is already queued, so a throw here doesn't stop it.
  if (auto serializer = S().serializer) {
    try {
      serializer->Save(text, [](bool ok) {
        Engine::Log::Info(std::string("[Profile] Saved player profile in serializer:") +
                          (ok ? "True" : "False"));
      });
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("[Profile] Cloud save failed: ") + e.what());
    }
  }
  Engine::Log::Info("[Profile] Saved player profile");
}

void Profile::Flush() {
  ProfileWriter::Get().Flush();
  ReportWriteOutcome();
}

void Profile::ReportWriteOutcome() {
  const ProfileWriter::Outcome outcome = ProfileWriter::Get().LastOutcome();
  // The written count shows whether anything new happened, which keeps polling once a frame cheap.
  // Outcomes fail, fail, success, polled one by one, log an error, nothing, then the recovery.
  if (outcome.written == S().outcomesSeen) return;
  S().outcomesSeen = outcome.written;
  // A disk that stays full or read-only fails every save: said once, and once when it works
  // again. The last copy that landed stays on disk meanwhile.
  if (!outcome.error.empty() && !S().writeFailing) {
    S().writeFailing = true;
    Engine::Log::Error("[Profile] Can't save the player profile: " + outcome.error +
                       ". The last saved copy is kept; the next save tries again.");
  } else if (outcome.error.empty() && S().writeFailing) {
    S().writeFailing = false;
    Engine::Log::Info("[Profile] Saving the player profile works again");
  }
}

// Start-up changes such as the counted session set changed but not progressed, because tracking
// begins in ProfileSteps::Complete. A late, newer cloud copy can therefore still take over.
void Profile::MarkChanged() {
  S().changed = true;
  if (S().trackProgress) S().progressed = true;
}

bool Profile::Changed() {
  return S().changed;
}

// The outcome is polled even without a save, since a background write may finish frames after it
// was queued.
void Profile::SaveIfChanged() {
  if (S().changed) Save();
  ReportWriteOutcome();
}

// Flush runs even when nothing changed: a save from an earlier frame may still be on its way to
// disk.
void Profile::SaveNow() {
  if (S().changed) Save();
  Flush();
}

bool Profile::ProgressedThisSession() {
  return S().progressed;
}

bool Profile::OldSaveUnreadable() {
  return S().oldSaveUnreadable;
}

bool Profile::TakeOldSaveUnreadableNotice() {
  if (!S().oldSaveUnreadable || S().oldSaveNoticeTaken) return false;
  S().oldSaveNoticeTaken = true;
  return true;
}

Engine::Task<bool> Profile::Load() {
  return ProfileSteps::Load();
}

void Profile::Reset() {
  Engine::Application::Quit();
  Engine::KeyValueStore::Main().DeleteAll();
  ProfileWriter::Get().Flush();  // no write of the old record may land after the wipe
  Lumora::StorageEx::ClearData();
  // Replaced before Save, which would otherwise write the old progress back. Save also hands this
  // fresh record to the serializer, if one is set.
  S().data = S().dataType.make();
  Save();
  Flush();
}

void Profile::Display() {
  Engine::Log::Info(ToJson(2));
}

ZEL_CONSOLE_COMMAND(Profile::Display, "profile", "display", " : Display all profile data");
ZEL_CONSOLE_COMMAND(Profile::Reset, "profile", "reset", " : Wipe all data and quit");
ZEL_CONSOLE_COMMAND(Profile::SetLevel, "profile", "level", "", {"level"});
// EarnGems is overloaded and needs a place and an item, so a lambda picks the overload and
// supplies them; the unary plus makes it a plain function pointer. Analytics gets "console_gems".
ZEL_CONSOLE_COMMAND(+[](int32_t amount) { Profile::EarnGems(amount, "console", "gems"); },
                    "profile", "gems", "", {"amount"});
ZEL_CONSOLE_COMMAND(+[](int32_t amount) { Profile::EarnKeys(amount, "console", "keys"); },
                    "profile", "keys", "", {"amount"});

Engine::Event<>& Profile::OnFirstSession() {
  return S().onFirstSession;
}

void Profile::OnInitialize() {
  ProfileSteps::Register();
}

Engine::Event<>& Profile::OnOldSaveUnreadable() {
  return S().onOldSaveUnreadable;
}

void Profile::Uninstall() {
  ProfileWriter::Get().Flush();
  // The writer's count goes on while a new State starts at 0; without carrying it over, an outcome
  // already reported would look new.
  const uint64_t seen = ProfileWriter::Get().LastOutcome().written;
  // The record type falls back to the default too, so a game with its own record has to call
  // SetDataType again.
  S() = State{};
  S().outcomesSeen = seen;
}

namespace detail {
// Used by the load steps, which live beside the facade.
std::unique_ptr<Profile::Database>& ProfileData() {
  // A reference to the owner itself, so the load steps can swap in a parsed record.
  return S().data;
}
// Returned by value: the caller's copy keeps the service alive across the waits of a load step.
std::shared_ptr<Profile::ISerializer> ProfileSerializer() {
  return S().serializer;
}
void ProfileTrackProgress(bool on) {
  S().trackProgress = on;
}
void ProfileSetOldSaveUnreadable() {
  S().oldSaveUnreadable = true;
}
}  // namespace detail

namespace {
// No profile loaded and no cloud installed.
void ResetProfile() {
  Profile::Uninstall();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Services,
                                  Engine::ProcessReset::Depth::Process, "profile", ResetProfile);
}  // namespace

}  // namespace Infrastructure
