#pragma once
// The decoding half of VideoDecoder. It lives in a plugin (libzel_video.so) so that the video
// libraries and the codecs they pull in (dozens of shared objects) are only loaded when a video
// first plays, not at every start of the game.
#include <cstdint>
#include <string>
#include <vector>

namespace Zel {

class VideoCodec {
 public:
  virtual ~VideoCodec() = default;
  // Opens the file's best video stream. Empty on success, else why not.
  virtual std::string Open(const std::string& path, int maxSide, int& width, int& height,
                           double& frameSeconds) = 0;
  // The next frame as RGBA8 (top row first) and its time from the start; false at the end or on
  // an error (then `error` says which).
  virtual bool Next(double& seconds, std::vector<uint8_t>& rgba, std::string& error) = 0;
  virtual bool Rewind(std::string& error) = 0;
};

}  // namespace Zel

// The plugin's one entry point: a new codec, owned by the caller.
extern "C" Zel::VideoCodec* ZelCreateVideoCodec();
