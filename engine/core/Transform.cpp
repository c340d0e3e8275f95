/*
 * Stores local position, rotation and scale, and derives world values from them on demand. A
 * setter ends in MarkDirty, which gives the transform a new version number and flags the cached
 * matrix, inverse, rotation and version of its subtree; the const getters refill them by asking
 * the parent first. Setters of world values convert into the parent's space and store local
 * values. SetParent relinks the tree, then lets the owning scene object update its roots and
 * active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
std::atomic<uint64_t> versionCounter{1};
std::atomic<uint64_t> hierarchyCounter{1};
std::atomic<uint64_t> watchedCounter{1};
}  // namespace

uint64_t Transform::HierarchyVersion() {
  return hierarchyCounter.load(std::memory_order_relaxed);
}

uint64_t Transform::WatchedMoves() {
  return watchedCounter.load(std::memory_order_relaxed);
}

void Transform::WatchMoves() {
  // Up to the root every time: after a change of parent the new ancestors may not be watched.
  for (Transform* t = this; t; t = t->parent_) t->watched_ = true;
}

void Transform::MarkDirty() {
  // One counter serves all transforms, so a newer move has the larger number and shows through the
  // max in RefreshVersion. With separate counts, a child at 7 would hide its parent going from 3
  // to 4.
  version_ = versionCounter++;
  if (watched_) watchedCounter.fetch_add(1, std::memory_order_relaxed);
  MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
  inverseDirty_ = true;
  // The matrix, the rotation and the version are filled parent first, so below a transform dirty
  // in all three everything is dirty already: a moving object no longer walks its whole subtree
  // each time.
  if (dirty_ && rotationDirty_ && versionDirty_) return;
  dirty_ = rotationDirty_ = versionDirty_ = true;
  for (Transform* c : children_) c->MarkSubtreeDirty();
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
  if (dirty_ || inverseDirty_) {
    inverse_ = glm::inverse(LocalToWorldMatrix());
    inverseDirty_ = false;
  }
  return inverse_;
}

uint64_t Transform::RefreshVersion() const {
  // Moves are counted where they happen; a transform's count includes its ancestors', kept
  // until one of them moves (physics asks for every collider's count each step).
  seenVersion_ = parent_ ? std::max(version_, parent_->Version()) : version_;
  versionDirty_ = false;
  return seenVersion_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Kept at unit length, since the matrix built from a longer or shorter quaternion would also
  // scale.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::quat Transform::Euler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // Inverse of Y * X * Z. Rotation matrix element m[col][row].
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis and
  // can't be told apart. All of that turn goes into y: (90, 30, 10) comes back as about (90, 20,
  // 0).
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Brings angles into 0 to 360, so -90 becomes 270. A tiny negative angle can round to exactly
    // 360 in the sum, which the next line turns into 0.
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::vec3 Transform::LocalEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(Euler(d));
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    // translate * rotate * scale and parent * local written out: the same sums in the same
    // order as the full 4x4 products, without the terms that multiply the known zeros (only the
    // sign of an exact zero may differ). Every moved object's subtree runs this each frame.
    glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::vec3& p = localPosition_;
    const glm::vec3& s = localScale_;
    if (!parent_) {
      world_ = glm::mat4(glm::vec4(r[0] * s.x, 0), glm::vec4(r[1] * s.y, 0),
                         glm::vec4(r[2] * s.z, 0), glm::vec4(p, 1));
    } else {
      // This refreshes dirty ancestors first, so once this matrix is clean those above are clean
      // too. MarkSubtreeDirty relies on that when it stops early.
      const glm::mat4& m = parent_->LocalToWorldMatrix();
      for (int c = 0; c < 3; ++c) {
        glm::vec3 axis = r[c] * s[c];
        world_[c] = (m[0] * axis.x + m[1] * axis.y) + m[2] * axis.z;
      }
      world_[3] = ((m[0] * p.x + m[1] * p.y) + m[2] * p.z) + m[3];
    }
    dirty_ = false;
  }
  return world_;
}

glm::quat Transform::Rotation() const {
  if (!parent_) {
    // A root has nothing to cache, but the flag must still be cleared. Left set, it could let the
    // next move stop at the root in MarkSubtreeDirty while a child that had read its rotation kept
    // the old one.
    rotationDirty_ = false;
    return localRotation_;
  }
  if (rotationDirty_) {
    rotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    rotationDirty_ = false;
  }
  return rotation_;
}

glm::vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  // Scales multiply axis by axis and ignore the rotations between them, so under a rotated chain
  // with uneven scales this only approximates the matrix.
  return parent_->LossyScale() * localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  // Both values are written before the one MarkDirty, so the subtree is walked once and the
  // version changes once.
  MarkDirty();
}

glm::vec3 Transform::EulerAngles() const {
  return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(Euler(d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  // A w of 0 drops the translation but keeps the scale, unlike TransformDirection, which only
  // rotates.
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  if (worldSpace)
    SetPosition(Position() + delta);
  else
    SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat r = Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(r * Rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  // A target at the object's own position gives no direction, so the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 u = up;
  // Looking along up would make the cross product below vanish. With the default up and a target
  // straight above, z takes over: right becomes -x and the new up +z.
  if (std::fabs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
  // Builds a rotation whose +z is dir and whose +y leans to up.
  glm::vec3 right = glm::normalize(glm::cross(u, dir));
  glm::vec3 newUp = glm::cross(dir, right);
  glm::mat3 m(right, newUp, dir);
  SetRotation(glm::quat_cast(m));
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::DetachFromParent() {
  if (parent_) {
    ++hierarchyCounter;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuse cycles: a transform cannot go under itself or its own descendant.
  if (parent && (parent == this || parent->IsChildOf(this))) return;
  // World values are read while the old parent is still linked, since they depend on it.
  glm::vec3 wp = Position();
  glm::quat wr = Rotation();
  glm::vec3 ws = LossyScale();
  bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = parent;
  // A move from one parent to another bumps the counter here and in DetachFromParent, so its value
  // tells that the tree changed, not how many times.
  ++hierarchyCounter;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * wr);
      glm::vec3 ps = parent_->LossyScale();
      // A world scale of 6 under a parent scaled by 2 becomes a local 3. Where the parent's scale
      // is almost zero the world value is stored undivided.
      for (int i = 0; i < 3; ++i) localScale_[i] = std::fabs(ps[i]) > 1e-9f ? ws[i] / ps[i] : ws[i];
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  MarkDirty();
  // Comes last because the owner may activate or deactivate components, whose callbacks then find
  // the new parent and pose in place.
  owner_->OnParentChanged(wasRoot);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  // Roots have no sibling list here; the world's root list holds their order.
  if (!parent_) return owner_->RootIndex();
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->SetRootIndex(index);
    return;
  }
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts the siblings left after removal, and one out of range goes to the nearest
  // end.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // Far above a real child count, so the clamp turns it into the last place.
  SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  // Each round takes one name and looks among direct children only; "Body/Leg_L" takes two rounds.
  // An empty path returns this transform, and inactive objects match too.
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->Name() == part) {
        // The first child with the name is final: if a later sibling of the same name holds the
        // rest of the path, the result is still null.
        next = c;
        break;
      }
    }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

}  // namespace Engine
