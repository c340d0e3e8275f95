#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "frame/ui/paths/Section.h"

namespace Lumora {

// A path through the SplinePoint markers below its object (in hierarchy order), sampled into
// sections so that anything can be placed at a distance along it. Built before its first frame
// and again by Create() after the markers move.
class Spline : public Engine::Component {
 public:
  bool automatic = true;    // "auto" in prefabs: samples and handles from each pair's layout
  int parts = 10;           // samples per section when not automatic
  float power = 0.5f;       // handle length per unit of marker distance when not automatic
  float StartDistance = 0;  // where the spline starts along a longer route
  std::vector<Section> sections;
  void VisitFields(Engine::FieldVisitor& v) override;

  Spline() { sections.reserve(32); }

  float Length() const { return length_; }

  // Rebuilds the sections from the active markers; with fewer than two there are none.
  void Create();

  // The section whose range holds the distance; outside them all the nearest end one; none
  // without sections.
  const Section* GetSection(float distance) const;
  // The point at a distance from the spline's start, in its local space (building the spline
  // first when it has no sections); all zero when there is no path.
  Section::Point GetLocalPoint(float distance);
  // The point at a distance along the longer route (StartDistance is subtracted), in world space.
  Section::Point GetPoint(float distance);

  // How a marker pair at distance d, facing each other by a (1 head-on, 0 the same way), is
  // sampled when automatic: the sample count and the handle power.
  static int AutoParts(float d, float a);
  static float AutoPower(float a) { return a * 0.5f + 0.25f; }

  void OnStart() override;

 private:
  float length_ = 0;
};

}  // namespace Lumora
