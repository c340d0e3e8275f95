#include "RaceFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureWork.h"
#include "engine/ui/RectTransform.h"
#include "game/race/PlayerHUD.h"
#include "game/race/UiRaceProgress.h"

namespace RaceTest {

using Zel::Player;
using Zel::PlayerHUD;

// The player and three bots on a long flat floor, seen from behind the player; every HUD shown.
class RaceHud : public RaceFixture {
 protected:
  void SetUp() override {
    // Headless runs lay out no labels; these tests read them as a drawing run would show them.
    Engine::PictureWork::Force(true);
    RaceFixture::SetUp();
    Floor(0, 0, {30, 1, 400});
    root = SceneObject::Create("Race");
    for (int line = 0; line < 4; ++line) {
      auto* p = Zel::Factory::Players::Create(line, root, line, line > 0)->GetComponent<Player>();
      p->rigid->SetKinematic(true);  // each stays where the test puts it
      Zel::Playground::players.push_back(p);
    }
    you = Zel::Playground::players[0].Get();
    // A fixed view from behind and above the player, as the race camera has it.
    const glm::vec3 at = you->GetTransform().Position();
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->GetTransform().SetPosition(at + glm::vec3(0, 3.5f, -6));
    eye->GetTransform().LookAt(at + glm::vec3(0, 1, 6), glm::vec3(0, 1, 0));
    Zel::Playground::player = you;
    Frames(3);
    for (auto& p : Zel::Playground::players) p->playerUI->ShowAll();
  }
  void TearDown() override {
    RaceFixture::TearDown();
    Engine::PictureWork::Force(false);
  }
  Player* Bot(int i) { return Zel::Playground::players[i].Get(); }
  void Place(Player* p, glm::vec3 offset) {
    const glm::vec3 at = you->GetTransform().Position();
    p->GetTransform().SetPosition(at + offset);
    p->rigid->SetPosition(at + offset);
  }
  // Frames with every runner held where it was put (a runner left alone would roll on).
  void Hold(int frames) {
    std::vector<glm::vec3> at;
    for (auto& p : Zel::Playground::players) at.push_back(p->GetTransform().Position());
    for (int f = 0; f < frames; ++f) {
      for (size_t i = 0; i < at.size(); ++i) {
        Zel::Playground::players[i]->GetTransform().SetPosition(at[i]);
        Zel::Playground::players[i]->rigid->SetPosition(at[i]);
      }
      Frames(1);
    }
  }
  static bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
  }

  SceneObject* root = nullptr;
  Player* you = nullptr;
};

// Bunched runners never show one label over another: a bot right beside the player gives way
// (moves up or fades), a near bot shows fully above itself, a far one fades out.
TEST_F(RaceHud, LabelsStayAboveTheirRunnersNeverOverlapAndFadeWithDistance) {
  Engine::Camera* cam = Engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  Place(Bot(1), {0.3f, 0, 0.2f});  // beside the player: the same spot on screen
  Place(Bot(2), {2.5f, 0, 6});
  Place(Bot(3), {-2, 0, 70});
  Hold(90);  // the race camera settles and the fades run out
  PlayerHUD* own = you->playerUI.Get();
  EXPECT_NEAR(own->Alpha(), 1, 1e-3);
  EXPECT_NEAR(Bot(2)->playerUI->Alpha(), 1, 1e-3);
  EXPECT_NEAR(Bot(3)->playerUI->Alpha(), 0, 1e-3) << "70 m away";
  for (int i = 0; i < 4; ++i) {
    PlayerHUD* a = Zel::Playground::players[i]->playerUI.Get();
    if (a->Alpha() < 0.01f) continue;
    // Above its own runner: the label's bottom edge over the body's centre, straddling it.
    const glm::vec3 body =
        cam->WorldToScreenPoint(Zel::Playground::players[i]->GetTransform().Position());
    const glm::vec4 r = a->ScreenRect();
    EXPECT_GT(r.y, body.y) << i;
    EXPECT_LT(r.x, body.x) << i;
    EXPECT_GT(r.z, body.x) << i;
    for (int j = i + 1; j < 4; ++j) {
      PlayerHUD* b = Zel::Playground::players[j]->playerUI.Get();
      if (b->Alpha() > 0.01f) {
        EXPECT_FALSE(Overlap(r, b->ScreenRect())) << i << " over " << j;
      }
    }
  }

  // Once the bot beside the player moves off, its label comes back at its normal height.
  Place(Bot(1), {-1.5f, 0, 4});
  Hold(60);
  EXPECT_NEAR(Bot(1)->playerUI->Alpha(), 1, 1e-3);
  EXPECT_EQ(Bot(1)->playerUI->Lift(), 0);
}

// A bot's label never shows cut by the screen's side: while any of it would stand past the edge it
// is faded out, and it shows again whole once the bot is back in view.
TEST_F(RaceHud, ALabelAtTheScreensSideFadesRatherThanShowingInPart) {
  Place(Bot(1), {-3, 0, 70});  // both out of the way: far, faded
  Place(Bot(3), {3, 0, 70});
  const float width = static_cast<float>(Engine::Screen::Width());
  int cut = 0, whole = 0;
  for (float x = 0; x < 12; x += 0.5f) {
    Place(Bot(2), {x, 0, 4});
    Hold(60);
    PlayerHUD* hud = Bot(2)->playerUI.Get();
    const glm::vec4 r = hud->ScreenRect();
    if (r == glm::vec4(0)) continue;  // off the screen altogether
    if (r.x >= 0 && r.z <= width) {
      ++whole;
      EXPECT_NEAR(hud->Alpha(), 1, 1e-3) << x;
    } else {
      ++cut;
      EXPECT_NEAR(hud->Alpha(), 0, 1e-3) << x;
    }
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(cut, 0);
}

}  // namespace RaceTest
