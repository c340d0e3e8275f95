/*
 * Drives a video through four states and writes its frames into a shared texture. Play only
 * requests preparation; the next OnFrame opens the file, shows the first frame and raises
 * prepareCompleted. From then on next_ holds one frame decoded ahead, and OnFrame shows it once
 * time_ reaches it. Handlers may call Play or Stop, so state is settled before events are raised.
 */
#include "platform/crosspromo/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Zel {

std::string VideoPlayer::PathOf(const std::string& url) {
  static const std::string kFile = "file://";
  if (url.rfind(kFile, 0) == 0) return url.substr(kFile.size());
  if (url.find("://") != std::string::npos || url.find(':') == 0) return {};
  return url;
}

void VideoPlayer::OnStart() {
  if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::Play() {
  if (state_ == State::Paused && preparedUrl_ == url) {
    state_ = State::Playing;
    return;
  }
  // The file opens at the next frame, as a phone's player prepares asynchronously.
  state_ = State::Preparing;
}

void VideoPlayer::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::Stop() {
  state_ = State::Stopped;
  decoder_.Close();
  hasNext_ = false;
  preparedUrl_.clear();
  time_ = 0;
}

void VideoPlayer::OnDisable() {
  Stop();
}

void VideoPlayer::OnDestroy() {
  // Another player may have published its own texture under the same name since; that one must
  // stay.
  if (texture_ && !textureName.empty() && Engine::RenderTexture::Find(textureName) == texture_)
    Engine::RenderTexture::Publish(textureName, nullptr);
}

void VideoPlayer::Fail(const std::string& error) {
  // Stopping comes first, so that a Play call from an error handler is not undone.
  Stop();
  Engine::Log::Error("[VideoPlayer] " + error);
  errorReceived.Invoke(this, error);
}

bool VideoPlayer::Prepare() {
  Stop();
  const std::string path = PathOf(url);
  if (path.empty()) {
    Fail("cannot play " + (url.empty() ? std::string("an empty address") : url));
    return false;
  }
  if (std::string error = decoder_.Open(path); !error.empty()) {
    Fail(error);
    return false;
  }
  if (!decoder_.Next(next_)) {
    Fail(decoder_.Error().empty() ? "no frames in " + path : decoder_.Error());
    return false;
  }
  if (!texture_)
    texture_ = std::make_shared<Engine::RenderTexture>(decoder_.Width(), decoder_.Height());
  else if (texture_->Width() != decoder_.Width() || texture_->Height() != decoder_.Height())
    texture_->Resize(decoder_.Width(), decoder_.Height());
  if (!textureName.empty()) Engine::RenderTexture::Publish(textureName, texture_);
  preparedUrl_ = url;
  framesShown_ = 0;
  time_ = 0;
  hasNext_ = true;
  Show(next_);
  hasNext_ = decoder_.Next(next_);
  state_ = State::Playing;
  return true;
}

void VideoPlayer::Show(const VideoDecoder::Frame& frame) {
  texture_->WritePixels(frame.rgba.data(), frame.rgba.size());
  ++framesShown_;
  end_ = frame.seconds + decoder_.FrameSeconds();
}

bool VideoPlayer::ReachEnd() {
  if (!isLooping) {
    Stop();
    loopPointReached.Invoke(this);
    return true;
  }
  // Subtracting the length keeps the overshoot: if the video ends at 2.0 s and time_ is 2.03, the
  // next round starts at 0.03 and loops do not drift.
  const double length = std::max(end_, decoder_.FrameSeconds());
  if (!decoder_.Rewind() || !decoder_.Next(next_)) {
    Fail(decoder_.Error().empty() ? "cannot loop " + preparedUrl_ : decoder_.Error());
    return true;
  }
  hasNext_ = true;
  time_ = std::max(0.0, time_ - length);
  loopPointReached.Invoke(this);
  // True tells OnFrame to leave its loop, here because a handler stopped, paused or restarted the
  // player.
  return state_ != State::Playing;
}

void VideoPlayer::OnFrame() {
  if (state_ == State::Preparing) {
    if (Prepare()) prepareCompleted.Invoke(this);
    return;
  }
  if (state_ != State::Playing) return;
  time_ += static_cast<double>(Engine::Time::DeltaTime()) * playbackSpeed;
  // Frames whose time has come are decoded in order; only the latest one is shown.
  const VideoDecoder::Frame* due = nullptr;
  VideoDecoder::Frame shown;
  for (;;) {
    // With frames at 0.04, 0.08 and 0.12 s and time_ at 0.10, the first two are taken, only 0.08
    // is shown and 0.12 waits in next_.
    while (hasNext_ && next_.seconds <= time_) {
      std::swap(shown, next_);
      due = &shown;
      hasNext_ = decoder_.Next(next_);
    }
    if (due) {
      Show(*due);
      due = nullptr;
    }
    // The last frame keeps its full display time: without a next frame, the end is handled only
    // once time_ reaches end_.
    if (hasNext_ || time_ < end_) return;
    if (!decoder_.Error().empty()) {
      Fail(decoder_.Error());
      return;
    }
    if (ReachEnd()) return;
  }
}

}  // namespace Zel
