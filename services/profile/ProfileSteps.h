#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "services/profile/Profile.h"

namespace Infrastructure {

// The profile's start-up: cloud sign-in, load (local, then cloud) with the session count, and
// the first-session callbacks; also the reading of stored profile text.
class ProfileSteps {
 public:
  static constexpr const char* kStorageKey = "Profile.Data";
  static constexpr int kSignInOrder = 20;
  static constexpr int kLoadOrder = 50;
  static constexpr int kCompleteOrder = 100;
  static constexpr double kSignInWaitSeconds = 60;
  static constexpr double kCloudWaitSeconds = 5;
  static constexpr double kCloudWaitSecondSession = 10;

  static void Register();
  static Engine::Task<bool> SignIn();
  // Fails (false, logged) when the local copy is damaged: the session is then not counted and
  // nothing is saved in this run, so the stored copy is not overwritten.
  static Engine::Task<bool> LoadStep();
  static Engine::Task<bool> Complete();
  // Local copy, then the cloud copy when a serializer is installed.
  static Engine::Task<bool> Load();

  // A record of the current data type read from profile JSON text; none for an empty text or
  // text that is not a valid record (error set).
  static std::unique_ptr<Profile::Database> Parse(const std::string& text, std::string* error);
  // The stored local copy: none when nothing is stored; error set when it is damaged.
  static std::unique_ptr<Profile::Database> ReadLocal(std::string* error);
};

}  // namespace Infrastructure
