#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/RenderTexture.h"
#include "platform/crosspromo/VideoDecoder.h"

namespace Zel {

// Plays a local video file into a render texture, frame by frame on the game clock. Play()
// prepares the file at the next frame (prepareCompleted, with the first frame already in the
// texture), then the frames follow game time; at the end the video loops or stops, and
// loopPointReached is raised either way. The texture is published under textureName, so a
// material showing "RenderTextures/<textureName>" shows the video.
class VideoPlayer : public Engine::Component {
 public:
  // A file path or a file:// address; other schemes are refused (the player never streams).
  std::string url;
  bool playOnAwake = false;
  bool isLooping = false;
  float playbackSpeed = 1;
  std::string textureName;
  ZEL_FIELDS(Engine::Component, url, playOnAwake, isLooping, playbackSpeed, textureName)

  Engine::Event<VideoPlayer*> prepareCompleted;
  Engine::Event<VideoPlayer*> loopPointReached;
  Engine::Event<VideoPlayer*, const std::string&> errorReceived;

  // Plays url from the start, or resumes a paused video of the same url.
  void Play();
  void Pause();
  // Closes the file; the texture keeps the last frame.
  void Stop();
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPrepared() const { return state_ == State::Playing || state_ == State::Paused; }
  // Seconds into the video.
  double Time() const { return time_; }
  int Width() const { return decoder_.Width(); }
  int Height() const { return decoder_.Height(); }
  // Frames written into the texture since the last prepare.
  uint64_t FramesShown() const { return framesShown_; }
  // The texture the frames land in (none before the first prepare).
  const std::shared_ptr<Engine::RenderTexture>& TargetTexture() const { return texture_; }

  // The file path an address stands for, or empty when the player may not open it.
  static std::string PathOf(const std::string& url);

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Preparing, Playing, Paused };
  bool Prepare();
  void Fail(const std::string& error);
  void Show(const VideoDecoder::Frame& frame);
  bool ReachEnd();

  State state_ = State::Stopped;
  VideoDecoder decoder_;
  std::string preparedUrl_;
  VideoDecoder::Frame next_;
  bool hasNext_ = false;
  double time_ = 0;
  double end_ = 0;  // when the last shown frame has had its time
  uint64_t framesShown_ = 0;
  std::shared_ptr<Engine::RenderTexture> texture_;
};

}  // namespace Zel
