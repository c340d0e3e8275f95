#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// One file found for an asset: its path as asked for (no extension), the file on disk and its
// bytes.
struct AssetFile {
  std::string path;
  std::filesystem::path file;
  std::string bytes;
  // The extension that matched, e.g. ".png" or ".mat.json".
  std::string extension;
};

// How one asset type is found and decoded. Specialise it for a new type:
//   static std::vector<std::string> Extensions();  // tried in order
//   static std::shared_ptr<T> Decode(const AssetFile& file, std::string& error);
template <class T>
struct AssetLoader;

// The built-in asset store over the assets/ folder. Assets are loaded by path without
// extension ("Configs/GameConfig", "Sounds/Jump") and cached by type and path: loading the same
// asset twice gives the same object until nothing holds it and ReleaseUnused() runs.
// A missing asset gives none (no log: callers say what they missed); a file that exists but
// cannot be decoded gives none and a logged error.
//
// The root is RunOptions::Current().assetsDir (the assets folder, or a folder holding one),
// else the environment variable ZEL_ASSETS, else the first folder named assets/ found walking up
// from the executable. Extra roots (delivered asset packs) are searched after it.
//
// Built-in types and their files (see each type's header):
//   TextAsset  .txt .json .csv .xml .md .html .bytes      JsonAsset  .json
//   Image      .png .jpg (RGBA8)                           Sprite     .sprite.json .png
//   AudioClip  .wav .ogg (16-bit PCM)                      Font       .ttf .otf
//   Material   .mat.json                                   Mesh       .mesh.json .obj
//   Prefab     .prefab.json .json
// Paths are relative to the root: absolute paths and ".." are refused.
class AssetStore {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    std::lock_guard lock(Mutex());
    if (auto hit = Cached(typeid(T), path)) return std::static_pointer_cast<T>(hit);
    AssetFile file;
    if (!Find(path, AssetLoader<T>::Extensions(), file)) return nullptr;
    std::string error;
    std::shared_ptr<T> asset = AssetLoader<T>::Decode(file, error);
    if (!asset) {
      ReportBad(file, error);
      return nullptr;
    }
    Store(typeid(T), path, asset);
    return asset;
  }

  // True when a file for this type exists (nothing is decoded).
  template <class T>
  static bool Exists(std::string_view path) {
    std::lock_guard lock(Mutex());
    AssetFile file;
    return Find(path, AssetLoader<T>::Extensions(), file, false);
  }

  // Asset paths (without extension, sorted, no duplicates) of the files in a folder, e.g.
  // List("Game/Heroes") -> {"Game/Heroes/Hero_1", ...}; only files with one of the extensions
  // when any are given.
  static std::vector<std::string> List(std::string_view folder, bool recursive = false,
                                       const std::vector<std::string>& extensions = {});
  template <class T>
  static std::vector<std::string> ListOf(std::string_view folder, bool recursive = false) {
    return List(folder, recursive, AssetLoader<T>::Extensions());
  }

  // Frees every cached asset nothing else holds (repeats until stable, so a sprite's image
  // goes with the sprite). Returns how many went.
  static size_t ReleaseUnused();
  // Drops the whole cache (holders keep their copies).
  static void Clear();
  static size_t CachedCount();

  // The folder assets are read from (empty when none was found).
  static std::filesystem::path Root();
  // Overrides the root (tests); an empty path goes back to finding it.
  static void SetRoot(const std::filesystem::path& root);
  static void AddSearchRoot(const std::filesystem::path& root);
  static void RemoveSearchRoot(const std::filesystem::path& root);

  // The extension-less asset path for a file under the root, or empty.
  static std::string AssetPathOf(const std::filesystem::path& file);

 private:
  static std::recursive_mutex& Mutex();
  static std::shared_ptr<void> Cached(std::type_index type, std::string_view path);
  static void Store(std::type_index type, std::string_view path, std::shared_ptr<void> asset);
  static bool Find(std::string_view path, const std::vector<std::string>& extensions,
                   AssetFile& out, bool read = true);
  static void ReportBad(const AssetFile& file, const std::string& error);
};

}  // namespace Engine

#include "engine/assets/AssetLoaders.h"
