/*
 * Answers whether draw-only work is needed: the process-wide forced flag wins, otherwise a current
 * renderer must exist and draw pixels.
 */
#include "engine/render/PictureWork.h"

#include "engine/render/Renderer.h"

namespace Engine {

namespace {
bool forced = false;
}  // namespace

bool PictureWork::Wanted() {
  if (forced) return true;
  const Renderer* r = Renderer::Current();
  return r && r->DrawsPixels();
}

void PictureWork::Force(bool on) {
  forced = on;
}

bool PictureWork::Forced() {
  return forced;
}

}  // namespace Engine
