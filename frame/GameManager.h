#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "frame/Base.h"
#include "frame/GameState.h"

namespace Engine {
class Canvas;
}

namespace Lumora {

// Keeps one current state and a stack of popups over it, opens screens by type from their
// templates, steps back through the history of state types and routes the back key. All data
// is static: one manager per process.
class GameManager : public Base {
 public:
  static constexpr int kExecutionOrder = -1000;

  struct StateType {
    std::type_index type;
    std::string name;
    bool operator==(const StateType& o) const { return type == o.type; }
  };

  // History of state types; index 0 is the current state's type.
  static std::vector<StateType> typeStack;
  // The open popups; index 0 is the top (newest).
  static std::vector<Engine::Ref<GameState>> stateStack;
  static std::string StatesPath;
  static Engine::Ref<Engine::Canvas> Canvas;
  static Engine::Ref<GameState> CurrentState;
  static Engine::Event<GameState*> OnBackButton;
  static Engine::Event<GameState*> OnOpenState;

  static GameState* CurrentPopup();
  static bool IsEmpty();

  // Replaces the current state with a fresh T (registered under its class name).
  template <class T>
  static T* OpenState(bool resetStack = false) {
    return dynamic_cast<T*>(OpenStateOf({typeid(T), TypeName<T>()}, resetStack));
  }
  template <class T>
  static T* OpenPopup() {
    auto prefab = LoadTemplate(TypeName<T>());
    if (!prefab) {
      ReportMissing("game could not find ", TypeName<T>());
      return nullptr;
    }
    T* popup = OpenPopup<T>(prefab.get());
    // A template in the store is named by its file, exactly after its class.
    if (popup) popup->GetSceneObject()->SetName(TypeName<T>());
    return popup;
  }
  template <class T>
  static T* OpenPopup(const Engine::Prefab* templ) {
    return dynamic_cast<T*>(OpenPopupFrom(
        templ, [](Engine::SceneObject* o) -> GameState* { return o->GetComponent<T>(); }));
  }
  template <class T>
  static T* OpenPopup(Engine::SceneObject* templ) {
    return dynamic_cast<T*>(OpenPopupFrom(
        templ, [](Engine::SceneObject* o) -> GameState* { return o->GetComponent<T>(); }));
  }

  static bool ClosePopup(GameState* popup);
  static int ClosePopup(bool closeAll = false);
  static GameState* CloseCurrentState();
  static void Back(GameState* gameState);
  static void AttachState(GameState* state);

  // The class name a screen type is registered under (its template's name).
  template <class T>
  static std::string TypeName() {
    const auto* info = Engine::ComponentRegistry::Find(typeid(T));
    return info ? info->name : std::string();
  }
  // Forgets every screen, the history and the subscribers (tests).
  static void ResetAll();

  void OnLateFrame() override;

 private:
  static GameState* OpenStateOf(const StateType& type, bool resetStack);
  static std::shared_ptr<Engine::Prefab> LoadTemplate(const std::string& name);
  static GameState* Spawn(const Engine::Prefab& prefab, const std::string& name);
  // The template's root has the screen component of that class name.
  static bool CarriesScreen(const Engine::Prefab& prefab, const std::string& name);
  static GameState* OpenPopupFrom(const Engine::Prefab* templ,
                                  GameState* (*pick)(Engine::SceneObject*));
  static GameState* OpenPopupFrom(Engine::SceneObject* templ,
                                  GameState* (*pick)(Engine::SceneObject*));
  static GameState* AddPopup(GameState* popup);
  static void ReportMissing(const char* prefix, const std::string& name);
  static void CloseScreen(GameState* screen);
};

// Registers the game canvas: the parent of every opened screen without a canvas of its own.
class GameCanvas : public Base {
 public:
  static constexpr int kExecutionOrder = -9999;
  void OnCreate() override;
};

}  // namespace Lumora
