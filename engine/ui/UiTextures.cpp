/*
 * Hands out one shared texture record per image and makes a new one when the image's version or
 * pixel address changes. The cache holds weak references, so it keeps neither images nor records
 * alive; a record owns its image through owner.
 */
#include "engine/ui/UiTextures.h"

#include <atomic>
#include <unordered_map>

#include "engine/assets/Image.h"

namespace Engine {

namespace {
struct Entry {
  std::weak_ptr<Image> image;
  std::weak_ptr<const UiTexture> texture;
  uint64_t id = 0;
};
std::atomic<uint64_t> lastId{0};
}  // namespace

uint64_t UiTextures::NewId() {
  return ++lastId;
}

std::shared_ptr<const UiTexture> UiTextures::ForImage(const std::shared_ptr<Image>& image) {
  if (!image || !image->EnsurePixels()) return nullptr;
  static std::unordered_map<const Image*, Entry> cache;
  Entry& e = cache[image.get()];
  // The key is a bare address, which a new image may reuse after the old one is freed; the
  // mismatch gives it a fresh id.
  if (e.image.lock() != image) e = Entry{image, {}, NewId()};
  auto tex = e.texture.lock();
  if (tex && tex->version == image->version && tex->rgba == image->pixels.data()) return tex;
  auto t = std::make_shared<UiTexture>();
  t->id = e.id;
  t->version = image->version;
  t->width = image->width;
  t->height = image->height;
  t->rgba = image->pixels.data();
  t->owner = image;
  e.texture = t;
  // Drop entries of images that are gone now and then, so the map does not grow for ever.
  if (cache.size() > 256) {
    for (auto it = cache.begin(); it != cache.end();)
      it = it->second.image.expired() ? cache.erase(it) : std::next(it);
  }
  return t;
}

}  // namespace Engine
