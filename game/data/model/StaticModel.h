/*
 * Groups tuning values into nested records with StaticModel as the root. A struct's ZEL_RECORD
 * names the members that belong to its record, and a nested struct takes part only where its
 * parent lists it. The initialisers give the values a member has when nothing is loaded over it.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Vibration lengths in milliseconds.
struct Vibration {
  // Starts empty, unlike the single lengths below, so code that indexes it by step has to check
  // the size.
  std::vector<int32_t> comboFillingSteps;
  int32_t onCombo = 150;
  int32_t win = 150;
  int32_t jackPot = 150;
  int32_t booster = 150;
  int32_t spring = 150;
  int32_t landItemUnlock = 150;
  int32_t landItemUpgrade = 150;
  ZEL_RECORD(Vibration, comboFillingSteps, onCombo, win, jackPot, booster, spring, landItemUnlock,
             landItemUpgrade)
};

// Body proportions and checks of the runner.
struct Character {
  // Fixed proportions: never read from any asset or download.
  struct Height {
    float withFeet = 2.1f;
    float withoutFeet = 1.1f;
    float noiseAmplitude = 0.71f;
    float noiseFrequency = 0.71f;
  };
  struct GroundChecking {
    float rayLength = 0.3f;
    // Not a unit vector: its length is about 1.04, so a ray of rayLength times this, unnormalised,
    // reaches about 0.31 rather than 0.3.
    glm::vec3 direction{0, -1, 0.3f};
    ZEL_RECORD(GroundChecking, rayLength, direction)
  };
  struct Leg {
    float openingSpeed = 15;
    float closingSpeed = 15;
    float closeModeScale = 0.05f;
    ZEL_RECORD(Leg, openingSpeed, closingSpeed, closeModeScale)
  };
  float finishedJumpMin = 0.3f;
  float finishedJumpMax = 0.4f;
  Height height;
  GroundChecking groundChecking;
  Leg leg;
  // Leaving height out of this list is what keeps its proportions fixed; adding it would open them
  // to the asset.
  ZEL_RECORD(Character, finishedJumpMin, finishedJumpMax, groundChecking, leg)
};

// The race camera's set-ups.
struct CameraStates {
  struct CameraProperties {
    bool followPlayer = false;
    glm::vec4 blendSpeed{0, 0, 0, 0};
    float fov = 0;
    glm::vec4 noise{0, 0, 0, 0};
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};
    ZEL_RECORD(CameraProperties, followPlayer, blendSpeed, fov, noise, position, rotation)
  };
  CameraProperties playing;
  CameraProperties finishing;
  CameraProperties finished;
  float speedFovFactor = 1;
  glm::vec3 speedPositionFactor{0, 0, 0};
  glm::vec3 speedRotationFactor{0, 0, 0};
  ZEL_RECORD(CameraStates, playing, finishing, finished, speedFovFactor, speedPositionFactor,
             speedRotationFactor)
};

// The land camera.
struct MetaCamera {
  float moveSpeed = 0.01f;
  float blendSpeed = 1;
  float zoom = 10;
  glm::vec3 forward{0, -1, -1};
  // The two corners span 40 by 40 units by default; keep each maxRange component at or above its
  // minRange one.
  glm::vec2 maxRange{20, 20};
  glm::vec2 minRange{-20, -20};
  ZEL_RECORD(MetaCamera, moveSpeed, blendSpeed, zoom, forward, maxRange, minRange)
};

// Values only the configuration asset sets.
struct StaticModel {
  Vibration vibration;
  Character character;
  CameraStates cameraStates;
  MetaCamera metaCamera;
  float loadingSpeed = 2;
  float winDelayFirstRank = 1;
  ZEL_RECORD(StaticModel, vibration, character, cameraStates, metaCamera, loadingSpeed,
             winDelayFirstRank)
};

}  // namespace Zel::Model
