/*
 * Turns the console's stored entries into a scrolling list. An update takes at most one queued
 * message into the log, recomputes the vertical offset of the entries, then creates or destroys
 * labels to match the scroll position. Those steps share the entry list and the content rectangle,
 * so their order matters: labels are placed from offsets that the layout step has just written.
 * Heights come from one template label, which also serves as the source of the cloned labels.
 */
#include "frame/console/Console.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

// The console's list view: the log's entries laid out top to bottom in the scroll box, with a
// label only for the entries on screen (a long log would otherwise cost a label a line).
namespace Lumora {

Engine::Ref<Engine::UI::Text> Console::textVisual;

namespace {

constexpr float kEmptyContentHeight = 10;
constexpr float kBottomSlack = 10;

Engine::RectTransform* ContentOf(Engine::UI::ScrollRect* scroll) {
  return scroll ? scroll->content.Get() : nullptr;
}

float ViewportHeight(Engine::UI::ScrollRect* scroll) {
  if (!scroll) return 0;
  Engine::RectTransform* view = scroll->viewport
                                    ? scroll->viewport.Get()
                                    : Engine::RectTransform::Of(scroll->GetSceneObject());
  return view ? view->Size().y : 0;
}

}  // namespace

// The first child of the content serves as the template. Until one is found, measured heights are
// 0 and no labels are created.
void Console::FindLineTemplate() {
  Engine::RectTransform* content = ContentOf(scrollbox.Get());
  if (!content || content->GetTransform().ChildCount() == 0) return;
  Engine::SceneObject* line = content->GetTransform().GetChild(0)->GetSceneObject();
  textVisual = line->GetComponent<Engine::UI::Text>();
  if (textVisual) textVisual->text.clear();
}

void Console::UpdateList() {
  // Work happens on every third call: from a counter of 0, two calls return early and the third
  // proceeds.
  if (++threadCounter % 3 != 0) return;
  Engine::RectTransform* content = ContentOf(scrollbox.Get());
  // Height and position are read before the layout resizes the content; afterwards it could not
  // tell whether the list had been showing its end.
  const float oldHeight = content ? content->SizeDelta().y : 0;
  const float oldPosition = content ? content->AnchoredPosition().y : 0;
  MoveOnePending();
  LayoutEntries(oldHeight, oldPosition);
  RecycleLabels();
}

// Borrows the template to measure a text, then blanks it again so the measured text does not stay
// visible in the list.
float Console::MeasureHeight(const std::string& text) {
  Engine::UI::Text* templ = textVisual.Get();
  if (!templ) return 0;
  templ->text = text;
  const float height = templ->PreferredHeight();
  templ->text.clear();
  return height;
}

void Console::LayoutEntries(float oldContentHeight, float oldPosition) {
  float total = 0;
  for (auto& e : textList) {
    e.top = -total;
    total += e.height;
  }
  Engine::RectTransform* content = ContentOf(scrollbox.Get());
  if (!content) return;
  const float viewHeight = ViewportHeight(scrollbox.Get());
  // With an old height of 500, a view of 200 and a position of 295, 500 - 295 - 10 = 195 fits in
  // the view, so the list follows; at position 250 the result is 240 and the scroll stays put.
  content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, total);
  // Follow the newest line only when the list was already showing its end.
  if (viewHeight >= oldContentHeight - oldPosition - kBottomSlack) {
    glm::vec2 p = content->AnchoredPosition();
    p.y = std::max(0.0f, total - viewHeight);
    content->SetAnchoredPosition(p);
  }
}

void Console::RecycleLabels() {
  Engine::RectTransform* content = ContentOf(scrollbox.Get());
  Engine::UI::Text* templ = textVisual.Get();
  if (!content || !templ) return;
  const float position = content->AnchoredPosition().y;
  const float viewHeight = ViewportHeight(scrollbox.Get());
  for (auto& e : textList) {
    // Offsets run downwards as negative numbers. An entry at -300 with height 20 still shows at
    // position 310 (-300 + 310 - 20 = -10), but at 330 the sum is 10 and its label goes.
    const bool onScreen = e.top + position - e.height <= 0 && e.top + position >= -viewHeight;
    if (onScreen && !e.visual) {
      Engine::UI::Text* label = Engine::Instantiate(templ, content->GetSceneObject());
      if (!label) continue;
      if (auto* rt = Engine::RectTransform::Of(label->GetSceneObject())) {
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, e.top});
        rt->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, e.height);
      }
      label->color = e.color;
      label->text = e.ShownText();
      e.visual = label;
    } else if (!onScreen && e.visual) {
      Engine::World::Get().DestroyNow(e.visual->GetSceneObject());
      e.visual = nullptr;
    }
  }
}

void Console::ClearList() {
  // Labels are destroyed first, because the entries hold the references used to find them.
  // Messages still queued are not touched and appear on later updates.
  for (auto& e : textList)
    if (e.visual) Engine::World::Get().DestroyNow(e.visual->GetSceneObject());
  textList.clear();
  Console* c = instance.Get();
  if (Engine::RectTransform* content = c ? ContentOf(c->scrollbox.Get()) : nullptr) {
    content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, kEmptyContentHeight);
    content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
  }
}

}  // namespace Lumora
