#pragma once
#include <functional>
#include <string>

#include "platform/crosspromo/CrossAdsSettings.h"

namespace Zel {

// What the cross-promotion needs from the game, which installs it at start: the settings record
// inside its configuration, the address of the promoted games' list, and how the configuration
// is stored. The platform layer never includes the game, so it asks through here.
class CrossAdsHost {
 public:
  struct Accessor {
    std::function<CrossAdsSettings&()> settings;
    std::function<std::string()> listUrl;
    std::function<void()> save;
  };

  static void Install(Accessor accessor);
  static void Uninstall();
  static bool Installed();

  // Without an installed game: a record of construction defaults, no address, nothing stored.
  static CrossAdsSettings& Settings();
  static std::string ListUrl();
  static void Save();
};

}  // namespace Zel
