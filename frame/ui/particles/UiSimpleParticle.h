#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AssetField.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "frame/ui/AnimationCurve.h"
#include "frame/ui/Gradient.h"

namespace Lumora {

// A particle layer drawn inside the UI: one mesh of textured quads, each flying from a start point
// to an end point in the layer's local space over its life, shaped by the designer's curves.
// Quads are plain records: adding one never creates a scene object. Life runs on unscaled time
// (icons keep flying while the game is paused); gravity and wind use the scaled frame time.
class UiSimpleParticle : public Engine::UI::Graphic {
 public:
  struct Quad {
    float lifetime = 1;
    float age = 0;    // 0..1
    float noise = 0;  // -1..1
    float size = 1;
    glm::vec4 color{1};
    glm::vec3 start{0};
    glm::vec3 end{0};
    glm::vec3 right{0};
    glm::vec3 position{0};
  };

  std::shared_ptr<Engine::Sprite> sprite;  // none: plain white
  // Half extents of a quad at size 1; a zero component means half the rectangle's side.
  glm::vec2 spriteSize{0};
  glm::vec2 startLife{1, 1};
  glm::vec2 startSize{1, 1};
  Gradient colorOverLife;
  AnimationCurve sizeOverLife = DefaultSizeCurve();
  AnimationCurve rotateOverLife = AnimationCurve::Linear(0, 0, 1, 0);
  AnimationCurve velocityOverLife = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve windOverLife = AnimationCurve::Linear(0, 0, 1, 0);
  AnimationCurve gravityOverLife = AnimationCurve::Linear(0, 0, 1, 0);
  AnimationCurve noiseOverLife = AnimationCurve::Linear(0, 0, 1, 0);
  ZEL_FIELDS(Engine::UI::Graphic, sprite, spriteSize, startLife, startSize, colorOverLife,
             sizeOverLife, rotateOverLife, velocityOverLife, windOverLife, gravityOverLife,
             noiseOverLife)

  // Live quads, oldest first.
  std::vector<Quad> quads;
  // One quad ended; the last live quad ended.
  Engine::Event<> OnQuadStop;
  Engine::Event<> OnParticleStop;

  UiSimpleParticle() { raycastTarget = false; }

  // A white quad flying from startPoint to the layer's origin.
  void Add(const glm::vec3& startPoint);
  // A quad flying from startPoint to endPoint, tinted quadColor, its size factor times quadSize.
  void Add(const glm::vec3& startPoint, const glm::vec3& endPoint, const glm::vec4& quadColor,
           float quadSize = 1);
  // Removes every quad at once, without events.
  void Clear();

  // Advances every quad by one frame (called from OnFrame).
  void Step();

  std::shared_ptr<const Engine::UiTexture> MainTexture() const override;
  void OnPopulateMesh(Engine::UiMesh& mesh, const Engine::UiRect& rect) override;
  void OnFrame() override;

  // 0 at 0, 1 at half life, 0 at 1.
  static AnimationCurve DefaultSizeCurve();

 private:
  void AddQuad(const glm::vec3& start, const glm::vec3& end, const glm::vec3& right,
               const glm::vec4& color, float sizeFactor);
};

}  // namespace Lumora
