#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the tree of
// children. Axes: +x right, +y up, +z forward; Euler angles in degrees, applied z, x, then y.
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* GetSceneObject() const { return owner_; }

  // Local values.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World values.
  glm::vec3 Position() const {
    // Asked for all the time (physics, legs, bots): the kept matrix needs no call.
    if (!parent_) return localPosition_;
    return glm::vec3(dirty_ ? LocalToWorldMatrix()[3] : world_[3]);
  }
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& LocalToWorldMatrix() const;
  const glm::mat4& WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  Transform* Root();
  // worldPositionStays: keep the world pose (true) or keep the local values (false).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // A descendant by path of names separated by '/', e.g. "Body/Leg_L".
  Transform* Find(std::string_view path) const;

  // Bumped whenever this transform or an ancestor moves; physics uses it to follow.
  uint64_t Version() const { return versionDirty_ ? RefreshVersion() : seenVersion_; }
  // Bumped whenever any transform changes parent (moves do not count): lets lookups that
  // depend only on the tree's shape keep their results while objects move.
  static uint64_t HierarchyVersion();
  // A watched transform and its ancestors (as they are now) count their moves in
  // WatchedMoves(): while it stands still and the tree keeps its shape, no watched Version()
  // has changed. Physics watches the transforms of its colliders and bodies.
  void WatchMoves();
  static uint64_t WatchedMoves();

  static glm::quat Euler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty();
  void MarkSubtreeDirty();
  uint64_t RefreshVersion() const;
  void DetachFromParent();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable bool dirty_ = true;
  // The inverse and the world rotation, kept until the next move like the matrix.
  mutable glm::mat4 inverse_{1};
  mutable glm::quat rotation_{1, 0, 0, 0};
  mutable bool inverseDirty_ = true;
  mutable bool rotationDirty_ = true;
  uint64_t version_ = 0;
  // The larger of version_ and the ancestors' counts, as of the last move above or here.
  mutable uint64_t seenVersion_ = 0;
  mutable bool versionDirty_ = true;
  bool watched_ = false;
};

}  // namespace Engine
