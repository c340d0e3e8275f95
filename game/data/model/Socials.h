#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Links of the studio; the addresses are settings carried by the configuration asset.
struct Socials {
  int32_t rateUsLevel = 2;
  std::string privacyPolicyUrl;
  std::string instagram;
  ZEL_RECORD(Socials, rateUsLevel, privacyPolicyUrl, instagram)
};

}  // namespace Zel::Model
