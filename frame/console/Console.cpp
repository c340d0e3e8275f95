#include "frame/console/Console.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "frame/Core.h"

// The overlay itself: its life, showing and hiding, the typed line and its history, the
// information panel and the frame rate. The log it lists is in ConsoleLog.cpp, the list view in
// ConsoleListView.cpp, the commands in ConsoleCommands.cpp.
namespace Lumora {

std::function<std::string(const std::string&)> Console::OnDisplayInfo;
Engine::Ref<Console> Console::instance;
float Console::fpsTimeCounter = 0;
int Console::fpsFrameCounter = 0;
std::vector<std::string> Console::history;

namespace {

constexpr float kRefreshSeconds = 0.5f;
constexpr float kFpsWindowSeconds = 0.5f;
constexpr int64_t kMiB = 1024 * 1024;

}  // namespace

bool Console::Enabled() {
  return static_cast<bool>(instance);
}

void Console::SetEnabled(bool enabled) {
  if (!enabled) {
    if (Console* c = instance.Get()) Engine::World::Get().DestroyNow(c->GetSceneObject());
    instance = nullptr;
    return;
  }
  if (instance) return;
  auto prefab = Engine::AssetStore::Load<Engine::Prefab>(kTemplatePath);
  if (!prefab) {
    Engine::Log::Error(std::string("game could not find ") + kTemplatePath);
    return;
  }
  Engine::SceneObject* o = prefab->Instantiate();
  Console* c = o ? o->GetComponent<Console>() : nullptr;
  if (!c) {
    if (o) Engine::World::Get().DestroyNow(o);
    Engine::Log::Error(std::string("game could not find Console in ") + kTemplatePath);
    return;
  }
  instance = c;
}

void Console::OnCreate() {
  instance = this;
  GetSceneObject()->SetKeepAcrossLoads(true);
  if (Engine::Application::SystemMemoryMB() < kLowMemoryMB) maxTextLength = kLowMemoryMaxTextLength;
  EnsureEventSystem();

  StartCapture();
  FindLineTemplate();
  if (savelogButton) savelogButton->onClick.Add([] { SaveLog(); });
  if (clearButton) clearButton->onClick.Add([] { ClearList(); });
  // Editing also ends when the field loses focus, as when the run button is pressed: only Enter
  // runs the line here, or the button's press would run it twice.
  if (userInput)
    userInput->onEndEdit.Add([self = Engine::Ref<Console>(this)](const std::string& text) {
      if (self && Engine::Input::GetKeyDown(Engine::Key::Enter)) self->RunInput(text, true);
    });
  if (runButton)
    runButton->onClick.Add([self = Engine::Ref<Console>(this)] {
      if (self && self->userInput) self->RunInput(self->userInput->text, false);
    });
  historyAt_ = history.size();
  if (toggleButton)
    toggleButton->onClick.Add([self = Engine::Ref<Console>(this)] {
      if (self) self->SetShown(!self->Shown());
    });
  // Entries kept from an earlier console get their lines again.
  for (auto& e : textList) e.visual = nullptr;
}

void Console::EnsureEventSystem() {
  if (Engine::UI::EventSystem::Current()) return;
  Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
}

void Console::OnEnable() {
  StartRoutine(RefreshRoutine());
}

void Console::OnDestroy() {
  StopCapture();
  if (instance.Get() == this) instance = nullptr;
}

Engine::Routine Console::RefreshRoutine() {
  while (true) {
    RefreshInfo();
    co_await Engine::WaitRealSeconds(kRefreshSeconds);
  }
}

void Console::RefreshInfo() {
  if (infoLabel) infoLabel->text = InfoText();
  if (!systemInfo) return;
  systemInfo->text = GetSystemInfo();
  // What the last frame drew, where frames are drawn.
  if (const Engine::Renderer* r = Engine::Renderer::Current(); r && r->DrawsPixels())
    systemInfo->text += "\n" + r->StatsLine();
}

bool Console::Shown() const {
  return window && window->ActiveSelf();
}

void Console::SetShown(bool shown) {
  if (!window) return;
  window->SetActive(shown);
  if (shown) RefreshInfo();
}

void Console::RunInput(std::string line, bool keepEditing) {
  if (line.find_first_not_of(' ') == std::string::npos) return;
  if (history.empty() || history.back() != line) history.push_back(line);
  if (history.size() > kMaxHistory) history.erase(history.begin());
  historyAt_ = history.size();
  if (userInput) {
    userInput->SetText("");
    // Enter leaves the caret in the field for the next line, as a terminal does.
    if (keepEditing) {
      if (auto* es = Engine::UI::EventSystem::Current())
        es->SetSelectedGameObject(userInput->GetSceneObject());
      userInput->ActivateInputField();
    }
  }
  RunCommand(line);
}

void Console::BrowseHistory() {
  if (!userInput || !userInput->IsFocused() || history.empty()) return;
  const int up = Engine::Input::KeyPresses(Engine::Key::Up);
  const int down = Engine::Input::KeyPresses(Engine::Key::Down);
  if (up == 0 && down == 0) return;
  historyAt_ = std::min(historyAt_, history.size());
  for (int i = 0; i < up && historyAt_ > 0; ++i) --historyAt_;
  for (int i = 0; i < down && historyAt_ < history.size(); ++i) ++historyAt_;
  userInput->SetText(historyAt_ < history.size() ? history[historyAt_] : "");
}

void Console::OnFrame() {
  UpdateFps();
  if (Engine::Input::GetKeyDown(Engine::Key::BackQuote)) {
    SetShown(!Shown());
    // Opened from the keyboard, the next keys are the command: the field takes them at once.
    if (Shown() && userInput) {
      if (auto* es = Engine::UI::EventSystem::Current())
        es->SetSelectedGameObject(userInput->GetSceneObject());
      userInput->ActivateInputField();
    }
  }
  BrowseHistory();
  UpdateList();
}

void Console::UpdateFps() {
  ++fpsFrameCounter;
  fpsTimeCounter += Engine::Time::UnscaledDeltaTime();
  if (fpsTimeCounter <= kFpsWindowSeconds) return;
  // Frames over the window's own length: a slow frame can stretch it well past half a second.
  const float rate = static_cast<float>(fpsFrameCounter) / fpsTimeCounter;
  if (fpsLabel) {
    fpsLabel->text = fmt::format("FPS:\n{:.1f}", rate);
    fpsLabel->color = rate >= 30 ? kGreen : rate < 10 ? kRed : kYellow;
  }
  fpsFrameCounter = 0;
  fpsTimeCounter = 0;
}

std::string Console::DisplayDeviceID() {
  const std::string& id = Core::DeviceId();
  std::string out;
  for (size_t i = 0; i < id.size(); ++i) {
    if (i && i % 4 == 0) out += ' ';
    out += id[i];
  }
  return out;
}

std::string Console::GetSystemInfo() {
  const auto m = Engine::Application::Memory();
  return "GPU Memory: " + std::to_string(m.graphicsMemoryMB) +
         " - System Memory: " + std::to_string(m.systemMemoryMB) +
         "\nTotalAllocatedMemory: " + std::to_string(m.allocatedBytes / kMiB) +
         "\nTotalReservedMemory: " + std::to_string(m.reservedBytes / kMiB) +
         "\nTotalUnusedReservedMemory:" + std::to_string(m.unusedReservedBytes / kMiB);
}

std::string Console::InfoText() {
  std::string text = "Ver: " + Engine::Application::Version() + "\nId: " + DisplayDeviceID();
  return OnDisplayInfo ? OnDisplayInfo(text) : text;
}

}  // namespace Lumora
