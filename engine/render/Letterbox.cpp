#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Viewport Letterbox(int dw, int dh, int aw, int ah) {
  Viewport v;
  if (dw <= 0 || dh <= 0) return v;
  if (aw <= 0 || ah <= 0) return {0, 0, dw, dh};
  // Integer cross-multiplication keeps an exact fit exact (no off-by-one bars).
  const long long lw = dw, lh = dh, law = aw, lah = ah;
  if (lw * lah > lh * law) {  // window wider than the game: bars left and right
    v.height = dh;
    v.width = static_cast<int>(std::max(1LL, (lh * law + lah / 2) / lah));
  } else {  // taller: bars top and bottom
    v.width = dw;
    v.height = static_cast<int>(std::max(1LL, (lw * lah + law / 2) / law));
  }
  v.x = (dw - v.width) / 2;
  v.y = (dh - v.height) / 2;
  return v;
}

}  // namespace Engine
