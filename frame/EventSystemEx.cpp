/*
 * Builds pointer records for the UI event system and converts rectangles or world points into a
 * rectangle's local coordinates. The pointer record is filled from the input state first, then
 * used for a raycast, because the raycast takes the record itself. The two placement helpers share
 * one path: world point to screen through Project, then screen to local through
 * RectTransformUtility.
 */
#include "frame/EventSystemEx.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

namespace Lumora {

std::shared_ptr<Engine::UI::PointerEventData> EventSystemEx::GetEventData(
    Engine::UI::EventSystem* eventSystem, std::shared_ptr<Engine::UI::PointerEventData> cached) {
  auto data = cached ? cached : std::make_shared<Engine::UI::PointerEventData>(eventSystem);
  data->Reset();
  // The desktop never locks the cursor, so the pointer always has a position.
  const glm::vec2 position = Engine::Input::PointerPosition();
  // Must run before position is overwritten, or the movement would be zero. Moving from (100, 50)
  // to (110, 45) gives (10, -5).
  data->delta = position - data->position;
  data->position = position;
  data->scrollDelta = Engine::Input::ScrollDelta();
  data->button = Engine::UI::PointerEventData::InputButton::Left;
  data->pointerCurrentRaycast = {};
  // Without an event system the record keeps the empty raycast set above; otherwise the first
  // valid hit in RaycastAll's order wins.
  if (eventSystem) {
    std::vector<Engine::UI::RaycastResult> hits;
    eventSystem->RaycastAll(*data, hits);
    for (auto& h : hits)
      if (h.IsValid()) {
        data->pointerCurrentRaycast = h;
        break;
      }
  }
  return data;
}

namespace {
const Engine::Camera* CameraOf(const Engine::Component* c) {
  return dynamic_cast<const Engine::Camera*>(c);
}
// A null camera, or a component that is not a Camera, fails the cast and takes the overlay path.
glm::vec2 Project(const Engine::Component* camera, const glm::vec3& world) {
  if (const Engine::Camera* cam = CameraOf(camera))
    return glm::vec2(cam->WorldToScreenPoint(world));
  return glm::vec2(world);  // overlay space: world units are screen pixels
}
}  // namespace

glm::vec2 RectPointEx::LocalPointToLocalPointInRectangle(const Engine::RectTransform& rect,
                                                         const Engine::RectTransform& destination,
                                                         const Engine::Component* camera) {
  auto corners = rect.GetWorldCorners();
  // Averaging all four corners gives the centre whatever the pivot or rotation: x values 0, 0,
  // 200, 200 give 100.
  glm::vec3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  glm::vec2 local{0};
  Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      destination, Project(camera, centre), camera, local);
  return local;
}

glm::vec2 RectPointEx::WorldPointToLocalPoint(const Engine::RectTransform& rect,
                                              const glm::vec3& worldPoint,
                                              const Engine::Component* camera,
                                              const Engine::Canvas* canvas) {
  if (!camera) camera = Engine::Camera::Main();
  glm::vec2 screen = Project(camera, worldPoint);
  // A null canvas counts as not overlay. For an overlay canvas the point is still projected with
  // the camera, and only the second conversion gets null.
  const bool overlay =
      canvas && canvas->EffectiveRenderMode() == Engine::Canvas::RenderMode::ScreenSpaceOverlay;
  glm::vec2 local{0};
  Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      rect, screen, overlay ? nullptr : camera, local);
  return local;
}

}  // namespace Lumora
