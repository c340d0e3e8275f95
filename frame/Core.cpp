/*
 * Holds one Core object, loaded from its asset on first use, and derives the device id, the hashed
 * salt and the scrambling key from it once. The static accessors and the scrambling go through
 * Instance(), so any of them may trigger the load. Encrypt and Decrypt add and subtract the same
 * repeating key. The reset hook drops the object, and the next access builds it anew.
 */
#include "frame/Core.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ProcessReset.h"
#include "engine/util/Md5.h"
#include "frame/PlatformFacts.h"
#include "frame/StaticConfig.h"

namespace Lumora {

std::shared_ptr<Core> Core::instance;

namespace {
std::string ToAscii(std::string_view text) {
  // UTF-8 sequences become one '?' each, like an ASCII encoder does with a character.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if ((c & 0xC0) != 0x80) {
      out.push_back('?');
    }
  }
  return out;
}
}  // namespace

Core& Core::Instance() {
  if (!instance) {
    auto loaded = std::make_shared<Core>();
    StaticConfigBase::ReadAssetInto("Core", *loaded);
    // Set before OnInitialize, so a call to Instance() during initialization finds this object and
    // does not load a second one.
    instance = loaded;
    loaded->OnInitialize();
  }
  return *instance;
}

void Core::OnInitialize() {
  baseDeviceId = PlatformFacts::DeviceUniqueIdentifier();
  deviceId = ComputeMD5(baseDeviceId, securityOptions.salt);
  // The order matters: the key needs hashsalt, and both hashes need the plain salt, which is
  // cleared at the end.
  hashsalt = ComputeMD5(securityOptions.salt, securityOptions.salt);
  cryptoKey = BuildKey(securityOptions.cryptokey, hashsalt);
  // Only the derived values stay in memory.
  securityOptions.cryptokey.clear();
  securityOptions.salt.clear();
}

std::vector<uint8_t> Core::BuildKey(std::string_view keyText, std::string_view hashedSalt) {
  std::string ascii = ToAscii(keyText) + std::string(hashedSalt);
  return std::vector<uint8_t>(ascii.begin(), ascii.end());
}

std::string Core::ComputeMD5(std::string_view str, std::string_view salt) {
  return Engine::Md5::HexUpper(ToAscii(std::string(str) + std::string(salt)));
}

std::string Core::GameNameFrom(std::string_view packageId, std::string_view productName) {
  std::string last;
  size_t start = 0;
  // Empty parts are passed over: "com.studio.game" and "com.studio.game." both give "game". The
  // part keeps its letter case; only the product name is lowered.
  while (start <= packageId.size()) {
    size_t dot = packageId.find('.', start);
    if (dot == std::string_view::npos) dot = packageId.size();
    if (dot > start) last = std::string(packageId.substr(start, dot - start));
    start = dot + 1;
  }
  if (!last.empty()) return last;
  std::string name;
  for (char c : productName)
    if (c != ' ') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return name;
}

std::string Core::GameName() {
  return GameNameFrom(PlatformFacts::PackageIdentifier(), PlatformFacts::ProductName());
}

void Core::EncryptInPlace(std::span<uint8_t> data) {
  const auto& key = CryptoKey();
  const size_t n = key.size();
  if (n == 0) return;
  // The sum wraps at 256: 250 plus a key byte of 10 is stored as 4, and DecryptInPlace gets 250
  // back from 4 - 10. Both must start at key byte 0, so data cannot be decrypted from the middle.
  for (size_t i = 0, k = 0; i < data.size(); ++i, k = (k + 1 == n ? 0 : k + 1))
    data[i] = static_cast<uint8_t>(data[i] + key[k]);
}

void Core::DecryptInPlace(std::span<uint8_t> data) {
  const auto& key = CryptoKey();
  const size_t n = key.size();
  if (n == 0) return;
  for (size_t i = 0, k = 0; i < data.size(); ++i, k = (k + 1 == n ? 0 : k + 1))
    data[i] = static_cast<uint8_t>(data[i] - key[k]);
}

std::vector<uint8_t> Core::Encrypt(std::span<const uint8_t> data) {
  std::vector<uint8_t> out(data.begin(), data.end());
  EncryptInPlace(out);
  return out;
}

std::vector<uint8_t> Core::Decrypt(std::span<const uint8_t> data) {
  std::vector<uint8_t> out(data.begin(), data.end());
  DecryptInPlace(out);
  return out;
}

namespace {
// The device record is read again.
void ResetCore() {
  // References handed out earlier, such as the one from Salt(), end with the object unless another
  // shared_ptr holds it.
  Core::instance.reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Process, "core", ResetCore);
}  // namespace

}  // namespace Lumora
