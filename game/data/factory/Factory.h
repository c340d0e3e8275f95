#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Animation.h"
#include "frame/ResourceEx.h"
#include "frame/StaticConfig.h"
#include "game/data/factory/SoundEffects.h"
#include "game/data/info/LevelConfig.h"
#include "game/data/info/PlayerNamesConfig.h"
#include "game/data/info/ThemeConfig.h"

namespace Zel {

// Where the game's content lies and how to find and create it. A configuration asset
// ("Configs/Factory") holding the sound table and the shared materials, with static lookups by
// folder and id over the resource index. Positional and by-id lookups that find nothing throw
// std::runtime_error; the fixed sections and the key give none when their asset is missing.
class Factory : public Lumora::StaticConfig<Factory> {
 public:
  static constexpr const char* kAssetName = "Factory";
  using File = Lumora::ResourceEx::File;

  SoundEffects soundEffects;
  std::vector<std::shared_ptr<Engine::Material>> raceMaterials;
  std::vector<std::shared_ptr<Engine::Material>> landMaterials;
  ZEL_RECORD(Factory, soundEffects, raceMaterials, landMaterials)

  static SoundEffects& Sounds() { return Instance().soundEffects; }

  struct Levels {
    static const std::vector<File>& All();
    static bool Exist(int id);
    static LevelConfig Get(int level);
  };

  struct Players {
    static constexpr const char* kFolder = "Game/Players/";
    static constexpr const char* kNames = "Game/PlayerNames";
    // A new runner under parent on a line (0 is the player's), marked as bot or not.
    static Engine::SceneObject* Create(int id, Engine::SceneObject* parent, int line, bool isBot);
    static std::string GetRandomName();
    // The world x and z of a line.
    static float LineX(int line) { return -1.5f * static_cast<float>(line) + 2.25f; }
    static float LineZ(int line) { return 0.6f * static_cast<float>(line); }
  };

  struct Roads {
    static constexpr const char* kFolder = "Game/Roads/";
    static constexpr const char* kStart = "Game/Roads/Static/Start";
    static constexpr const char* kEnd = "Game/Roads/Static/End";
    static const std::vector<File>& All();
    static Engine::SceneObject* CreateStart(Engine::SceneObject* parent);
    static Engine::SceneObject* CreateEnd(Engine::SceneObject* parent, bool jackPot);
    static std::shared_ptr<Engine::Prefab> GetByIndex(int index);
    static Engine::SceneObject* CreateByIndex(Engine::SceneObject* parent, int index);
    static std::vector<File> GetAllByDifficultyAndLevel(int difficulty, int level);
    static File GetByDifficultyAndLevel(int index, int difficulty, int level);
  };

  struct Shop {
    static constexpr const char* kFolder = "Game/ShopItems/";
    static Engine::Animation* Create(int id, Engine::SceneObject* parent);
    static std::vector<std::shared_ptr<Engine::Prefab>> GetAll(int ofType);
    static std::vector<int> GetAllId(int ofType);
  };

  struct Themes {
    static constexpr const char* kFolder = "Game/Themes/";
    static const std::vector<File>& All();
    static ThemeConfig Get(int themeId);
    static std::vector<std::shared_ptr<Engine::Material>>& RaceMaterials() {
      return Instance().raceMaterials;
    }
    static std::vector<std::shared_ptr<Engine::Material>>& LandMaterials() {
      return Instance().landMaterials;
    }
  };

  struct Keys {
    static constexpr const char* kTemplate = "Game/Prefabs/Key";
    static Engine::SceneObject* Create(Engine::SceneObject* parent);
  };

  // Empties the folder caches (tests, a changed resource index).
  static void ClearCaches();

  // Position in a list of count, for any index (negative ones wrap too).
  static int Wrap(int index, size_t count) {
    int n = static_cast<int>(count);
    return ((index % n) + n) % n;
  }
};

}  // namespace Zel
