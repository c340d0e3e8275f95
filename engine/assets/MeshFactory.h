#pragma once
#include <memory>

#include <glm/glm.hpp>

namespace Engine {

class Mesh;

enum class Axis { X = 0, Y = 1, Z = 2 };

// Procedural shapes, centred on the origin unless stated otherwise. Flat faces get their own
// vertices (hard edges); curved surfaces share theirs (smooth shading). UVs run 0..1 per face or
// around/along curved surfaces. All shapes are returned with bounds computed.
class MeshFactory {
 public:
  static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // height is the whole length including both caps (at least 2 * radius) along axis.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                       Axis axis = Axis::Y, int segments = 24, int rings = 8);
  // Closed cylinder along axis.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        Axis axis = Axis::Y, int segments = 24);
  // A flat rectangle in the xz plane facing +y, cut into divisionsX by divisionsZ quads.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int divisionsX = 1,
                                     int divisionsZ = 1);
  // A solid ramp: size.x wide, size.y high, size.z long; the slope rises toward +z, from the
  // bottom at z = -size.z/2 to the top at z = +size.z/2; bounds centred on the origin.
  static std::shared_ptr<Mesh> Wedge(const glm::vec3& size = glm::vec3(1));
  // A concave quarter circle surface, width along x (centred): it starts flat on the floor at
  // (y = 0, z = 0) and curves up to vertical at (y = radius, z = radius). Faces the inside.
  static std::shared_ptr<Mesh> QuarterPipe(float radius = 2.0f, float width = 4.0f,
                                           int segments = 12);
  // A concave half-cylinder surface lying along z (length centred): lowest line at y = 0 and
  // x = 0, rims at x = +-radius, y = radius. Faces the inside.
  static std::shared_ptr<Mesh> HalfPipe(float radius = 2.0f, float length = 10.0f,
                                        int segments = 16);
};

}  // namespace Engine
