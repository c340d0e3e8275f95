/*
 * Decodes the video stream of a local file into RGBA pictures, one per call, using the FFmpeg
 * libraries. Open builds the demuxer and decoder and fixes the picture size; Next feeds packets to
 * the decoder until a frame comes out, then converts it and works out its time; Rewind returns to
 * the start for another pass. All three share one Decoding object, and without it Next and Rewind
 * return false. Next also returns false at the normal end of the video, so the error text is what
 * tells a failure from the end.
 */
#include "platform/crosspromo/VideoCodec.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace Zel {

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, text, sizeof text);
  return text;
}
}  // namespace

// Owns every library object of one open file. The members start as null and the free functions
// accept null, so Open can return at any step and whatever was built so far is released.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0;
  bool flushed = false;  // the end of the file was handed to the decoder
  int64_t firstPts = AV_NOPTS_VALUE;
  // Negative means that no frame has been delivered since opening or rewinding.
  double lastSeconds = -1;

  ~Decoding() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// The video libraries behind the plugin's entry point.
class FfmpegVideoCodec : public VideoCodec {
 public:
  std::string Open(const std::string& path, int maxSide, int& width, int& height,
                   double& frameSeconds) override;
  bool Next(double& seconds, std::vector<uint8_t>& rgba, std::string& error) override;
  bool Rewind(std::string& error) override;

 private:
  std::unique_ptr<Decoding> impl_;
  int width_ = 0, height_ = 0;
  double frameSeconds_ = 1.0 / 30.0;
};

std::string FfmpegVideoCodec::Open(const std::string& path, int maxSide, int& width, int& height,
                                   double& frameSeconds) {
  // The previous file is closed first, and the new state is stored only after every step has
  // succeeded, so a failed Open leaves nothing open.
  impl_.reset();
  std::string error;
  // The library's own messages would flood the log for a damaged file; errors come back to us.
  av_log_set_level(AV_LOG_QUIET);
  auto impl = std::make_unique<Decoding>();
  AVDictionary* options = nullptr;
  // Local files only: a crafted name or playlist must not make the decoder fetch anything.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // "file:" keeps a name with a colon in it from reading as another protocol.
  int r = avformat_open_input(&impl->format, ("file:" + path).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) return error = "cannot open " + path + ": " + AvError(r);
  if ((r = avformat_find_stream_info(impl->format, nullptr)) < 0)
    return error = "no stream information in " + path + ": " + AvError(r);
  const AVCodec* decoder = nullptr;
  impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) return error = "no video stream in " + path;
  AVStream* stream = impl->format->streams[impl->stream];
  impl->codec = avcodec_alloc_context3(decoder);
  if (!impl->codec) return error = "out of memory";
  if ((r = avcodec_parameters_to_context(impl->codec, stream->codecpar)) < 0)
    return error = "bad codec parameters in " + path + ": " + AvError(r);
  // Decoding stays on the main thread: promo clips are small.
  impl->codec->thread_count = 1;
  if ((r = avcodec_open2(impl->codec, decoder, nullptr)) < 0)
    return error = "cannot decode " + path + ": " + AvError(r);
  const int w = impl->codec->width, h = impl->codec->height;
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return error = "unsupported video size " + std::to_string(w) + "x" + std::to_string(h);
  impl->timeBase = av_q2d(stream->time_base);
  // The average rate is preferred, then the stream's base rate, then 30 frames per second. A rate
  // of 30000/1001 gives about 0.0334 seconds per frame.
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  frameSeconds_ = rate.num > 0 && rate.den > 0 ? 1.0 / av_q2d(rate) : 1.0 / 30.0;
  impl->frame = av_frame_alloc();
  impl->packet = av_packet_alloc();
  if (!impl->frame || !impl->packet) return error = "out of memory";
  width = width_ = w;
  height = height_ = h;
  frameSeconds = frameSeconds_;
  impl_ = std::move(impl);
  return {};
}

bool FfmpegVideoCodec::Next(double& seconds, std::vector<uint8_t>& rgba, std::string& error) {
  if (!impl_) return false;
  Decoding& d = *impl_;
  for (;;) {
    // Frames are asked for before packets are sent, because one packet may yield several frames or
    // none. EAGAIN means the decoder needs more input, so the loop goes on to read a packet.
    int r = avcodec_receive_frame(d.codec, d.frame);
    if (r == 0) break;
    if (r == AVERROR_EOF) return false;
    if (r != AVERROR(EAGAIN)) {
      error = "decoding failed: " + AvError(r);
      return false;
    }
    if (d.flushed) return false;
    r = av_read_frame(d.format, d.packet);
    if (r < 0) {
      // End of the file (or a read error): drain the frames the decoder still holds.
      if (r != AVERROR_EOF) error = "reading failed: " + AvError(r);
      d.flushed = true;
      // A null packet puts the decoder into draining: the next passes collect its remaining frames
      // until it reports the end of the stream.
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (d.packet->stream_index == d.stream) {
      r = avcodec_send_packet(d.codec, d.packet);
      // A damaged packet is skipped; the next key frame recovers.
      if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) {
        av_packet_unref(d.packet);
        error = "decoding failed: " + AvError(r);
        return false;
      }
    }
    // Each packet read holds a reference to its data, including those of other streams such as
    // sound, so it is released here before the next read.
    av_packet_unref(d.packet);
  }
  AVFrame* f = d.frame;
  // The output buffer and the size reported by Open are fixed, so a frame of another size ends
  // decoding instead of being scaled.
  if (f->width != width_ || f->height != height_) {
    av_frame_unref(f);
    error = "the video changes size";
    return false;
  }
  // The scaler is reused while size and format stay the same and is rebuilt when the pixel format
  // changes.
  d.scaler = sws_getCachedContext(d.scaler, f->width, f->height,
                                  static_cast<AVPixelFormat>(f->format), width_, height_,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.scaler) {
    av_frame_unref(f);
    error = "unsupported pixel format";
    return false;
  }
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  // RGBA is packed into a single plane without row padding: a picture 640 wide has rows of 2560
  // bytes.
  uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
  int strides[4] = {width_ * 4, 0, 0, 0};
  sws_scale(d.scaler, f->data, f->linesize, 0, height_, planes, strides);
  int64_t pts = f->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = f->pts;
  if (pts != AV_NOPTS_VALUE && d.firstPts == AV_NOPTS_VALUE) d.firstPts = pts;
  // Times count from the first timestamp seen, so a file that doesn't start at zero still plays
  // from 0. With a time base of 1/12800, a first timestamp of 512 and a current one of 1024 give
  // 0.04 seconds. A frame without a timestamp is placed one frame length after the previous one,
  // or at 0 if it is the first.
  if (pts != AV_NOPTS_VALUE)
    seconds = static_cast<double>(pts - d.firstPts) * d.timeBase;
  else
    seconds = d.lastSeconds < 0 ? 0 : d.lastSeconds + frameSeconds_;
  d.lastSeconds = seconds;
  av_frame_unref(f);
  return true;
}

bool FfmpegVideoCodec::Rewind(std::string& error) {
  if (!impl_) return false;
  Decoding& d = *impl_;
  int r = av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD);
  if (r < 0) r = avformat_seek_file(d.format, d.stream, INT64_MIN, 0, 0, 0);
  if (r < 0) {
    error = "cannot rewind: " + AvError(r);
    return false;
  }
  // The decoder still holds frames from before the seek, or has finished draining; without this
  // flush it would return old pictures or go on reporting the end. firstPts is kept, so times
  // after a rewind use the same origin.
  avcodec_flush_buffers(d.codec);
  d.flushed = false;
  d.lastSeconds = -1;
  return true;
}

}  // namespace Zel

// C linkage keeps the symbol's name unmangled, so it can be looked up by name. The caller owns the
// returned object.
extern "C" Zel::VideoCodec* ZelCreateVideoCodec() {
  return new Zel::FfmpegVideoCodec();
}
