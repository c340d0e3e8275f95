#pragma once

namespace Engine {

// The engine layer's one registration entry: the component types of every engine module
// (physics, drawing, UI, audio) under their class names. Each layer above has its own entry that
// calls the one below it first, so a program calls only the entry of its top layer.
void RegisterEngineLayer();

}  // namespace Engine
