#include "app/Gallery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <CLI/CLI.hpp>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/PictureWork.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/GameManager.h"
#include "frame/Popup_Confirm.h"
#include "frame/console/Console.h"
#include "game/data/Config.h"
#include "game/data/info/PlayInfo.h"
#include "game/flow/State_Main.h"
#include "game/flow/CampainLogic.h"
#include "game/flow/UiButtonOpen.h"
#include "game/flow/chest/Popup_Chest.h"
#include "game/flow/chest/Popup_Rewards.h"
#include "game/flow/result/Popup_Rateus.h"
#include "game/flow/result/Popup_Settings.h"
#include "game/flow/result/State_Win.h"
#include "game/meta/inventory/Popup_InventoryReward.h"
#include "game/meta/land/Popup_NewLandUnlocked.h"
#include "game/meta/land/State_Land.h"
#include "game/meta/land/State_Map.h"
#include "game/meta/shop/Scene_Shop.h"
#include "game/meta/shop/State_Shop.h"
#include "game/race/AutoPilot.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/feel/RaceFeel.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"
#include "game/race/State_Playing.h"
#include "platform/loading/Popup_Internet.h"
#include "services/profile/Profile.h"
#include "sim/window/TestAdPanel.h"

namespace App {

namespace fs = std::filesystem;
using Lumora::GameManager;

namespace {

// A level with every feature of the main screen open (land, shop, progress views).
constexpr int kShownLevel = 16;
// Differences smaller than this are rounding, not a fault.
constexpr float kTolerance = 2;
// Longest wait for any one screen to come up, in game seconds.
constexpr double kPatience = 40;
// How far before the finish line the race's last moment is taken (the result screen comes up as
// the player's runner crosses it).
constexpr float kBeforeLine = 12;
// Longest wait for a race to end.
constexpr double kRacePatience = 200;
// A runner shaped below this is squashed enough for the picture to show it.
constexpr float kSquashed = 0.92f;

struct Box {
  glm::vec2 min{0}, max{0};
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  Box Intersect(const Box& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

Box WorldBox(const Engine::RectTransform& rect) {
  auto c = rect.GetWorldCorners();
  Box b{glm::vec2(c[0]), glm::vec2(c[0])};
  for (const auto& p : c) {
    b.min = glm::min(b.min, glm::vec2(p));
    b.max = glm::max(b.max, glm::vec2(p));
  }
  return b;
}

nlohmann::json BoxJson(const Box& b) {
  return {std::lround(b.min.x), std::lround(b.min.y), std::lround(b.max.x - b.min.x),
          std::lround(b.max.y - b.min.y)};
}

std::string PathOf(const Engine::SceneObject* o) {
  std::string path = o->Name();
  for (const Engine::Transform* t = o->GetTransform().Parent(); t; t = t->Parent())
    path = t->GetSceneObject()->Name() + "/" + path;
  return path;
}

Sim::TestAdPanel* AdPanel() {
  for (Engine::SceneObject* root : Engine::World::Get().Roots())
    if (auto* panel = root->GetComponent<Sim::TestAdPanel>()) return panel;
  return Sim::TestAdPanel::Install();
}

Zel::Scene_Shop* TheShop() {
  for (Engine::SceneObject* root : Engine::World::Get().Roots())
    for (Zel::Scene_Shop* shop : root->GetComponentsInChildren<Zel::Scene_Shop>()) return shop;
  return nullptr;
}

template <class T>
T* Current() {
  return dynamic_cast<T*>(GameManager::CurrentState.Get());
}

// What one text label needs that its rectangle does not give ("" when it fits).
std::string TextFault(Engine::UI::Text& text, const glm::vec2& size) {
  using Engine::UI::Text;
  const bool wraps = text.horizontalOverflow == Text::HorizontalWrap::Wrap;
  const bool oneWord = text.text.find_first_of(" \n") == std::string::npos;
  if ((!wraps || oneWord) && text.PreferredWidth() > size.x + kTolerance)
    return "too wide: " + std::to_string(std::lround(text.PreferredWidth())) + " > " +
           std::to_string(std::lround(size.x));
  const float height = text.LineCount(size.x) * text.LineHeight();
  if (height > size.y + kTolerance)
    return "too tall: " + std::to_string(std::lround(height)) + " > " +
           std::to_string(std::lround(size.y));
  return "";
}

}  // namespace

std::string& Gallery::Dir() {
  static std::string dir;
  return dir;
}

void Gallery::AddOption(CLI::App& cli) {
  cli.add_option("--gallery", Dir(),
                 "Write a picture of every screen, popup and race moment into this folder");
}

void Gallery::Apply(Engine::RunOptions& o) {
  if (!Requested()) return;
  o.fast = true;
  o.seedGiven = true;
  if (o.dataDir.empty()) {
    // A fresh player every time, never the person's own profile.
    const fs::path data = fs::path(Dir()) / "data";
    std::error_code ec;
    fs::remove_all(data, ec);
    o.dataDir = data.string();
  }
}

void Gallery::Install() {
  // Its pictures and layout checks want the race as it is drawn, even when nothing draws.
  Engine::PictureWork::Force(true);
  Engine::SceneObject* o = Engine::SceneObject::Create("Gallery");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  o->AddComponent<Gallery>();
}

void Gallery::OnStart() {
  std::error_code ec;
  fs::create_directories(Dir(), ec);
  StartRoutine(Tour());
}

void Gallery::Tap(Engine::Component* control) {
  auto* rect = control ? Engine::RectTransform::Of(control->GetSceneObject()) : nullptr;
  if (!rect) return;
  Box b = WorldBox(*rect);
  Engine::Input::SetSource(finger_);
  finger_->Tap((b.min + b.max) * 0.5f);
}

Engine::Routine Gallery::Shot(const char* step, double settle) {
  const std::string name = step;
  if (Sim::TestAdPanel* panel = AdPanel()) panel->SetBannerVisible(true);
  co_await Engine::WaitRealSeconds(settle);
  nlohmann::json entry = CheckLayout();
  Engine::Renderer* renderer = Engine::Renderer::Current();
  const bool drawn = renderer && renderer->DrawsPixels();
  if (drawn) renderer->SaveScreenshotNow((fs::path(Dir()) / (name + ".png")).string());
  entry["picture"] = drawn;
  report_["steps"][name] = entry;
  WriteReport();
  Engine::Log::Info("[Gallery] " + name);
}

nlohmann::json Gallery::CheckLayout() {
  const glm::vec2 screen(Engine::Screen::Width(), Engine::Screen::Height());
  const Box screenBox{{0, 0}, screen};
  Box banner;
  Engine::SceneObject* bannerRoot = nullptr;
  if (Sim::TestAdPanel* panel = AdPanel()) {
    bannerRoot = panel->GetSceneObject();
    if (Engine::Transform* t = bannerRoot->GetTransform().Find("Banner"))
      if (auto* rect = Engine::RectTransform::Of(t->GetSceneObject())) banner = WorldBox(*rect);
  }
  nlohmann::json faults = nlohmann::json::array();
  int checked = 0;
  std::function<void(Engine::Transform&, Box, float)> visit = [&](Engine::Transform& t, Box clip,
                                                                  float alpha) {
    Engine::SceneObject* o = t.GetSceneObject();
    if (!o->ActiveSelf() || o == bannerRoot) return;
    if (auto* group = o->GetComponent<Engine::CanvasGroup>())
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    auto* rect = Engine::RectTransform::Of(o);
    auto* canvas = o->GetComponentInParent<Engine::Canvas>();
    const bool overlay =
        canvas && canvas->EffectiveRenderMode() == Engine::Canvas::RenderMode::ScreenSpaceOverlay;
    if (rect && overlay) {
      const Box box = WorldBox(*rect);
      if (o->GetComponent<Engine::UI::RectMask2D>()) clip = clip.Intersect(box);
      const Box seen = box.Intersect(clip);
      auto* button = o->GetComponent<Engine::UI::Button>();
      auto* text = o->GetComponent<Engine::UI::Text>();
      const bool isText = text && text->Enabled() && !text->text.empty() && text->color.a > 0.05f;
      // Full-screen catchers (a popup's dimmed background) cannot keep clear of anything.
      const bool catcher = button && box.max.x - box.min.x >= screen.x * 0.95f &&
                           box.max.y - box.min.y >= screen.y * 0.9f;
      const bool isButton = button && button->Enabled() && !catcher;
      if ((isText || isButton) && alpha > 0.05f && !seen.Empty()) {
        ++checked;
        auto fault = [&](const std::string& what) {
          faults.push_back({{"path", PathOf(o)},
                            {"kind", isButton ? "button" : "text"},
                            {"fault", what},
                            {"rect", BoxJson(box)}});
        };
        if (!banner.Empty() && !seen.Intersect(banner).Empty()) fault("under the banner");
        const Box inside = seen.Intersect(screenBox);
        if (inside.min.x > seen.min.x + kTolerance || inside.min.y > seen.min.y + kTolerance ||
            inside.max.x < seen.max.x - kTolerance || inside.max.y < seen.max.y - kTolerance)
          fault("cut by the screen edge");
        if (isText) {
          const std::string why = TextFault(*text, rect->Rect().size);
          if (!why.empty()) fault("text " + why);
        }
      }
    }
    for (Engine::Transform* child : t.Children()) visit(*child, clip, alpha);
  };
  const Box everything{{-1e6f, -1e6f}, {1e6f, 1e6f}};
  for (Engine::SceneObject* root : Engine::World::Get().Roots())
    visit(root->GetTransform(), everything, 1);
  return {{"checked", checked}, {"faults", faults}, {"banner", BoxJson(banner)}};
}

// The tour waits by polling once a frame: no awaited expression holds a temporary that owns
// anything, so nothing can be destroyed twice across a suspension.
Engine::Routine Gallery::Tour() {
  const double start = Engine::Time::UnscaledTime();
  auto deadline = [](double patience) { return Engine::Time::UnscaledTime() + patience; };
  auto waiting = [](double end, bool done) { return !done && Engine::Time::UnscaledTime() < end; };
  auto closePopups = [] {
    // A full-screen ad the game showed between screens is closed as a player would.
    if (Sim::TestAdPanel* panel = AdPanel(); panel && panel->FullScreenShowing()) panel->Close();
    while (Lumora::GameState* popup = GameManager::CurrentPopup()) {
      if (auto* reward = dynamic_cast<Zel::Popup_InventoryReward*>(popup))
        reward->LoseIt();
      else
        popup->Back();
      if (GameManager::CurrentPopup() == popup) break;
    }
  };
  auto reached = [this](const char* step, bool ok) {
    if (!ok) missing_.push_back(step);
    return ok;
  };
  double end = 0;

  // The boot: the loading screen hands over to the main screen.
  for (end = deadline(kPatience); waiting(end, Current<Zel::State_Main>());)
    co_await Engine::NextFrame();
  co_await Engine::WaitRealSeconds(2);
  closePopups();
  Infrastructure::Profile::SetLevel(kShownLevel);
  Infrastructure::Profile::EarnGems(2500, "gallery", "gallery");
  Infrastructure::Profile::EarnKeys(3, "gallery", "gallery");
  GameManager::OpenState<Zel::State_Main>(true);
  co_await Engine::WaitRealSeconds(0.5);
  closePopups();
  if (reached("main", Current<Zel::State_Main>())) co_await Shot("main", 2);

  if (auto* confirm = GameManager::OpenPopup<Lumora::Popup_Confirm>())
    confirm->Setup(Zel::UiButtonOpen::LandLockedText(15), true, false, nullptr);
  if (reached("locked-popup", GameManager::CurrentPopup())) co_await Shot("locked-popup", 1.5);
  closePopups();

  // Offline: only the network coming back closes it, so the tour closes it itself.
  if (auto* offline = GameManager::OpenPopup<Zel::Popup_Internet>()) {
    Engine::Ref<Zel::Popup_Internet> shown = offline;
    co_await Shot("no-internet", 1.5);
    if (shown) GameManager::ClosePopup(shown.Get());
  } else {
    reached("no-internet", false);
  }
  co_await Engine::WaitRealSeconds(0.5);
  closePopups();

  if (reached("settings", GameManager::OpenPopup<Zel::Popup_Settings>()))
    co_await Shot("settings", 1.5);
  closePopups();

  auto rewards = [] { return dynamic_cast<Zel::Popup_Rewards*>(GameManager::CurrentPopup()); };
  if (auto* chest = GameManager::OpenPopup<Zel::Popup_Chest>()) {
    chest->Setup(Zel::Config::DailyReward().reward, "daily");
    Engine::Ref<Zel::Popup_Chest> opened = chest;
    co_await Engine::WaitRealSeconds(1.5);
    // Caught as it opens: the lid flying off, under the title.
    if (opened) Tap(opened->button.Get());
    co_await Shot("chest", 0.35);
    // The chest hands over to what it paid.
    for (end = deadline(10); waiting(end, rewards());) co_await Engine::NextFrame();
    if (reached("daily-reward", rewards())) co_await Shot("daily-reward", 2);
  } else {
    reached("chest", false);
    reached("daily-reward", false);
  }
  closePopups();
  co_await Engine::WaitRealSeconds(0.5);
  closePopups();

  if (auto* offer = GameManager::OpenPopup<Zel::Popup_InventoryReward>()) {
    offer->Setup(nullptr, 0);
    Engine::Ref<Zel::Popup_InventoryReward> shown = offer;
    co_await Shot("inventory-offer", 2);
    if (shown) shown->LoseIt();
  } else {
    reached("inventory-offer", false);
  }
  co_await Engine::WaitRealSeconds(0.5);
  closePopups();

  if (reached("rate-us", GameManager::OpenPopup<Zel::Popup_Rateus>()))
    co_await Shot("rate-us", 1.5);
  closePopups();

  Zel::State_Shop::Open();
  for (end = deadline(kPatience); waiting(end, Current<Zel::State_Shop>());)
    co_await Engine::NextFrame();
  if (reached("shop", Current<Zel::State_Shop>())) co_await Shot("shop", 3);
  // Each further page has its own title and buttons: turned as a player does, with the arrow.
  for (const char* page : {"shop-legendary", "shop-video", "shop-inventory"}) {
    Zel::Scene_Shop* shop = TheShop();
    if (!reached(page, shop && Current<Zel::State_Shop>())) continue;
    Tap(shop->nextPageButton.Get());
    co_await Shot(page, 1.5);
  }
  closePopups();

  Zel::State_Land::Open();
  for (end = deadline(kPatience); waiting(end, Current<Zel::State_Land>());)
    co_await Engine::NextFrame();
  if (reached("land", Current<Zel::State_Land>())) {
    co_await Shot("land", 3);
    closePopups();
    if (reached("new-land", GameManager::OpenPopup<Zel::Popup_NewLandUnlocked>()))
      co_await Shot("new-land", 1.5);
    closePopups();
    Zel::State_Map::Open();
    for (end = deadline(kPatience); waiting(end, Current<Zel::State_Map>());)
      co_await Engine::NextFrame();
    if (reached("map", Current<Zel::State_Map>())) co_await Shot("map", 2);
  } else {
    reached("new-land", false);
    reached("map", false);
  }
  closePopups();

  // The race: through the main screen's own start, with the autopilot on the runner.
  GameManager::OpenState<Zel::State_Main>(true);
  auto startLive = [] {
    auto* main = Current<Zel::State_Main>();
    return main && main->StartLive();
  };
  for (end = deadline(kPatience); waiting(end, startLive());) co_await Engine::NextFrame();
  closePopups();
  if (auto* main = Current<Zel::State_Main>()) Tap(main->startButton.Get());
  for (end = deadline(kPatience); waiting(end, Current<Zel::State_Playing>());)
    co_await Engine::NextFrame();
  // The run-in to the line: the result screen comes up the moment the player crosses it. The
  // line is found on the laid track, as the end sections' lengths vary.
  auto finished = [] {
    Zel::Player* p = Zel::Playground::player.Get();
    float line = Zel::Road::distance;
    if (Zel::Playground* ground = Zel::Playground::instance.Get())
      for (auto* entry : ground->GetSceneObject()->GetComponentsInChildren<Zel::LevelEndEntery>())
        line = std::min(line, entry->GetTransform().Position().z);
    return !p || p->State == Zel::Player::StateMode::Finished ||
           p->GetTransform().Position().z > line - kBeforeLine;
  };

  if (reached("race-start", Current<Zel::State_Playing>())) {
    co_await Shot("race-start", 1);
    // Paused before the pilot takes over: a finger held through the popup would not press the
    // race's control again.
    if (auto* playing = Current<Zel::State_Playing>()) playing->Back();
    if (reached("pause", GameManager::CurrentPopup())) co_await Shot("pause", 1);
    if (Lumora::GameState* pause = GameManager::CurrentPopup()) pause->Back();
    co_await Engine::WaitRealSeconds(0.5);
    const glm::vec2 centre(Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.45f);
    Zel::AutoPilot::Attach(Zel::Playground::player.Get(), centre);
    co_await Shot("race-middle", 8);
    // The feel of the race: a runner squashed on landing, and the picture held on a big moment
    // (a combo firing, the finish line).
    bool squashed = false, held = false;
    for (end = deadline(kRacePatience); waiting(end, finished());) {
      Zel::RaceFeel* feel = Zel::RaceFeel::Current();
      if (feel && !squashed && feel->Shape() < kSquashed) {
        squashed = true;
        co_await Shot("race-squash", 0);
      } else if (feel && !held && feel->Frozen()) {
        held = true;
        co_await Shot("race-hold", 0);
      } else {
        co_await Engine::NextFrame();
      }
    }
    if (reached("race-finish", finished())) co_await Shot("race-finish", 0);
    for (end = deadline(kPatience); !held && waiting(end, Current<Zel::State_Win>() != nullptr);) {
      Zel::RaceFeel* feel = Zel::RaceFeel::Current();
      if (feel && feel->Frozen()) {
        held = true;
        co_await Shot("race-hold", 0);
      } else {
        co_await Engine::NextFrame();
      }
    }
    reached("race-squash", squashed);
    reached("race-hold", held);
  } else {
    for (const char* step : {"race-middle", "pause", "race-finish", "race-squash", "race-hold"})
      reached(step, false);
  }
  for (end = deadline(kPatience); waiting(end, Current<Zel::State_Win>());)
    co_await Engine::NextFrame();
  // The autopilot's finger stays with the race.
  Engine::Input::SetSource(finger_);
  auto counted = [] {
    auto* win = Current<Zel::State_Win>();
    return win && win->CountUpDone();
  };
  auto won = [] {
    auto* win = Current<Zel::State_Win>();
    return win && win->title && win->title->text == "SUCCESS!";
  };
  auto gemsFlying = [] {
    auto* win = Current<Zel::State_Win>();
    return win && win->gemFlight && win->gemFlight->Flying() >= 3;
  };
  co_await Engine::NextFrame();
  // A first place celebrates before it counts: the trophy comes a second after the screen.
  if (won()) co_await Shot("win-celebration", 1.9);
  // The reward caught while its gems fly into the counter.
  bool gemsShot = false;
  for (end = deadline(30); waiting(end, counted());) {
    closePopups();
    if (!gemsShot && gemsFlying()) {
      gemsShot = true;
      co_await Shot("win-gems", 0);
    } else {
      co_await Engine::NextFrame();
    }
  }
  reached("win-gems", gemsShot);
  bool wonRace = won();
  if (counted()) co_await Shot(wonRace ? "win" : "lose", 1);
  // The other ending, on the same screen with the other place, after leaving this one as a
  // player does.
  if (auto* win = Current<Zel::State_Win>()) Tap(win->noButton.Get());
  for (end = deadline(kPatience); waiting(end, Current<Zel::State_Main>());)
    co_await Engine::NextFrame();
  for (end = deadline(5); waiting(end, false);) {
    closePopups();
    co_await Engine::NextFrame();
  }
  Zel::PlayInfo::stats.rank = wonRace ? 3 : 1;
  // The other place's prize, as the campaign pays it when a race ends.
  Zel::PlayInfo::reward.gems = Zel::CampainLogic::CalcualateRankReward(Zel::PlayInfo::stats.rank);
  if (auto* other = GameManager::OpenState<Zel::State_Win>(false)) {
    other->Setup([] {});
    co_await Engine::NextFrame();
    if (won()) co_await Shot("win-celebration", 1.9);
    // The level-end ad the screen asks for is closed first.
    for (end = deadline(30); waiting(end, counted());) {
      closePopups();
      co_await Engine::NextFrame();
    }
    closePopups();
    if (counted()) co_await Shot(wonRace ? "lose" : "win", 1);
  }
  for (const char* step : {"win-celebration", "win", "lose"})
    reached(step, report_["steps"].contains(step));

  Lumora::Console::SetEnabled(true);
  if (Lumora::Console::instance) {
    Lumora::Console::instance->SetShown(true);
    Lumora::Console::RunCommand("help");
  }
  if (reached("console", Lumora::Console::instance.Get())) co_await Shot("console", 1);

  report_["seconds"] = Engine::Time::UnscaledTime() - start;
  Finish();
}

void Gallery::WriteReport() {
  report_["missing"] = missing_;
  report_["size"] = {Engine::Screen::Width(), Engine::Screen::Height()};
  std::ofstream out(fs::path(Dir()) / "layout.json");
  out << report_.dump(1) << "\n";
}

void Gallery::Finish() {
  complete_ = missing_.empty();
  WriteReport();
  int faults = 0;
  for (auto& [name, step] : report_["steps"].items())
    faults += static_cast<int>(step["faults"].size());
  std::fprintf(stderr, "gallery: %zu steps, %d layout faults, %zu steps missing\n",
               report_["steps"].size(), faults, missing_.size());
  Engine::EngineLoop::Get().Quit();
}

}  // namespace App
