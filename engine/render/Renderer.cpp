/*
 * Runs the frame's drawing side: window events at the start, then the backend's draw, then any
 * queued screenshots, and last the present and frame pacing. Screenshots are read between draw and
 * present, since the backend can only hand back a frame not yet presented. The most recently built
 * renderer is the one Current returns. With a null backend the same steps run but yield no pixels.
 */
#include "engine/render/Renderer.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Window.h"

namespace Engine {

namespace {
Renderer* current = nullptr;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, std::unique_ptr<Window> window,
                   std::shared_ptr<SdlInputSource> input)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()),
      window_(std::move(window)),
      input_(std::move(input)) {
  current = this;
}

Renderer::~Renderer() {
  // A newer renderer may have taken over already, and its pointer must survive this one's end.
  if (current == this) current = nullptr;
  // GL objects go before the context that owns them.
  backend_.reset();
  window_.reset();
}

Renderer* Renderer::Current() {
  return current;
}

std::string Renderer::DataFolder() const {
  if (dataFolder_) return dataFolder_();
  return Application::DataPath();
}

void Renderer::RequestScreenshot(std::string path, std::function<void(const std::string&)> done) {
  // Only queued here; OnDraw writes it after the next frame is drawn and then calls done.
  pending_.push_back({std::move(path), std::move(done)});
}

std::string Renderer::StatsLine() const {
  const RenderStats st = LastStats();
  return fmt::format("draw calls {}, triangles {}, culled {}", st.drawCalls, st.triangles,
                     st.culled);
}

void Renderer::OnBeginFrame() {
  if (window_) window_->PumpEvents(input_.get());
}

void Renderer::Draw() {
  const std::vector<UiDrawList>* ui = nullptr;
  // The UI lists are collected only when they will be seen. The pointer refers to the source's own
  // vector, which must stay unchanged until DrawFrame returns.
  if (uiSource_ && backend_->DrawsPixels()) ui = &uiSource_();
  backend_->DrawFrame(ui);
}

bool Renderer::WriteCurrentFrame(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!backend_->ReadPixels(rgba, w, h)) {
    Log::Warning("No screenshot without a renderer that draws: " + path);
    return false;
  }
  return WritePng(path, w, h, rgba);
}

void Renderer::OnDraw() {
  const auto drawStart = std::chrono::steady_clock::now();
  Draw();
  ++framesDrawn_;
  if (RunOptions::Current().profile && backend_->DrawsPixels()) {
    // A line a second of game frames: what the frame drew, and the draw phase's own time.
    profileDrawMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart)
            .count();
    // The logged draw time is the mean of 60 frames, while the counts describe the last one alone.
    if (++profileFrames_ == 60) {
      Log::Info(fmt::format("[Render] frame {}: {}, draw {:.2f} ms", Time::FrameCount(),
                            StatsLine(), profileDrawMs_ / profileFrames_));
      profileFrames_ = 0;
      profileDrawMs_ = 0;
    }
  }
  if (Input::GetKeyDown(Key::F12)) {
    const std::string path =
        (std::filesystem::path(DataFolder()) / fmt::format("Screenshot_{}.png", Time::FrameCount()))
            .string();
    // onKeyScreenshot is looked up when the picture is done, not when the key goes down.
    pending_.push_back({path, [](const std::string& written) {
                          if (onKeyScreenshot) onKeyScreenshot(written);
                        }});
  }
  // The --screenshot flag with --frames: the last frame is this one.
  const RunOptions& o = RunOptions::Current();
  // quitShotTaken_ is shared with OnQuit, so the flag's picture is taken once, either here or
  // there.
  if (!o.screenshot.empty() && o.frames > 0 && Time::FrameCount() == o.frames && !quitShotTaken_) {
    quitShotTaken_ = true;
    pending_.push_back({o.screenshot, {}});
  }
  if (pending_.empty()) return;
  // The queue is emptied before the callbacks run. A callback that requests another screenshot
  // then adds to the next frame's queue instead of growing the vector being looped over.
  auto work = std::move(pending_);
  pending_.clear();
  for (auto& p : work) {
    const bool ok = WriteCurrentFrame(p.path);
    if (ok) Log::Info("Screenshot saved: " + p.path);
    // An empty path tells the callback that the write failed.
    if (p.done) p.done(ok ? p.path : std::string());
  }
}

bool Renderer::SaveScreenshotNow(const std::string& path) {
  if (!backend_->DrawsPixels()) {
    Log::Warning("No screenshot without a renderer that draws: " + path);
    return false;
  }
  // Draws afresh, because the last frame may already have been presented and can't be read back.
  // This extra draw isn't counted in framesDrawn_.
  Draw();
  const bool ok = WriteCurrentFrame(path);
  if (ok) Log::Info("Screenshot saved: " + path);
  return ok;
}

void Renderer::OnEndFrame() {
  backend_->Present();
  // A virtual clock doesn't follow real time, so sleeping would only slow the run.
  if (!pacing_ || !window_ || EngineLoop::Get().GetClock().IsVirtual()) return;
  const int fps =
      EngineLoop::Get().TargetFrameRate() > 0 ? EngineLoop::Get().TargetFrameRate() : 60;
  const double period = 1.0 / fps, now = SteadySeconds();
  // Deadlines advance by whole periods, so small delays are absorbed. At 60 fps the period is 16.7
  // ms: a frame 5 ms late sleeps 11.7 ms, but one 40 ms late restarts the schedule from now. A
  // negative nextFrameAt_ also starts it afresh.
  if (nextFrameAt_ < 0 || now - nextFrameAt_ > period) nextFrameAt_ = now;  // late: no catch-up
  nextFrameAt_ += period;
  if (nextFrameAt_ > now)
    std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
}

void Renderer::OnQuit() {
  // A run stopped by time or by the window still leaves its last frame behind when asked.
  const RunOptions& o = RunOptions::Current();
  // Skipped when OnDraw already took the picture for the final frame.
  if (!o.screenshot.empty() && !quitShotTaken_ && backend_->DrawsPixels()) {
    quitShotTaken_ = true;
    SaveScreenshotNow(o.screenshot);
  }
}

}  // namespace Engine
