#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Writes RGBA8 pixels, top row first, as a PNG. Returns false (and logs) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Reverses the row order in place (OpenGL reads bottom row first).
void FlipRows(std::vector<uint8_t>& rgba, int width, int height);

}  // namespace Engine
