#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"

namespace Engine {

class MeshFilter;
class MeshRenderer;

// A polyline drawn as a flat ribbon of constant width through the points, facing the main
// camera (View) or lying in the object's xy plane (TransformZ). It draws through a MeshFilter
// and a MeshRenderer on its object (added when missing): the ribbon is rebuilt late in the frame
// whenever the points, the object or the camera moved. Points are in the object's space unless
// useWorldSpace.
class LineRenderer : public Component {
 public:
  enum class Alignment { View = 0, TransformZ = 1 };

  std::vector<glm::vec3> positions;
  bool useWorldSpace = false;
  float width = 0.1f;
  glm::vec4 color{1};  // vertex colour, times the material's
  Alignment alignment = Alignment::View;
  std::shared_ptr<Material> material;  // none: plain unlit, seen from both sides
  ZEL_FIELDS(Component, positions, useWorldSpace, width, color, alignment, material)

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; dropped ones go.
  void SetPositionCount(int count);
  // Out of range: the origin, and writes are ignored.
  glm::vec3 GetPosition(int index) const;
  void SetPosition(int index, const glm::vec3& position);
  void SetPositions(std::vector<glm::vec3> points);

  // The ribbon in the object's local space: two vertices per point (left, right).
  const std::shared_ptr<Mesh>& RibbonMesh() const { return mesh_; }
  // Rebuilds the ribbon now (the frame does it when something moved).
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

 private:
  // What the ribbon was built from: a change to any of it rebuilds.
  struct Built {
    std::vector<glm::vec3> positions;
    bool useWorldSpace = false;
    float width = 0;
    glm::vec4 color{0};
    Alignment alignment = Alignment::View;
    uint64_t transformVersion = 0;
    uint64_t camera = 0;
    uint64_t cameraVersion = 0;
    bool operator==(const Built&) const = default;
  };
  Built Snapshot() const;

  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  Ref<MeshRenderer> renderer_;
  bool dirty_ = true;
  Built built_;
};

}  // namespace Engine
