#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace Engine {

// A texture that something renders into: a camera (on the GL backend), or the CPU writing whole
// frames (the video player lands its frames here). The CPU copy is what headless runs and tests
// read; the GL backend uploads it whenever it changes, or renders a camera straight into it.
class RenderTexture : public std::enable_shared_from_this<RenderTexture> {
 public:
  RenderTexture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizing drops the contents (transparent black).
  void Resize(int width, int height);

  // RGBA8, top row first, width * height * 4 bytes.
  void WritePixels(const uint8_t* rgba, size_t size);
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint64_t Version() const { return version_; }

  // The same pixels as the UI draws textures: images and raw images can show a render texture.
  // Needs the texture to be held by a shared_ptr.
  std::shared_ptr<const UiTexture> AsUiTexture() const;

  // Materials reach a render texture by name: a texture property holding "RenderTextures/NAME"
  // shows the texture published under NAME (the video's target material does this). Publishing
  // none removes the name. Held weakly: the texture lives as long as its owner keeps it.
  static void Publish(const std::string& name, const std::shared_ptr<RenderTexture>& texture);
  static std::shared_ptr<RenderTexture> Find(const std::string& name);
  static constexpr const char* kMaterialPrefix = "RenderTextures/";

  // Set by the GL backend when a camera renders into it (its texture name), 0 otherwise.
  uint64_t rendererTexture = 0;

 private:
  int width_;
  int height_;
  uint64_t id_;
  uint64_t version_ = 1;
  std::vector<uint8_t> pixels_;
};

}  // namespace Engine
