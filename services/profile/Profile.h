#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "services/ad/Ad.h"

namespace Infrastructure {

// The player's persistent record behind one static facade: progress counters, the three
// currencies, owned items and a free key-value store. Every earn and spend goes through here and
// is reported to analytics. Main thread only.
class Profile {
 public:
  // The record itself (services/profile/ProfileDatabase.h); games derive their own from it.
  class Database;

  // The cloud save service. Its callbacks arrive on the main loop.
  class ISerializer {
   public:
    virtual ~ISerializer() = default;
    // Calls callback with true on success, false otherwise.
    virtual void SignIn(std::function<void(bool)> callback) = 0;
    // Calls onCompleted once with the stored text, or with an empty text when there is none.
    virtual void Load(std::function<void(const std::string&)> onCompleted) = 0;
    virtual void Save(const std::string& data, std::function<void(bool)> callback) = 0;
    // Text form for the log.
    virtual std::string ToString() const { return "Profile.ISerializer"; }
  };

  // The concrete record type to create and to parse stored text into.
  struct DataType {
    std::string name;
    std::function<std::unique_ptr<Database>()> make;
  };

  // Progress counters.
  static int32_t Sessions();
  static void SetSessions(int32_t value);
  static int32_t Level();
  static void SetLevel(int32_t value);
  static int32_t Score();
  static void SetScore(int32_t value);
  static int32_t HighScore();
  static void SetHighScore(int32_t value);
  static int32_t CampainLevel();
  static void SetCampainLevel(int32_t value);
  static int32_t CampainScore();
  static void SetCampainScore(int32_t value);
  static int32_t CampainHighScore();
  static void SetCampainHighScore(int32_t value);
  static int32_t ChallengeLevel();
  static void SetChallengeLevel(int32_t value);
  static int32_t ChallengeScore();
  static void SetChallengeScore(int32_t value);
  static int32_t ChallengeHighScore();
  static void SetChallengeHighScore(int32_t value);
  static bool Instagram();
  static void SetInstagram(bool value);
  // True only when sessions is exactly 1.
  static bool IsFirstSession();

  // Balances: change them only through the earn and spend calls below.
  static int32_t Gems();
  static int32_t Coins();
  static int32_t Keys();
  // Earn with an ad place: adds the place's reward when it is above 0.
  static void EarnGems(const Ad::Place& adplace);
  static void EarnCoins(const Ad::Place& adplace);
  static void EarnKeys(const Ad::Place& adplace);
  // Earn an amount: ignored unless value is above 0; reported as place + "_" + item.
  static void EarnGems(int32_t value, const std::string& place, const std::string& item);
  static void EarnCoins(int32_t value, const std::string& place, const std::string& item);
  static void EarnKeys(int32_t value, const std::string& place, const std::string& item);
  // Spend: false and nothing changed when the balance is smaller than value.
  static bool SpendGems(int32_t value, const std::string& place, const std::string& item);
  static bool SpendCoins(int32_t value, const std::string& place, const std::string& item);
  static bool SpendKeys(int32_t value, const std::string& place, const std::string& item);

  // Free key-value store; keys compare exactly, the first entry with a key is used.
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);

  struct Items {
    static bool Exist(const std::string& sku);
    // False when owned already; otherwise adds it stamped with the online timer's seconds.
    static bool Add(const std::string& sku);
  };

  // The live record, never absent.
  static Database& Data();
  static const DataType& GetDataType();
  // Replaces the record type and the record (all defaults).
  template <class T>
  static void SetDataType();
  // The record viewed as T, or none when it is not a T.
  template <class T>
  static T* GetData();

  // The cloud save service; a later call replaces it.
  static void SetSerializer(std::shared_ptr<ISerializer> externalSerializer);
  static ISerializer* Serializer();

  // Writes the local copy ("Profile.Data") and hands the same text to the serializer. The local
  // write runs off the main thread (the newest state wins); Flush waits for it.
  static void Save();
  static void Flush();
  // Every change that matters marks the record: the keeper saves it at the end of that frame.
  static void MarkChanged();
  static bool Changed();
  // Saves when something changed since the last save (the keeper, once a frame).
  static void SaveIfChanged();
  // SaveIfChanged, then waits until the local copy is on disk (before reporting progress out).
  static void SaveNow();
  // True once the player changed the record after start-up in this session (a race, a purchase,
  // a reward): a late cloud copy then no longer replaces it.
  static bool ProgressedThisSession();
  // True when this start found a stored copy it could not read (moved aside, a new one started).
  static bool OldSaveUnreadable();
  // True once after such a start: whoever tells the player takes the notice.
  static bool TakeOldSaveUnreadableNotice();
  // Player-facing text for that case.
  static constexpr const char* kOldSaveUnreadableText = "Your old save could not be read.";
  // Reads the local copy, then waits for the cloud copy (which wins when it has seen at least
  // as many sessions).
  static Engine::Task<bool> Load();

  // Quits, wipes the key-value store and the data folders, and saves a fresh record.
  static void Reset();
  // Logs the record as indented JSON.
  static void Display();
  static std::string ToJson(int indent = -1);

  static Engine::Event<>& OnFirstSession();
  // Called once when the load step found an unreadable stored copy (the game tells the player).
  static Engine::Event<>& OnOldSaveUnreadable();

  // Registers the sign-in (20), load (50) and completion (100) steps with the loader.
  static void OnInitialize();

  // Back to a fresh default record, no serializer, no subscribers (tests and shutdown).
  static void Uninstall();

 private:
  static void SetDataTypeImpl(DataType type);
  // Logs a change of the background writer's outcome (a failing disk once, its recovery once).
  static void ReportWriteOutcome();
};

}  // namespace Infrastructure
