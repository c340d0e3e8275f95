#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Window;
class SdlInputSource;

// The drawing slot of the frame: pumps the window's events at the start of the frame, draws
// every camera and then the UI in the draw phase, takes screenshots from the back buffer before
// presenting, and presents at the end of the frame. F12 saves a screenshot into the data folder.
class Renderer : public Subsystem {
 public:
  using UiSource = std::function<const std::vector<UiDrawList>&()>;

  // window and input may be none (headless or offscreen without input).
  Renderer(std::unique_ptr<RenderBackend> backend, std::unique_ptr<Window> window = nullptr,
           std::shared_ptr<SdlInputSource> input = nullptr);
  ~Renderer() override;

  static Renderer* Current();
  // Told of every F12 screenshot once written: its path, or empty on failure (the game shows
  // a message).
  static inline std::function<void(const std::string&)> onKeyScreenshot;

  RenderBackend& Backend() { return *backend_; }
  Window* GetWindow() { return window_.get(); }
  bool DrawsPixels() const { return backend_->DrawsPixels(); }

  // Where the UI lists come from (the UI toolkit installs its collector).
  void SetUiSource(UiSource source) { uiSource_ = std::move(source); }
  // Where F12 screenshots go: the application's data folder unless told otherwise.
  void SetDataFolderProvider(std::function<std::string()> p) { dataFolder_ = std::move(p); }
  std::string DataFolder() const;
  // Sleeps to the loop's target frame rate after presenting (for windows without vsync).
  void SetFramePacing(bool on) { pacing_ = on; }

  // Writes a PNG of the next frame drawn. The callback gets the path, or empty on failure.
  void RequestScreenshot(std::string path, std::function<void(const std::string&)> done = {});
  // Draws the current state again and writes it now; false when nothing can be drawn.
  bool SaveScreenshotNow(const std::string& path);

  int64_t FramesDrawn() const { return framesDrawn_; }
  // What the last frame drawn cost, and the same as one short line for the console and --profile.
  RenderStats LastStats() const { return backend_->Stats(); }
  std::string StatsLine() const;

  void OnBeginFrame() override;
  void OnDraw() override;
  void OnEndFrame() override;
  void OnQuit() override;

 private:
  bool WriteCurrentFrame(const std::string& path);
  void Draw();

  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<Window> window_;
  std::shared_ptr<SdlInputSource> input_;
  UiSource uiSource_;
  std::function<std::string()> dataFolder_;
  struct Pending {
    std::string path;
    std::function<void(const std::string&)> done;
  };
  std::vector<Pending> pending_;
  bool pacing_ = false;
  double nextFrameAt_ = -1;
  bool quitShotTaken_ = false;
  int64_t framesDrawn_ = 0;
  int profileFrames_ = 0;
  double profileDrawMs_ = 0;
};

}  // namespace Engine
