/*
 * Passes the cross-promotion's requests to functions supplied by the game. Each function is
 * checked separately, so an accessor with some of them unset still works, with the default
 * behaviour for the rest.
 */
#include "platform/crosspromo/CrossAdsHost.h"

#include <utility>

#include "engine/core/ProcessReset.h"

namespace Zel {

namespace {
CrossAdsHost::Accessor& Current() {
  static CrossAdsHost::Accessor accessor;
  return accessor;
}
CrossAdsSettings& Fallback() {
  static CrossAdsSettings settings;
  return settings;
}
}  // namespace

void CrossAdsHost::Install(Accessor accessor) {
  Current() = std::move(accessor);
}

void CrossAdsHost::Uninstall() {
  Current() = {};
  Fallback() = {};
}

bool CrossAdsHost::Installed() {
  return static_cast<bool>(Current().settings);
}

// Callers write through this reference, so it must refer to lasting storage: changes made without
// an installed game stay in the shared fallback record until Uninstall resets it.
CrossAdsSettings& CrossAdsHost::Settings() {
  return Current().settings ? Current().settings() : Fallback();
}

std::string CrossAdsHost::ListUrl() {
  return Current().listUrl ? Current().listUrl() : std::string();
}

void CrossAdsHost::Save() {
  if (Current().save) Current().save();
}

namespace {
// The game installs its accessor again at start.
void ResetCrossAdsHost() {
  CrossAdsHost::Uninstall();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "cross-ads-host",
                                  ResetCrossAdsHost);
}  // namespace

}  // namespace Zel
