/*
 * Encodes solid-colour pictures as MPEG-4 into an mp4 file through libavcodec and libavformat.
 * WriteTestVideo sets up the muxer and encoder, writes the header, sends one frame per colour
 * while Writer drains the packets, then flushes and writes the trailer. TestVideoBytes does the
 * same and reads the file back.
 */
#include "tests/platform/crosspromo/TestVideo.h"

#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace CrossPromoTest {

namespace {
// Owns the libav objects, so each early error return frees what was made so far; the free
// functions accept null.
struct Writer {
  AVFormatContext* out = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* stream = nullptr;
  ~Writer() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // The output file hangs off the format context, so it is closed before the context is freed.
    if (out && out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
  }
  bool Drain() {
    for (;;) {
      int r = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another frame, EOF that the flush is finished; both end a
      // drain normally.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // The muxer may have replaced the stream's time base in the header call, so timestamps
      // counted in 1/fps are converted to it.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
  }
};
}  // namespace

std::string WriteTestVideo(const std::string& path, const std::vector<Rgb>& frames, int fps,
                           int width, int height) {
  Writer w;
  if (avformat_alloc_output_context2(&w.out, nullptr, "mp4", path.c_str()) < 0)
    return "no mp4 muxer";
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) return "no mpeg4 encoder";
  w.stream = avformat_new_stream(w.out, nullptr);
  w.codec = avcodec_alloc_context3(encoder);
  w.codec->width = width;
  w.codec->height = height;
  w.codec->time_base = AVRational{1, fps};
  w.codec->framerate = AVRational{fps, 1};
  w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // Each picture is a key frame, so none is predicted from the colour before it.
  w.codec->gop_size = 1;
  w.codec->bit_rate = 400000;
  if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.codec, encoder, nullptr) < 0) return "cannot open the encoder";
  // Copied after opening, when the encoder has filled in its header data.
  avcodec_parameters_from_context(w.stream->codecpar, w.codec);
  w.stream->time_base = w.codec->time_base;
  w.stream->avg_frame_rate = w.codec->framerate;
  if (avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(w.out, nullptr) < 0) return "cannot write the header";
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  w.frame->format = AV_PIX_FMT_YUV420P;
  w.frame->width = width;
  w.frame->height = height;
  if (av_frame_get_buffer(w.frame, 0) < 0) return "no frame buffer";
  for (size_t i = 0; i < frames.size(); ++i) {
    // The encoder may still hold the previous picture's buffer.
    av_frame_make_writable(w.frame);
    const double r = frames[i][0], g = frames[i][1], b = frames[i][2];
    // BT.601 limited range, as the decoder's conversion expects by default.
    const auto y = static_cast<uint8_t>(16 + 0.257 * r + 0.504 * g + 0.098 * b);
    // For {220, 30, 30} the three formulas give y = 90, u = 99 and v = 211.
    const auto u = static_cast<uint8_t>(128 - 0.148 * r - 0.291 * g + 0.439 * b);
    const auto v = static_cast<uint8_t>(128 + 0.439 * r - 0.368 * g - 0.071 * b);
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x) w.frame->data[0][row * w.frame->linesize[0] + x] = y;
    for (int row = 0; row < height / 2; ++row)
      for (int x = 0; x < width / 2; ++x) {
        w.frame->data[1][row * w.frame->linesize[1] + x] = u;
        w.frame->data[2][row * w.frame->linesize[2] + x] = v;
      }
    // Counted in units of 1/fps: at 10 fps, picture 3 starts at 0.3 s.
    w.frame->pts = static_cast<int64_t>(i);
    if (avcodec_send_frame(w.codec, w.frame) < 0 || !w.Drain()) return "encoding failed";
  }
  if (avcodec_send_frame(w.codec, nullptr) < 0 || !w.Drain()) return "encoding failed";
  // The mp4 index is written here; without it the file does not play.
  if (av_write_trailer(w.out) < 0) return "cannot write the trailer";
  return {};
}

std::string TestVideoBytes(const std::string& scratchPath, const std::vector<Rgb>& frames,
                           int fps) {
  if (!WriteTestVideo(scratchPath, frames, fps).empty()) return {};
  std::ifstream in(scratchPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace CrossPromoTest
