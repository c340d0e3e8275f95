#pragma once
#include <cstdint>

namespace Lumora {

// Fresh masks for the masked numbers: no game rule depends on them, so they come from their
// own generator and never disturb the seeded game random source.
int32_t NextCryptoMask();

}  // namespace Lumora
