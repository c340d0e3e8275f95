#pragma once
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Lumora {

// Helpers on transforms and UI rectangles that the game calls by name.
class TransformEx {
 public:
  enum class Edge { Left, Bottom, Right, Top };

  // Destroys children at once, always taking the child at startIndex: count 0 removes nothing,
  // below 0 every child from startIndex on, else at most count children.
  static void RemoveChildren(Engine::Transform& t, int startIndex = 0, int count = -1);
  // Detaches, deactivates and destroys the object at once.
  static void DestroyNow(Engine::Transform& t);
  static void SetChilderenActive(Engine::Transform& t, bool active);
  // Local scale, rotation and position; for two UI rectangles also anchors, size and the 3D
  // anchored position.
  static void CopyValuesFrom(Engine::Transform& t, Engine::Transform& source);

  static glm::vec3 GetAnchordPosition(Engine::RectTransform& r) { return r.AnchoredPosition3D(); }
  static void SetAnchordPosition(Engine::RectTransform& r, const glm::vec3& p) {
    r.SetAnchoredPosition3D(p);
  }
  static void SetAnchordPositionY(Engine::RectTransform& r, float y);
  static void SetAnchordHeight(Engine::RectTransform& r, float h) {
    r.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, h);
  }
  static void SetAnchordWidth(Engine::RectTransform& r, float w) {
    r.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, w);
  }
  // Inset of one edge: left = offset-min x, bottom = offset-min y, right = -offset-max x,
  // top = -offset-max y.
  static float GetEdge(Engine::RectTransform& r, Edge edge);
  static void SetEdge(Engine::RectTransform& r, Edge edge, float value);

  template <class T>
  static T* GetComponentInParent(Engine::Transform& t, bool inactives) {
    return t.GetSceneObject()->GetComponentInParent<T>(inactives);
  }
  // The T on child index, or else the first T below it.
  template <class T>
  static T* GetChild(Engine::Transform& t, int index) {
    if (index < 0 || index >= static_cast<int>(t.Children().size())) return nullptr;
    Engine::SceneObject* child = t.Children()[static_cast<size_t>(index)]->GetSceneObject();
    if (T* c = child->GetComponent<T>()) return c;
    return child->GetComponentInChildren<T>(true);
  }
};

// Helpers on scene objects.
class SceneObjectEx {
 public:
  // A copy with the same name; under the source's parent with copyParent, taking the source's
  // local values with copyTransform.
  static Engine::SceneObject* Clone(Engine::SceneObject* source, bool copyParent = true,
                                    bool copyTransform = true);
  template <class T>
  static T* Clone(T* source, Engine::Transform* parent, bool worldPositionStays = false,
                  bool copyTransform = true) {
    Engine::SceneObject* copy =
        CloneUnder(source->GetSceneObject(), parent, worldPositionStays, copyTransform);
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  // T on the object, or (includeChildren) the first T among its descendants.
  template <class T>
  static T* GetComponent(Engine::SceneObject* o, bool includeChildren, bool includeInactive) {
    if (T* t = o->GetComponent<T>()) return t;
    if (!includeChildren) return nullptr;
    for (Engine::Transform* child : o->GetTransform().Children())
      if (T* t = child->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

 private:
  static Engine::SceneObject* CloneUnder(Engine::SceneObject* source, Engine::Transform* parent,
                                         bool worldPositionStays, bool copyTransform);
};

}  // namespace Lumora
