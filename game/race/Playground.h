#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/race/Player.h"

namespace Zel {

// Builds one race: loads the race scene, recolours the shared race materials for the theme,
// lays the start section, the level's sections and an end section, creates the player's runner
// and three computer runners, and ranks them by distance while the race runs.
class Playground : public Engine::Component {
 public:
  static inline Engine::Ref<Player> player;
  static inline std::vector<Engine::Ref<Player>> players;
  static inline Engine::Ref<Playground> instance;
  // Whether the track laid last ends with the jackpot section.
  static inline bool jackPot = false;

  static Playground* Instance();
  // Opens the scene-loading popup for "Race"; then is called once the race stands ready.
  static void Load(std::function<void()> then = {});
  // Told as a race is laid out, before anything is drawn from the random source, and once it
  // stands ready: a race recording starts from here.
  static inline std::function<void()> onBuilding;
  static inline std::function<void()> onBuilt;
  static void SceneLoaded();
  static void Clear();
  // Throws std::runtime_error at the first shared material the theme does not cover.
  static void SetupMaterials();
  static void CreateRoadsAndSetup();
  static void ResetPlayer();
  static void Go();
  // The bots' linear drag at a level (the difficulty's curve, else the gameplay value).
  static float BotDrag(int level);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  Engine::Routine Ranking();
};

}  // namespace Zel
