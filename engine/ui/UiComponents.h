#pragma once

namespace Engine {

// Registers every UI component type by name (prefabs and scenes name them). Safe to call twice.
void RegisterUiComponents();

}  // namespace Engine
