#include "frame/console/Console.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaClass.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "frame/Core.h"
#include "frame/DeviceClock.h"
#include "frame/PlatformFacts.h"
#include "frame/StorageEx.h"

namespace Lumora {

ZEL_CONSOLE_COMMAND(Console::SaveLog, "save", "log");
ZEL_CONSOLE_COMMAND(Console::ClearCache, "clear", "cache");
ZEL_CONSOLE_COMMAND(Console::ClearData, "clear", "data");
ZEL_CONSOLE_COMMAND(Console::PathData, "path", "data");
ZEL_CONSOLE_COMMAND(Console::PathCache, "path", "cache");
ZEL_CONSOLE_COMMAND(Engine::Time::SetTimeScale, "time", "scale", "", {"scale"});

std::function<std::string(const std::string&)> Console::OnDisplayInfo;
Engine::Ref<Console> Console::instance;
float Console::fpsTimeCounter = 0;
int Console::fpsFrameCounter = 0;
int Console::maxTextLength = Console::kMaxTextLength;
int Console::threadCounter = 0;
Engine::Ref<Engine::UI::Text> Console::textVisual;
std::vector<Console::LogText> Console::textList;
std::vector<std::string> Console::history;

namespace {

// Messages from any thread wait here for the main thread.
std::mutex threadedMutex;
std::deque<Console::Pending> threadedList;
// Set while a console captures the log; messages arriving while it is off are dropped.
std::atomic<bool> capturing{false};

constexpr float kRefreshSeconds = 0.5f;
constexpr float kFpsWindowSeconds = 0.5f;
constexpr float kEmptyContentHeight = 10;
constexpr float kBottomSlack = 10;
constexpr int64_t kMiB = 1024 * 1024;
// .NET-style ticks: 100 ns since 0001-01-01, the stamp in saved log names.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;

std::string Lower(std::string s) {
  return ConsoleAttribute::Lower(std::move(s));
}

std::vector<std::string> SplitAtSpaces(const std::string& line) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t space = line.find(' ', start);
    pieces.push_back(
        line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) return pieces;
    start = space + 1;
  }
}

template <class T>
T ParseOrZero(const std::string& s) {
  T value{};
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  if (begin != end && *begin == '+') ++begin;  // "+5" is a number too
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && begin != end ? value : T{};
}

// The byte where the last `count` bytes start, moved forward to a UTF-8 character boundary. Text
// that is not UTF-8 may have no boundary there: the plain cut then, so every split makes progress.
size_t TailStart(const std::string& text, size_t count) {
  const size_t cut = text.size() - count;
  size_t at = cut;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at < text.size() ? at : cut;
}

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

std::string Console::LogText::ShownText() const {
  return repeated < 2 ? text : "(" + std::to_string(repeated) + ") " + text;
}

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

  Queue("Start Version " + Engine::Application::Version() + " on " + Core::DeviceId() +
            " based on " + Core::BaseDeviceId() + " at " + DeviceClock::Now().ToString(),
        kGreen);
  capturing = true;
  logCallback_ = Engine::Log::AddCallback(
      [](Engine::LogLevel level, const std::string& message, const std::string& stackTrace) {
        if (!capturing || message.empty()) return;
        if (level == Engine::LogLevel::Info) {
          Queue(message, kWhite);
          return;
        }
        std::string text = stackTrace.empty() ? message : message + "\n" + stackTrace;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        Queue(std::move(text), level == Engine::LogLevel::Warning ? kYellow : kRed);
      });

  if (Engine::RectTransform* content = ContentOf(scrollbox.Get());
      content && content->GetTransform().ChildCount() > 0) {
    Engine::SceneObject* line = content->GetTransform().GetChild(0)->GetSceneObject();
    textVisual = line->GetComponent<Engine::UI::Text>();
    if (textVisual) textVisual->text.clear();
  }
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
  capturing = false;
  // After this returns no log callback of ours runs on any thread.
  Engine::Log::RemoveCallback(logCallback_);
  {
    std::lock_guard lock(threadedMutex);
    threadedList.clear();
  }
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
  if (Engine::Input::GetKeyDown(Engine::Key::BackQuote)) SetShown(!Shown());
  BrowseHistory();
  if (++threadCounter % 3 != 0) return;
  Engine::RectTransform* content = ContentOf(scrollbox.Get());
  const float oldHeight = content ? content->SizeDelta().y : 0;
  const float oldPosition = content ? content->AnchoredPosition().y : 0;
  MoveOnePending();
  LayoutEntries(oldHeight, oldPosition);
  RecycleLabels();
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

void Console::Queue(std::string text, const glm::vec4& color) {
  std::lock_guard lock(threadedMutex);
  threadedList.push_back({std::move(text), color});
}

size_t Console::PendingCount() {
  std::lock_guard lock(threadedMutex);
  return threadedList.size();
}

void Console::MoveOnePending() {
  Pending next;
  {
    std::lock_guard lock(threadedMutex);
    if (threadedList.empty()) return;
    next = std::move(threadedList.front());
    threadedList.pop_front();
  }
  Add(next.text, next.color);
}

void Console::Add(const std::string& text, const glm::vec4& color) {
  const size_t cap = static_cast<size_t>(std::max(1, maxTextLength));
  if (text.size() > cap) {
    const size_t tail = TailStart(text, cap);
    Add(text.substr(0, tail), color);
    AddOne(text.substr(tail), color);
    return;
  }
  AddOne(text, color);
}

void Console::AddOne(const std::string& text, const glm::vec4& color) {
  if (!textList.empty() && textList.back().text == text) {
    LogText& last = textList.back();
    ++last.repeated;
    if (Engine::UI::Text* label = last.visual.Get()) {
      label->text = last.ShownText();
      last.height = label->PreferredHeight();
    } else {
      last.height = MeasureHeight(last.ShownText());
    }
    return;
  }
  LogText entry;
  entry.text = text;
  entry.color = color;
  entry.height = MeasureHeight(text);
  textList.push_back(std::move(entry));
}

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
  for (auto& e : textList)
    if (e.visual) Engine::World::Get().DestroyNow(e.visual->GetSceneObject());
  textList.clear();
  Console* c = instance.Get();
  if (Engine::RectTransform* content = c ? ContentOf(c->scrollbox.Get()) : nullptr) {
    content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, kEmptyContentHeight);
    content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
  }
}

void Console::ResetLog() {
  {
    std::lock_guard lock(threadedMutex);
    threadedList.clear();
  }
  for (auto& e : textList)
    if (e.visual) Engine::World::Get().DestroyNow(e.visual->GetSceneObject());
  textList.clear();
  history.clear();
  fpsTimeCounter = 0;
  fpsFrameCounter = 0;
  threadCounter = 0;
  maxTextLength = kMaxTextLength;
}

void Console::RunCommand(const std::string& str) {
  if (Lower(str) == "help") {
    std::string text = methods().empty() ? "No command founded!" : "List of commands:\n";
    for (const auto& m : methods()) text += m.space + " " + m.name + " " + m.help + "\n";
    Engine::Log::Info(text);
    return;
  }
  Engine::Log::Info("Execute: " + str);
  const std::vector<std::string> pieces = SplitAtSpaces(str);
  if (pieces.size() < 2) {
    Engine::Log::Info("Nothing to execute!");
    return;
  }
  const std::string space = Lower(pieces[0]);
  const std::string name = Lower(pieces[1]);
  auto found = std::find_if(methods().begin(), methods().end(), [&](const MethodObject& m) {
    return m.space == space && m.name == name;
  });
  if (found == methods().end()) {
    Engine::Log::Info("Command not found!");
    return;
  }
  const MethodObject& m = *found;
  if (!m.isStatic || !m.call) {
    Engine::Log::Info("Function is not static!");
    return;
  }
  std::vector<ConsoleArgument> args;
  if (!m.parameters.empty()) {
    if (pieces.size() != m.parameters.size() + 2) {
      Engine::Log::Info("Mismatched parameters!\n" + m.space + " " + m.name + " " + m.help);
      return;
    }
    for (size_t i = 0; i < m.parameters.size(); ++i) {
      const std::string& piece = pieces[i + 2];
      ConsoleArgument a;
      a.kind = m.parameters[i];
      switch (a.kind) {
        case ConsoleArgument::Kind::Bool:
          a.b = Lower(piece) == "true";
          break;
        case ConsoleArgument::Kind::Int:
          a.i = ParseOrZero<int>(piece);
          break;
        case ConsoleArgument::Kind::Float:
          a.f = ParseOrZero<float>(piece);
          break;
        case ConsoleArgument::Kind::String:
          a.s = piece;
          break;
        case ConsoleArgument::Kind::Other:
          Engine::Log::Info("Not a type value!");
          return;
      }
      args.push_back(std::move(a));
    }
  }
  try {
    m.call(args);
  } catch (const std::exception& e) {
    Engine::Log::Error("Command " + m.space + " " + m.name + " failed: " + e.what());
  }
}

void Console::SaveLog() {
  std::string text;
  for (const auto& e : textList) {
    for (char ch : e.ShownText()) {
      if (ch == '\n') text += '\r';
      text += ch;
    }
    text += "\r\n";
  }
  const DeviceClock::DateTime now = DeviceClock::Now();
  const int64_t localSeconds = DeviceClock::UnixSeconds() + now.utcOffsetSeconds;
  int64_t ticks = (localSeconds + kUnixEpochSeconds) * kTicksPerSecond;
  const std::string folder = Engine::Application::CachePath();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto pathFor = [&](int64_t t) {
    return (std::filesystem::path(folder) / ("log" + std::to_string(t) + ".txt")).string();
  };
  // The clock reads whole seconds: a second save within one keeps the first file.
  while (std::filesystem::exists(pathFor(ticks), ec)) ++ticks;
  const std::string path = pathFor(ticks);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    Engine::Log::Error("Can't save the file: " + path);
    return;
  }
  Engine::Log::Info("Saved to " + path);
  std::string shared = text;
  if (logAttachment) {
    const std::string attachment = logAttachment();
    if (!attachment.empty()) shared += "\r\n" + attachment;
  }
  ShareText(Engine::Application::ProductName() + " " + Engine::Application::Version(), shared);
}

void Console::ShareText(const std::string& title, const std::string& message) {
  try {
    Engine::JavaClass intentClass("android.content.Intent");
    Engine::JavaObject intent = Engine::JavaObject::New("android.content.Intent");
    intent.Call<Engine::JavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    if (!title.empty())
      intent.Call<Engine::JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TITLE"),
                                      title);
    intent.Call<Engine::JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"),
                                    message);
    intent.Call<Engine::JavaObject>("setType", std::string("text/plain"));
    Engine::Bridge::CurrentActivity().Call("startActivity", intent);
  } catch (...) {
    // Sharing is best effort: no share sheet is no problem for the game.
  }
}

void Console::ClearCache() {
  Engine::KeyValueStore::Main().DeleteAll();
  std::error_code ec;
  const std::string cache = PlatformFacts::TemporaryCachePath();
  for (std::filesystem::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
    if (PlatformFacts::IsPlatformFile(it->path().string())) continue;
    std::error_code rec;
    std::filesystem::remove_all(it->path(), rec);
  }
  Engine::Log::Info("Cache Cleared");
}

void Console::ClearData() {
  ClearCache();
  StorageEx::ClearData();
  Engine::Log::Info("Data Cleared");
}

void Console::PathData() {
  Engine::Log::Info(Engine::Application::DataPath());
}

void Console::PathCache() {
  Engine::Log::Info(Engine::Application::CachePath());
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
