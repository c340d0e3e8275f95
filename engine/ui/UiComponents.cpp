/*
 * Ties each UI component type to the string that stands for it in saved data, through one
 * ComponentRegistry call per type.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/QuadMesh.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// A new UI component needs its header above and a line here. The strings are matched against saved
// prefabs and scenes, so renaming a class must leave its string alone or the data must change with
// it.
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  // The UI namespace is not part of the registered name: UI::Graphic is plain "Graphic".
  ComponentRegistry::Register<UI::Graphic>("Graphic");
  ComponentRegistry::Register<UI::RectMask2D>("RectMask2D");
  ComponentRegistry::Register<UI::Image>("Image");
  ComponentRegistry::Register<UI::Text>("Text");
  ComponentRegistry::Register<UI::RawImage>("RawImage");
  ComponentRegistry::Register<UI::QuadMesh>("QuadMesh");
  // Shadow has no include of its own above; its declaration arrives through one of the other
  // headers.
  ComponentRegistry::Register<UI::Shadow>("Shadow");
  ComponentRegistry::Register<UI::Outline>("Outline");
  // Registered in its own right although Toggle derives from it, so an object can carry a plain
  // Selectable.
  ComponentRegistry::Register<UI::Selectable>("Selectable");
  ComponentRegistry::Register<UI::Button>("Button");
  ComponentRegistry::Register<UI::Toggle>("Toggle");
  ComponentRegistry::Register<UI::ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<UI::ScrollRect>("ScrollRect");
  ComponentRegistry::Register<UI::InputField>("InputField");
  ComponentRegistry::Register<UI::EventTrigger>("EventTrigger");
  ComponentRegistry::Register<UI::EventSystem>("EventSystem");
}

}  // namespace Engine
