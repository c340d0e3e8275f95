#include "platform/crosspromo/CrossAdsHost.h"

#include <utility>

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

CrossAdsSettings& CrossAdsHost::Settings() {
  return Current().settings ? Current().settings() : Fallback();
}

std::string CrossAdsHost::ListUrl() {
  return Current().listUrl ? Current().listUrl() : std::string();
}

void CrossAdsHost::Save() {
  if (Current().save) Current().save();
}

}  // namespace Zel
