#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frame/StaticConfig.h"
#include "frame/ui/AnimationCurve.h"

namespace Lumora {

// Shared show/hide presets, picked by id from a UiShowHide element. Asset
// "Configs/UiShowHideConfig".
class UiShowHideConfig : public StaticConfig<UiShowHideConfig> {
 public:
  static constexpr const char* kAssetName = "UiShowHideConfig";

  struct State {
    std::string name;
    float delay = 0;
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 direction{0};
    glm::vec3 scale{1};
    float alpha = 0;
    int id = 0;
    ZEL_RECORD(State, name, delay, curve, direction, scale, alpha, id)
  };
  std::vector<State> configs;
  ZEL_RECORD(UiShowHideConfig, configs)

  // The first preset with this id; defaultState when id <= 0 or none matches.
  static const State* GetStateById(int id, const State* defaultState = nullptr);

  // Every preset without an id (0 or less) gets the next id above the largest, in list order.
  void AssignMissingIds();

  void OnInitialize() override { AssignMissingIds(); }
};

}  // namespace Lumora
