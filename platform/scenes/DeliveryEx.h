#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/core/Routine.h"

namespace Zel {

// The content loader of the factory. No content pack is ever held by this program, so content
// comes from the built-in asset store.
class DeliveryEx {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return Engine::AssetStore::Load<T>(path);
  }
  // Nothing to fetch: waits one frame.
  static Engine::Routine CheckAssets();
};

}  // namespace Zel
