#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zel {

// Reads the frames of a local video file in order, as RGBA8 pixels (top row first). Only files
// are opened: the decoder never reaches the network, whatever the name looks like.
class VideoDecoder {
 public:
  struct Frame {
    double seconds = 0;  // presentation time from the start of the video
    std::vector<uint8_t> rgba;
  };

  // Larger videos are refused rather than allocated.
  static constexpr int kMaxSide = 4096;

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file's best video stream. Empty on success, else why not.
  std::string Open(const std::string& path);
  void Close();
  bool IsOpen() const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // How long one frame shows when the file does not say otherwise.
  double FrameSeconds() const { return frameSeconds_; }

  // The next frame; false at the end of the video or on a decoding error (see Error()).
  bool Next(Frame& frame);
  // Back to the first frame.
  bool Rewind();
  const std::string& Error() const { return error_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  double frameSeconds_ = 1.0 / 30.0;
  std::string error_;
};

}  // namespace Zel
