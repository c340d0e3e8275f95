#pragma once
#include <memory>

#include "engine/ui/UiDrawList.h"

namespace Engine {

struct Image;

// Draw-list textures for asset images: one stable id per image object, re-published when the
// image's version changes. Holding the returned texture keeps the image's pixels alive.
class UiTextures {
 public:
  static std::shared_ptr<const UiTexture> ForImage(const std::shared_ptr<Image>& image);
  // A fresh id for textures made elsewhere (the font atlas, render textures).
  static uint64_t NewId();
};

}  // namespace Engine
