#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/core/Component.h"

namespace Engine {

// The look of open air for the cameras that see this object's layer and clear their colour: a sky
// gradient from the horizon up (drawn behind everything, where nothing else was drawn), ambient
// light from a sky and a ground colour by the way a surface faces (instead of one flat ambient),
// and fog that fades lit surfaces into the fog colour with distance.
//
// `themeMaterial` (optional) carries the same settings as material properties, so a scene whose
// materials are recoloured by a theme gets the theme's air too: colours "skyTop", "skyHorizon",
// "hemisphereSky", "hemisphereGround", "fogColour", floats "fogStart", "fogEnd", "fogMax". A
// property the material lacks keeps the field's value.
class Atmosphere : public Component {
 public:
  glm::vec4 skyTop{0.35f, 0.6f, 0.92f, 1};
  glm::vec4 skyHorizon{0.78f, 0.88f, 0.97f, 1};
  glm::vec4 hemisphereSky{0.62f, 0.68f, 0.8f, 1};
  glm::vec4 hemisphereGround{0.32f, 0.3f, 0.26f, 1};
  glm::vec4 fogColour{0.78f, 0.88f, 0.97f, 1};
  float fogStart = 60;  // metres from the camera where fog begins
  float fogEnd = 320;   // where it reaches fogMax
  float fogMax = 0.85f;
  std::shared_ptr<Material> themeMaterial;
  ZEL_FIELDS(Component, skyTop, skyHorizon, hemisphereSky, hemisphereGround, fogColour, fogStart,
             fogEnd, fogMax, themeMaterial)

  // The settings with the theme material's properties applied.
  struct Settings {
    glm::vec3 skyTop, skyHorizon, hemisphereSky, hemisphereGround, fogColour;
    float fogStart, fogEnd, fogMax;
  };
  Settings Resolve() const;

  // The first enabled one (none: cameras clear to their colour and ambient light is flat).
  static Atmosphere* Current();

  ~Atmosphere() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
