#include "engine/input/InputSubsystem.h"

#include "engine/core/ProcessReset.h"
#include "engine/input/Input.h"

namespace Engine {

void InputSubsystem::OnBeginFrame() {
  Input::Update();
}

namespace {
// No held press and no source left from the last scene.
void ResetInput() {
  Input::Reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Engine,
                                  Engine::ProcessReset::Depth::Scene, "input", ResetInput);
}  // namespace

}  // namespace Engine
