/*
 * Makes the console component creatable by name and hooks its static state into the process reset,
 * so that a reset leaves the console disabled, its log emptied and its display callback unset.
 */
#include "frame/console/ConsoleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProcessReset.h"
#include "frame/console/Console.h"

namespace Lumora {

void RegisterConsoleComponents() {
  Engine::ComponentRegistry::Register<Console>("Console");
}

namespace {
// An empty, hidden console with no display line.
void ResetConsole() {
  Console::SetEnabled(false);
  Console::ResetLog();
  Console::OnDisplayInfo = nullptr;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Process, "console", ResetConsole);
}  // namespace

}  // namespace Lumora
