#pragma once
#include <string>
#include <vector>

#include "frame/Base.h"
#include "game/race/pieces/IColliderEventClick.h"

namespace Zel {

// A hint beside a land item, shown until the player first clicks the item, then never again
// (remembered in the device's key-value store under the object's name).
class LandItemHint : public Lumora::Base, public IColliderEventClick {
 public:
  static constexpr const char* kKeySuffix = ".Hints.Visible";

  std::vector<Engine::Ref<Engine::SceneObject>> hidesOfterClick;
  ZEL_FIELDS(Lumora::Base, hidesOfterClick)

  std::string Key() const;

  void OnColliderMouseUpAsButton(int senderId) override;
  void OnStart() override;
};

}  // namespace Zel
