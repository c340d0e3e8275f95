/*
 * Builds resource counters for the presenter tests on one shared canvas, each with its own label
 * and particle layer. Counters are wired while inactive and then switched on, so they start up
 * complete.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ui/particles/UiSimpleParticle.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/presenters/UiResourcePresenter.h"

namespace PresenterTest {

using Engine::SceneObject;

// Builds counters on a screen canvas: each one a text label and its own particle layer, icons
// living half a second.
struct CounterBuilder {
  // Made on first use and then reused. It is a plain pointer, so a test that resets the engine
  // must set it back to null before building another counter.
  SceneObject* canvas = nullptr;

  SceneObject* Canvas() {
    if (canvas) return canvas;
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    return canvas;
  }

  template <class T>
  T* Counter(glm::vec2 at = {0, 0}, Zel::UiResourcePresenterBase::Source source =
                                        Zel::UiResourcePresenterBase::Source::PlayingGrabbed) {
    SceneObject* o = SceneObject::Create("Counter", Canvas());
    // The object stays inactive until text, particle layer and source are set; activating it at
    // the end lets the presenter start with its fields filled in.
    o->SetActive(false);
    o->AddComponent<Engine::RectTransform>()->SetAnchoredPosition(at);
    SceneObject* label = SceneObject::Create("Text", o);
    label->AddComponent<Engine::RectTransform>();
    auto* text = label->AddComponent<Engine::UI::Text>();
    SceneObject* layerObject = SceneObject::Create("Particles", o);
    layerObject->AddComponent<Engine::RectTransform>();
    auto* layer = layerObject->AddComponent<Lumora::UiSimpleParticle>();
    layer->startLife = {0.5f, 0.5f};
    auto* p = o->AddComponent<T>();
    p->text = text;
    p->resourceParticle = layer;
    p->source = source;
    o->SetActive(true);
    return p;
  }
};

// Reads the label the player would see, not the underlying value.
inline std::string Shown(const Zel::UiResourcePresenterBase* p) {
  return p->text->text;
}

}  // namespace PresenterTest
