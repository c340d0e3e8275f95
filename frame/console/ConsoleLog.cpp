#include "frame/console/Console.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "frame/Core.h"
#include "frame/DeviceClock.h"

// The console's log: what the game logs, from any thread, kept as coloured entries; long texts
// split, repeats counted.
namespace Lumora {

int Console::maxTextLength = Console::kMaxTextLength;
int Console::threadCounter = 0;
std::vector<Console::LogText> Console::textList;

namespace {

// Messages from any thread wait here for the main thread.
std::mutex threadedMutex;
std::deque<Console::Pending> threadedList;
// Set while a console captures the log; messages arriving while it is off are dropped.
std::atomic<bool> capturing{false};

// The byte where the last `count` bytes start, moved forward to a UTF-8 character boundary. Text
// that is not UTF-8 may have no boundary there: the plain cut then, so every split makes progress.
size_t TailStart(const std::string& text, size_t count) {
  const size_t cut = text.size() - count;
  size_t at = cut;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at < text.size() ? at : cut;
}

}  // namespace

void Console::StartCapture() {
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
}

void Console::StopCapture() {
  capturing = false;
  // After this returns no log callback of ours runs on any thread.
  Engine::Log::RemoveCallback(logCallback_);
  std::lock_guard lock(threadedMutex);
  threadedList.clear();
}

std::string Console::LogText::ShownText() const {
  return repeated < 2 ? text : "(" + std::to_string(repeated) + ") " + text;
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

}  // namespace Lumora
