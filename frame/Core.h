#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Lumora {

// The framework's own configuration asset ("Configs/Core"): the save-file scrambling key and
// the device identifiers derived at start, the online identity, and the game's short name.
class Core {
 public:
  struct SecurityOptions {
    // Placeholders only: the real texts are set in the Core asset.
    std::string cryptokey = "Set your own crypto key";
    std::string salt = "Set own salt";
    ZEL_RECORD(SecurityOptions, cryptokey, salt)
  };
  struct OnlineOptions {
    int gameId = 0;
    std::string onlineDomain = "online.lumora.games";
    ZEL_RECORD(OnlineOptions, gameId, onlineDomain)
  };

  SecurityOptions securityOptions;
  OnlineOptions onlineOptions;
  std::string baseDeviceId;
  std::string deviceId;
  std::string hashsalt;
  std::vector<uint8_t> cryptoKey;
  ZEL_RECORD(Core, securityOptions, onlineOptions)

  static std::shared_ptr<Core> instance;
  // Loads the asset on first use and derives the identifiers and the key.
  static Core& Instance();

  static const std::string& DeviceId() { return Instance().deviceId; }
  static const std::string& BaseDeviceId() { return Instance().baseDeviceId; }
  // The hash of the salt, never the salt itself.
  static const std::string& Salt() { return Instance().hashsalt; }
  static const std::vector<uint8_t>& CryptoKey() { return Instance().cryptoKey; }
  static int GameId() { return Instance().onlineOptions.gameId; }
  static const std::string& OnlineDomain() { return Instance().onlineOptions.onlineDomain; }
  // The last non-empty part of the package identifier, else the product name without spaces,
  // in lower case.
  static std::string GameName();
  // Upper-case hexadecimal MD5 of the ASCII bytes of str followed by salt (non-ASCII as '?').
  static std::string ComputeMD5(std::string_view str, std::string_view salt);

  // The save-file scrambling: byte-wise addition of the key, wrapped around.
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> data);
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> data);
  static void EncryptInPlace(std::span<uint8_t> data);
  static void DecryptInPlace(std::span<uint8_t> data);

  // Pure parts of the above, for tools and tests.
  static std::string GameNameFrom(std::string_view packageId, std::string_view productName);
  static std::vector<uint8_t> BuildKey(std::string_view keyText, std::string_view hashedSalt);

  void OnInitialize();
};

}  // namespace Lumora
