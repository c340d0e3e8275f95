#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Reward packs: each amount is x = chance in percent, y = least, z = greatest (inclusive).
struct RewardData {
  struct Pack {
    glm::ivec3 gems{0, 0, 0};
    glm::ivec3 keys{0, 0, 0};
    ZEL_RECORD(Pack, gems, keys)
  };
  std::vector<Pack> packs;
  ZEL_RECORD(RewardData, packs)
};

}  // namespace Zel::Model
