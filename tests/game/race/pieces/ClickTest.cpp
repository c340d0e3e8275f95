#include <algorithm>
#include <string>
#include <vector>

#include "PiecesFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/race/pieces/ColliderEvents.h"

namespace PiecesTest {

namespace {
std::vector<std::string> clicks;

struct Listener : Component, Zel::IColliderEventClick {
  std::string tag;
  void OnColliderMouseUpAsButton(int senderId) override {
    clicks.push_back(tag + ":" + std::to_string(senderId));
  }
};
}  // namespace

class ClickTest : public PiecesFixture {
 protected:
  // A solid box with ColliderEvents under a parent; listeners on both.
  SceneObject* Clickable(const glm::vec3& at, int id, const std::string& tag) {
    SceneObject* parent = SceneObject::Create(tag + "Parent");
    auto* pl = parent->AddComponent<Listener>();
    pl->tag = tag + "Parent";
    pl->SetEnabled(false);  // disabled listeners hear clicks too
    SceneObject* o = SceneObject::Create(tag, parent);
    o->GetTransform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    o->AddComponent<Zel::ColliderEvents>()->id = id;
    o->AddComponent<Listener>()->tag = tag;
    return o;
  }
};

TEST_F(ClickTest, ARayThroughTwoOverlappingObjectsClicksBothAndNothingElse) {
  clicks.clear();
  SceneObject* cam = SceneObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  Clickable({0, 0, 5}, 1, "Near");
  Clickable({0, 0, 5.6f}, 2, "Far");  // overlaps the near one along the ray
  Clickable({4, 0, 5}, 3, "Aside");
  auto input = std::make_shared<ScriptedInput>();
  Input::SetSource(input);
  input->Move({Screen::Width() / 2.0f, Screen::Height() / 2.0f});
  Steps(2);
  Input::Update();  // the loop here has no input slot: poll by hand

  Zel::ColliderEvents::CheckClicked();
  std::sort(clicks.begin(), clicks.end());
  EXPECT_EQ(clicks, (std::vector<std::string>{"Far:2", "FarParent:2", "Near:1", "NearParent:1"}));
  Input::SetSource(nullptr);
  Input::Reset();
}

}  // namespace PiecesTest
