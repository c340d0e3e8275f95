/*
 * Keeps one MD5 fingerprint per download name in the device's key-value store, so a later run can
 * tell whether a text changed without storing the text itself.
 */
#include "services/loader/LoaderFingerprints.h"

#include "engine/device/KeyValueStore.h"
#include "frame/Core.h"
#include "services/loader/Loader.h"

namespace Infrastructure {

std::string LoaderFingerprints::Compute(std::string_view text) {
  return Lumora::Core::ComputeMD5(text, "");
}

std::string LoaderFingerprints::Read(const std::string& name) {
  return Engine::KeyValueStore::Main().GetString(Loader::kFingerprintKeyPrefix + name, "");
}

void LoaderFingerprints::Write(const std::string& name, const std::string& fingerprint) {
  Engine::KeyValueStore::Main().SetString(Loader::kFingerprintKeyPrefix + name, fingerprint);
}

}  // namespace Infrastructure
