#pragma once

namespace Engine {

// How Rigidbody::AddForce reads its vector.
//   Force          newtons, spread over the next step (mass matters)
//   Acceleration   metres per second squared over the next step (mass ignored)
//   Impulse        newton-seconds, changes the velocity at once (mass matters)
//   VelocityChange metres per second, changes the velocity at once (mass ignored)
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Whether a query (ray cast) sees trigger colliders.
enum class QueryTriggers { Ignore = 0, Collide = 1 };

// Rigidbody::constraints bits: axes on which the body may not move or turn.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1 << 0;
  static constexpr int FreezePositionY = 1 << 1;
  static constexpr int FreezePositionZ = 1 << 2;
  static constexpr int FreezeRotationX = 1 << 3;
  static constexpr int FreezeRotationY = 1 << 4;
  static constexpr int FreezeRotationZ = 1 << 5;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

}  // namespace Engine
