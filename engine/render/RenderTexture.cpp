/*
 * Holds a CPU pixel buffer with an id and a version, and lets others find textures by name. Resize
 * and WritePixels raise the version, which is how a reader notices new contents. The name table
 * holds weak pointers, so publishing doesn't keep a texture alive.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

namespace Engine {

namespace {
// Render textures share the UI's texture id space; start far from the ids images use.
std::atomic<uint64_t> nextId{1ull << 48};
std::map<std::string, std::weak_ptr<RenderTexture>>& Named() {
  static std::map<std::string, std::weak_ptr<RenderTexture>> named;
  return named;
}
}  // namespace

void RenderTexture::Publish(const std::string& name, const std::shared_ptr<RenderTexture>& t) {
  if (t)
    Named()[name] = t;
  else
    Named().erase(name);
}

std::shared_ptr<RenderTexture> RenderTexture::Find(const std::string& name) {
  auto it = Named().find(name);
  // An expired texture gives null as well; its entry stays until the name is published again or
  // erased.
  return it == Named().end() ? nullptr : it->second.lock();
}

RenderTexture::RenderTexture(int width, int height) : width_(0), height_(0), id_(nextId++) {
  Resize(width, height);
}

void RenderTexture::Resize(int width, int height) {
  // Sizes below 1 become 1, so the buffer is never empty.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  ++version_;
}

void RenderTexture::WritePixels(const uint8_t* rgba, size_t size) {
  // Extra input is ignored, and a short write leaves the remaining old pixels in place.
  const size_t n = std::min(size, pixels_.size());
  std::memcpy(pixels_.data(), rgba, n);
  ++version_;
}

std::shared_ptr<const UiTexture> RenderTexture::AsUiTexture() const {
  auto t = std::make_shared<UiTexture>();
  t->id = id_;
  t->version = version_;
  t->width = width_;
  t->height = height_;
  // Points into pixels_ without copying. The owner below keeps the texture alive, but Resize can
  // move the buffer, so fetch a new UiTexture after one.
  t->rgba = pixels_.data();
  t->rendererTexture = rendererTexture;
  t->owner = weak_from_this().lock();
  return t;
}

}  // namespace Engine
