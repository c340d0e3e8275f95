#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineLoop.h"

namespace Engine {

// One thing that started playing, as tests read it.
struct PlayRecord {
  std::string clip;    // the clip's name (asset path)
  std::string source;  // the scene object's name
  float gain = 1;      // effective: volume (times the one-shot scale) times the listener's
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  int64_t frame = 0;
};

// The installed audio output and the frame slot that advances it. Without an installed backend
// a silent one is made on first use, so components always work.
class AudioSystem : public Subsystem {
 public:
  // Installs a backend (none: silent) and makes this the current system.
  static void Install(std::unique_ptr<AudioBackend> backend);
  // Chooses: null when headless, else OpenAL (sound card, else loopback), else null.
  static void InstallDefault(bool headless);
  static void Uninstall();
  static AudioSystem& Get();
  static bool Exists();
  static AudioBackend& Backend();

  // What played since the last ClearHistory (kept up to 1,000 entries).
  static const std::vector<PlayRecord>& History() { return Get().history_; }
  static void ClearHistory() { Get().history_.clear(); }
  static void Record(PlayRecord r);

  void OnEndFrame() override;
  void OnPause(bool paused) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<PlayRecord> history_;
};

}  // namespace Engine
