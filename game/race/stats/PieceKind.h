#pragma once
#include <array>
#include <cstddef>

namespace Zel {

// The kinds of track piece the race statistics tell apart.
enum class PieceKind { Spring, Booster, WaterPipe, MassModifier, IgnoreInput, Obstacle, Effector };

inline constexpr size_t kPieceKinds = 7;

// Names as they appear in the race records ("waterPipe", "massModifier", ...).
const char* PieceKindName(PieceKind kind);

// A count per piece kind.
using PieceCounts = std::array<int, kPieceKinds>;

}  // namespace Zel
