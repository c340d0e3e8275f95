#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CrossPromoTest {

using Rgb = std::array<uint8_t, 3>;

// Writes a small MPEG-4 video: one solid colour per frame, at fps frames a second. Empty on
// success, else the error.
std::string WriteTestVideo(const std::string& path, const std::vector<Rgb>& frames, int fps = 10,
                           int width = 32, int height = 16);
// The same file's bytes.
std::string TestVideoBytes(const std::string& scratchPath, const std::vector<Rgb>& frames,
                           int fps = 10);

}  // namespace CrossPromoTest
