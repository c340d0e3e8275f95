#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace Engine::Testing {

// A renderer on a real GL context (offscreen when there is no display), or none with the reason
// when no context can be made.
std::unique_ptr<Renderer> MakeGlRenderer(std::string& whyNot, int width = 540, int height = 960);
// True when a GL context can be made here.
bool CanMakeGlContext(std::string& whyNot);

}  // namespace Engine::Testing
