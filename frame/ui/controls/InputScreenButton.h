#pragma once
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "frame/Base.h"
#include "frame/ui/controls/InputManager.h"

namespace Lumora {

// An on-screen button that presses the InputManager slot of its type. Its object needs a graphic
// that takes UI rays; the three images are optional objects shown by state.
class InputScreenButton : public Base,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IPointerUpHandler {
 public:
  // Before the rest of the game's components, so that they read this frame's presses.
  static constexpr int kExecutionOrder = -50;

  enum class Type {
    Jump = 0,
    Fire = 1,
    Accelerate = 2,
    Boost = 3,
    Break = 4,
    Left = 5,
    Right = 6,
    Horn = 7
  };

  bool intractable = true;
  Type type = Type::Jump;
  Engine::Ref<Engine::SceneObject> disabledImage;
  Engine::Ref<Engine::SceneObject> normalImage;
  Engine::Ref<Engine::SceneObject> pressImage;
  ZEL_FIELDS(Base, intractable, type, disabledImage, normalImage, pressImage)

  // The slot a type writes.
  static InputManager::Button& SlotOf(Type type);
  InputManager::Button& Slot() const { return SlotOf(type); }

  void OnCreate() override;
  void OnDisable() override;
  void OnLateFrame() override;
  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;

 private:
  void RefreshImages();
  void Release();

  // The slot this button pressed and has not released yet.
  InputManager::Button* pressed_ = nullptr;
};

}  // namespace Lumora
