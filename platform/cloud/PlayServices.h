#pragma once
#include <functional>
#include <memory>
#include <string>

#include "services/profile/Profile.h"

namespace Morvel {

// The cloud save service on the SDK's cloud-save object: signs in, loads and saves one save file
// with the profile's JSON text. Without a successful sign-in, loads answer empty and saves false
// at once.
class PlayServices : public Infrastructure::Profile::ISerializer,
                     public std::enable_shared_from_this<PlayServices> {
 public:
  // gameName: the game name of the core settings; the save file is gameName + ".profile.data".
  explicit PlayServices(std::string gameName);

  bool signedIn = false;
  const std::string& Filename() const { return filename_; }

  void SignIn(std::function<void(bool)> callback) override;
  void Load(std::function<void(const std::string&)> onCompleted) override;
  void Save(const std::string& json, std::function<void(bool)> callback) override;
  std::string ToString() const override { return "Morvel.PlayServices"; }

  // Start-up, after the first scene has loaded: one instance installed with
  // Profile.SetSerializer.
  static void InstallSerializer();

 private:
  std::string filename_;
  std::function<void(const std::string&)> onCompleted_;
};

}  // namespace Morvel
