#include "engine/input/InputSubsystem.h"

#include "engine/input/Input.h"

namespace Engine {

void InputSubsystem::OnBeginFrame() {
  Input::Update();
}

}  // namespace Engine
