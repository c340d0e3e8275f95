#pragma once
#include <cstdint>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Hero prices per shop page, indexed by how many heroes of that page are owned already.
struct Shop {
  struct ShopPagePrice {
    std::vector<int32_t> prices;
    ZEL_RECORD(ShopPagePrice, prices)
  };
  std::vector<ShopPagePrice> prices;
  ZEL_RECORD(Shop, prices)
};

}  // namespace Zel::Model
