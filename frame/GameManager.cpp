/*
 * Opens, stacks and closes screens, using static lists shared by the whole process. A state is
 * loaded by its registered name, checked, spawned, made current, attached to a canvas and then
 * announced through OnOpenState; popups take a similar path but go onto stateStack instead.
 * typeStack stores types and not objects, so stepping back builds a fresh screen from its
 * template. Closing first takes a screen out of the bookkeeping, then destroys its object after
 * the hide delay.
 */
#include "frame/GameManager.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumora {

std::vector<GameManager::StateType> GameManager::typeStack;
std::vector<Engine::Ref<GameState>> GameManager::stateStack;
std::string GameManager::StatesPath = "States/";
Engine::Ref<Engine::Canvas> GameManager::Canvas;
Engine::Ref<GameState> GameManager::CurrentState;
Engine::Event<GameState*> GameManager::OnBackButton;
Engine::Event<GameState*> GameManager::OnOpenState;

namespace {
// Popups whose objects went away (a scene load) leave the stack.
void Prune() {
  auto& s = GameManager::stateStack;
  s.erase(std::remove_if(s.begin(), s.end(), [](const Engine::Ref<GameState>& p) { return !p; }),
          s.end());
}
}  // namespace

GameState* GameManager::CurrentPopup() {
  // Dead references go first, so the front entry, if there is one, is a live popup.
  Prune();
  return stateStack.empty() ? nullptr : stateStack.front().Get();
}

bool GameManager::IsEmpty() {
  return !CurrentState && !CurrentPopup() && typeStack.empty();
}

void GameManager::ReportMissing(const char* prefix, const std::string& name) {
  Engine::Log::Error(prefix + name);
}

std::shared_ptr<Engine::Prefab> GameManager::LoadTemplate(const std::string& name) {
  // TypeName gives an empty name for an unregistered type; stopping here avoids loading the bare
  // folder path. Otherwise Popup_Confirm becomes States/Popup_Confirm.
  if (name.empty()) return nullptr;
  return Engine::AssetStore::Load<Engine::Prefab>(StatesPath + name);
}

GameState* GameManager::Spawn(const Engine::Prefab& prefab, const std::string& name) {
  Engine::SceneObject* o = prefab.Instantiate();
  if (!o) return nullptr;
  o->SetName(name);
  GameState* state = o->GetComponent<GameState>();
  if (!state) {
    Engine::Log::Error("The template " + StatesPath + name + " carries no screen");
    // An instance without a GameState has no owner to close it later, so it is removed at once.
    Engine::World::Get().DestroyNow(o);
  }
  return state;
}

void GameManager::CloseScreen(GameState* screen) {
  if (!screen) return;
  float delay = screen->PreClose();
  // The object outlives this call by the hide time, so code may still meet a closed screen in the
  // scene. An override of PreClose that returns a negative number counts as zero.
  Engine::World::Get().Destroy(screen->GetSceneObject(), std::max(0.0f, delay));
}

bool GameManager::CarriesScreen(const Engine::Prefab& prefab, const std::string& name) {
  // Only the first root is examined, as raw data, so nothing is instantiated. An entry without a
  // type reads as an empty string and does not match.
  if (prefab.roots.empty()) return false;
  const auto components = prefab.roots.front().find("components");
  if (components == prefab.roots.front().end() || !components->is_array()) return false;
  for (const auto& c : *components)
    if (c.is_object() && c.value("type", std::string()) == name) return true;
  return false;
}

GameState* GameManager::OpenStateOf(const StateType& type, bool resetStack) {
  auto prefab = LoadTemplate(type.name);
  if (!prefab) {
    ReportMissing("GameManager could not find ", type.name);
    return nullptr;
  }
  // Checked before anything changes: a broken template must leave the current screen and the
  // history as they were.
  if (!CarriesScreen(*prefab, type.name)) {
    Engine::Log::Error("The template " + StatesPath + type.name + " carries no screen " +
                       type.name + "; the current screen stays");
    return nullptr;
  }
  if (CurrentState) CloseScreen(CurrentState.Get());
  CurrentState = nullptr;
  if (resetStack) typeStack.clear();
  // Opening the type already on top adds no second entry.
  if (typeStack.empty() || !(typeStack.front() == type)) typeStack.insert(typeStack.begin(), type);
  GameState* state = Spawn(*prefab, type.name);
  if (!state) return nullptr;
  CurrentState = state;
  // The state is current and attached before subscribers hear of it, so a handler can read
  // CurrentState.
  AttachState(state);
  OnOpenState.Invoke(state);
  return state;
}

GameState* GameManager::AddPopup(GameState* popup) {
  if (!popup) return nullptr;
  stateStack.insert(stateStack.begin(), Engine::Ref<GameState>(popup));
  Engine::AssetStore::ReleaseUnused();
  AttachState(popup);
  OnOpenState.Invoke(popup);
  return popup;
}

GameState* GameManager::OpenPopupFrom(const Engine::Prefab* templ,
                                      GameState* (*pick)(Engine::SceneObject*)) {
  if (!templ) return nullptr;
  Engine::SceneObject* o = templ->Instantiate();
  if (!o) return nullptr;
  // pick searches the new instance for the wanted popup type; on null the copy is destroyed, so a
  // failed open leaves no stray object and no stack entry.
  GameState* popup = pick(o);
  if (!popup) {
    Engine::World::Get().DestroyNow(o);
    return nullptr;
  }
  return AddPopup(popup);
}

GameState* GameManager::OpenPopupFrom(Engine::SceneObject* templ,
                                      GameState* (*pick)(Engine::SceneObject*)) {
  if (!templ) return nullptr;
  Engine::SceneObject* o = Engine::Instantiate(templ);
  if (!o) return nullptr;
  o->SetName(templ->Name());
  GameState* popup = pick(o);
  if (!popup) {
    Engine::World::Get().DestroyNow(o);
    return nullptr;
  }
  return AddPopup(popup);
}

bool GameManager::ClosePopup(GameState* popup) {
  Prune();
  if (!popup) return false;
  auto it = std::find_if(stateStack.begin(), stateStack.end(),
                         [popup](const Engine::Ref<GameState>& p) { return p.Get() == popup; });
  if (it == stateStack.end()) return false;
  // Erased before closing, so PreClose already sees the stack without this popup, and a second
  // close of the same popup returns false.
  stateStack.erase(it);
  CloseScreen(popup);
  return true;
}

int GameManager::ClosePopup(bool closeAll) {
  Prune();
  if (stateStack.empty()) return 0;
  do {
    ClosePopup(stateStack.front().Get());
  } while (closeAll && !stateStack.empty());
  // The result is the number of popups left: closing one of three returns 2.
  return closeAll ? 0 : static_cast<int>(stateStack.size());
}

GameState* GameManager::CloseCurrentState() {
  // The last remaining state cannot be closed this way: with one entry the current screen stays
  // and is returned.
  if (typeStack.size() > 1) {
    // Dropping the top entry first makes front() the previous type: B, A becomes A, and a new A is
    // spawned.
    typeStack.erase(typeStack.begin());
    CloseScreen(CurrentState.Get());
    CurrentState = nullptr;
    const StateType& type = typeStack.front();
    auto prefab = LoadTemplate(type.name);
    GameState* state = prefab ? Spawn(*prefab, type.name) : nullptr;
    if (!state) {
      ReportMissing("GameManager could not find ", type.name);
      return nullptr;
    }
    CurrentState = state;
    AttachState(state);
    OnOpenState.Invoke(state);
  }
  return CurrentState.Get();
}

void GameManager::Back(GameState* gameState) {
  // Popups are tried first, then the current state. A screen that is neither, such as one already
  // closing, returns without raising the event.
  if (!ClosePopup(gameState)) {
    if (gameState && gameState == CurrentState.Get())
      CloseCurrentState();
    else
      return;
  }
  // Read after closing, so subscribers receive the screen now on top, not the one that was closed.
  // If the only state was asked to go back, it stays and is reported itself.
  GameState* top = CurrentPopup();
  OnBackButton.Invoke(top ? top : CurrentState.Get());
}

void GameManager::AttachState(GameState* state) {
  if (!state) return;
  Engine::SceneObject* o = state->GetSceneObject();
  // Screens without a RectTransform are not UI and keep their place in the scene.
  if (!Engine::RectTransform::Of(o)) return;
  Engine::Canvas* own = o->GetComponent<Engine::Canvas>();
  if (!own) {
    // Keep the authored anchors, offsets and scale, not the world position.
    if (Canvas) o->GetTransform().SetParent(&Canvas->GetTransform(), false);
    return;
  }
  // Camera-based canvases get the main camera only if the template set none; overlay canvases need
  // no camera.
  if (own->renderMode != Engine::Canvas::RenderMode::ScreenSpaceOverlay && !own->worldCamera)
    own->worldCamera = Engine::Camera::Main();
}

void GameManager::OnLateFrame() {
  if (!Engine::Input::GetBackKeyDown()) return;
  // One key press reaches one screen: the top popup, or the current state when no popup is open.
  if (GameState* popup = CurrentPopup())
    popup->Back();
  else if (CurrentState)
    CurrentState->Back();
}

void GameManager::ResetAll() {
  // Only references are dropped; the screen objects themselves are not destroyed here.
  typeStack.clear();
  stateStack.clear();
  StatesPath = "States/";
  Canvas = nullptr;
  CurrentState = nullptr;
  OnBackButton.Clear();
  OnOpenState.Clear();
}

void GameCanvas::OnCreate() {
  // A later canvas replaces an earlier one; an object without a Canvas component changes nothing.
  if (auto* c = GetComponent<Engine::Canvas>()) GameManager::Canvas = c;
}

namespace {
// The states and the canvas pointed into the last scene.
void ResetGameManager() {
  GameManager::ResetAll();
}
// Constructing this constant registers the hook during static initialisation, so no explicit call
// is needed.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Scene, "game-manager",
                                  ResetGameManager);
}  // namespace

}  // namespace Lumora
