/*
 * Ties each race component type to the string that prefabs use for it. The string is the key, so
 * renaming a C++ class is harmless as long as its string stays, while changing a string breaks
 * prefabs that still use the old one. The call ends by registering the presenter components that
 * the playing screen needs.
 */
#include "game/race/RaceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/presenters/PresenterComponents.h"
#include "game/race/AutoPilot.h"
#include "game/race/Hero.h"
#include "game/race/JointAnchorReseter.h"
#include "game/race/Leg.h"
#include "game/race/LegBone.h"
#include "game/race/LegManager.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/Parachute.h"
#include "game/race/Pickups.h"
#include "game/race/Player.h"
#include "game/race/PlayerBot.h"
#include "game/race/PlayerCamera.h"
#include "game/race/PlayerCombo.h"
#include "game/race/PlayerController.h"
#include "game/race/PlayerHUD.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"
#include "game/race/State_Playing.h"
#include "game/race/UiRaceProgress.h"
#include "game/race/tutorial/RaceTutorial.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

void RegisterRaceComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Road>("Road");
  // Playground::Instance adds this type directly in code, without going through the name.
  ComponentRegistry::Register<Playground>("Playground");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<Hero>("Hero");
  ComponentRegistry::Register<LegManager>("LegManager");
  ComponentRegistry::Register<Leg>("Leg");
  ComponentRegistry::Register<LegBone>("LegBone");
  ComponentRegistry::Register<Parachute>("Parachute");
  // The spelling is part of the key; correcting it here alone would leave prefabs with this name
  // unmatched.
  ComponentRegistry::Register<JointAnchorReseter>("JointAnchorReseter");
  ComponentRegistry::Register<PlayerCombo>("PlayerCombo");
  ComponentRegistry::Register<PlayerHUD>("PlayerHUD");
  // Playground::Go also adds this one in code, to bots that lack it.
  ComponentRegistry::Register<PlayerBot>("PlayerBot");
  ComponentRegistry::Register<PlayerCamera>("PlayerCamera");
  ComponentRegistry::Register<LevelEndEntery>("LevelEndEntery");
  ComponentRegistry::Register<LevelEndScore>("LevelEndScore");
  ComponentRegistry::Register<Gem>("Gem");
  ComponentRegistry::Register<Key>("Key");
  // The base is registered beside PlayerController, so a prefab can name either.
  ComponentRegistry::Register<UiPlayerControllerBase>("UiPlayerControllerBase");
  ComponentRegistry::Register<PlayerController>("PlayerController");
  ComponentRegistry::Register<State_Playing>("State_Playing");
  // Belongs to the platform layer, but Playground::Load needs it to bring in the race scene.
  ComponentRegistry::Register<Popup_SceneLoading>("Popup_SceneLoading");
  ComponentRegistry::Register<AutoPilot>("AutoPilot");
  ComponentRegistry::Register<RaceTutorial>("RaceTutorial");
  ComponentRegistry::Register<UiRaceProgress>("UiRaceProgress");
  // The playing screen's gem counter and its particle layer.
  RegisterPresenterComponents();
}

}  // namespace Zel
