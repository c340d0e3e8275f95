#pragma once
// The static objects of the world sorted along the axis they spread over most (a track runs
// along one), so that a short ray tries the few boxes near it instead of every object; moving
// objects are found through the broadphase's trees.
#include <vector>

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace Engine::detail {

class StaticRayIndex {
 public:
  // A static object came, went or moved: everything is rebuilt before the next query.
  void InvalidateStatic() { valid_ = false; }
  // Moving objects came or went in ways not told one by one: the list is gathered again.
  void InvalidateMoving() { movingValid_ = false; }
  // One moving object came into the world or left it (the runners' bodies, rebuilt each time a
  // capsule changes): the list follows without a pass over every object.
  void MovingCame(btCollisionObject* o);
  void MovingWent(const btCollisionObject* o);

  // The objects whose boxes meet the box [lo, hi], in the world's own order (so that ties
  // between equally near hits resolve as a pass over every object would).
  void Candidates(const btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                  std::vector<btCollisionObject*>& out);

 private:
  struct Entry {
    float min;
    float max;
    // The box when indexed: a static box only shrinks after that (when the broadphase moves it
    // to its tree of still objects) until the object moves and the index is rebuilt, so a box
    // clear of it is clear of the live one too.
    btVector3 lo;
    btVector3 hi;
    btCollisionObject* object;
  };
  void Build(const btCollisionWorld& world);
  void GatherMoving(const btCollisionWorld& world);
  // Up to this many moving objects a pass over them beats walking the broadphase trees.
  static constexpr size_t kFewMoving = 24;

  bool valid_ = false;
  bool movingValid_ = false;
  int axis_ = 2;
  float longest_ = 0;                       // the longest indexed box along the axis
  std::vector<Entry> sorted_;               // static objects by the low end of their boxes
  std::vector<btCollisionObject*> long_;    // static boxes too long to index
  std::vector<btCollisionObject*> moving_;  // bodies and objects that ride on them
};

}  // namespace Engine::detail
