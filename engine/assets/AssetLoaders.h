/*
 * Declares how each listed type is found and decoded, so that AssetStore's templates can call it.
 * AssetStore.h includes this at its end; the bodies are in AssetLoaders.cpp.
 */
#pragma once
// Loaders of the built-in asset types; included by AssetStore.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Image.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"

namespace Engine {

struct AssetFile;
template <class T>
struct AssetLoader;

// Each specialisation must be declared before Load is instantiated for its type. A type added here
// also needs both functions defined, or linking fails. The expansion ends in its own semicolon.
#define ZEL_DECLARE_ASSET_LOADER(Type)                                              \
  template <>                                                                       \
  struct AssetLoader<Type> {                                                        \
    static std::vector<std::string> Extensions();                                   \
    static std::shared_ptr<Type> Decode(const AssetFile& file, std::string& error); \
  };

ZEL_DECLARE_ASSET_LOADER(TextAsset)
ZEL_DECLARE_ASSET_LOADER(JsonAsset)
ZEL_DECLARE_ASSET_LOADER(Image)
ZEL_DECLARE_ASSET_LOADER(Sprite)
ZEL_DECLARE_ASSET_LOADER(AudioClip)
ZEL_DECLARE_ASSET_LOADER(Font)
ZEL_DECLARE_ASSET_LOADER(Material)
ZEL_DECLARE_ASSET_LOADER(Mesh)

}  // namespace Engine
