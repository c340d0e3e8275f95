#pragma once
#include "engine/core/Component.h"
#include "game/race/stats/PieceKind.h"

namespace Zel {

class RaceObserver;

// Sits beside a track piece or an end-score zone and tells the race observer which runner
// touched it; added after the piece's own component, so it hears each contact after the piece
// has acted on it. On a runner (Target::Runner) it tells what the runner touched.
class PieceProbe : public Engine::Component {
 public:
  enum class Target { Piece, Zone, Runner };

  Target target = Target::Piece;
  PieceKind kind = PieceKind::Spring;
  // The end-score zone's place, nearest the line first.
  int zone = -1;
  // The watched component (the piece, the zone, the runner).
  Engine::Ref<Engine::Component> watched;
  Engine::Ref<RaceObserver> observer;
  // A one-shot piece (an effector) already counted.
  bool counted = false;

  void OnTriggerEnter(Engine::Collider* other) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Zel
