/*
 * Decodes video files through a codec that is loaded from a shared library on first use. Open
 * fetches the library's factory, creates a codec and keeps it only if the file opens; Next and
 * Rewind then forward to it and fail while nothing is open. Errors collect in error_, which tells
 * a decoding failure from the plain end of a video.
 */
#include "platform/crosspromo/VideoDecoder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "platform/crosspromo/VideoCodec.h"

namespace Zel {

namespace {
using CreateCodec = VideoCodec* (*)();

// Where the plugin may be: named by ZEL_VIDEO_PLUGIN, next to the executable, in the installed
// layout (PREFIX/lib/zel beside PREFIX/bin), or where the build wrote it.
std::vector<std::string> PluginCandidates() {
  std::vector<std::string> out;
  if (const char* named = std::getenv("ZEL_VIDEO_PLUGIN"); named && *named) out.push_back(named);
  std::error_code ec;
  // If the link cannot be read, both derived places are skipped. For /opt/game/bin/app they are
  // /opt/game/bin/libzel_video.so and /opt/game/lib/zel/libzel_video.so.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back((exe.parent_path() / "libzel_video.so").string());
  if (!ec) out.push_back((exe.parent_path().parent_path() / "lib/zel/libzel_video.so").string());
#ifdef ZEL_VIDEO_PLUGIN_PATH
  out.push_back(ZEL_VIDEO_PLUGIN_PATH);
#endif
  return out;
}

// Loads the plugin once, on the first video; kept for the life of the process.
CreateCodec LoadPlugin(std::string& why) {
  static std::once_flag once;
  static CreateCodec create = nullptr;
  static std::string failure;
  // A failed search is remembered too: later calls return the same reason without looking again.
  std::call_once(once, [] {
    std::string tried;
    for (const std::string& path : PluginCandidates()) {
      if (!std::filesystem::exists(path)) continue;
      // RTLD_NOW makes an unresolved symbol fail here, where the next candidate can still be
      // tried, and not in the middle of a video.
      void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!lib) {
        tried += std::string(tried.empty() ? "" : "; ") + dlerror();
        continue;
      }
      create = reinterpret_cast<CreateCodec>(dlsym(lib, "ZelCreateVideoCodec"));
      if (create) return;
      tried += std::string(tried.empty() ? "" : "; ") + path + " has no codec entry";
      dlclose(lib);
    }
    failure = "video decoding is not available (" +
              (tried.empty() ? std::string("no libzel_video.so found") : tried) + ")";
    Engine::Log::Warning(failure);
  });
  why = failure;
  return create;
}
}  // namespace

struct VideoDecoder::Impl {
  std::unique_ptr<VideoCodec> codec;
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::IsOpen() const {
  return impl_ != nullptr;
}

// Leaves error_ alone: VideoPlayer::Fail may hold a reference to it while its Stop call closes the
// decoder.
void VideoDecoder::Close() {
  impl_.reset();
  width_ = height_ = 0;
}

std::string VideoDecoder::Open(const std::string& path) {
  Close();
  error_.clear();
  std::string why;
  CreateCodec create = LoadPlugin(why);
  if (!create) return error_ = why;
  // Stays local until the file has opened, so after any failure IsOpen is false and the size is 0.
  auto impl = std::make_unique<Impl>();
  impl->codec.reset(create());
  if (!impl->codec) return error_ = "out of memory";
  int w = 0, h = 0;
  double frameSeconds = 1.0 / 30.0;
  error_ = impl->codec->Open(path, kMaxSide, w, h, frameSeconds);
  if (!error_.empty()) return error_;
  width_ = w;
  height_ = h;
  frameSeconds_ = frameSeconds;
  impl_ = std::move(impl);
  return {};
}

bool VideoDecoder::Next(Frame& frame) {
  return impl_ && impl_->codec->Next(frame.seconds, frame.rgba, error_);
}

bool VideoDecoder::Rewind() {
  return impl_ && impl_->codec->Rewind(error_);
}

}  // namespace Zel
