#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/ScriptedInput.h"

namespace CLI {
class App;
}
namespace Engine {
struct RunOptions;
}

namespace App {

// `zel --gallery DIR`: walks the game through every screen, popup and race moment in a fresh
// profile, writes DIR/NAME.png of each (when frames are drawn) and DIR/layout.json: for each
// picture, with the banner showing, the buttons and texts that reach into the banner's strip and
// the texts that do not fit their rectangle. The run exits 0 when every step was reached.
class Gallery : public Engine::Component {
 public:
  // The command-line flag and what it implies for the run (a virtual clock, a private data
  // folder inside DIR unless one was given).
  static void AddOption(CLI::App& cli);
  static void Apply(Engine::RunOptions& o);
  static bool Requested() { return !Dir().empty(); }
  static std::string& Dir();
  // True once the tour reached every step.
  static bool Complete() { return complete_; }

  // Puts the driver in the scene once the game has booted.
  static void Install();

  void OnStart() override;

 private:
  Engine::Routine Tour();
  // Waits for transitions to settle, then records the picture and the layout check.
  Engine::Routine Shot(const char* step, double settle);
  void Tap(Engine::Component* control);
  nlohmann::json CheckLayout();
  // layout.json as far as the tour got (it is rewritten after every picture).
  void WriteReport();
  void Finish();

  std::shared_ptr<Engine::ScriptedInput> finger_ = std::make_shared<Engine::ScriptedInput>();
  nlohmann::json report_ = nlohmann::json::object();
  std::vector<std::string> missing_;
  static inline bool complete_ = false;
};

}  // namespace App
