/*
 * Finds the game's content files by folder and turns them into records or live objects. The file
 * lists of levels, roads and themes are cached at first use, while runners and shop items are
 * looked up at each call. Records pass through LoadRecord and road sections through CloneSection.
 * Numbers select in two ways: by the id a file bears, or by position in the list through Wrap.
 * Much of the missing content ends in a std::runtime_error, but some creators return null instead,
 * so callers have to expect both.
 */
#include "game/data/factory/Factory.h"

#include <stdexcept>

#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/Json.h"
#include "engine/util/Random.h"
#include "game/data/factory/IRunner.h"
#include "platform/scenes/DeliveryEx.h"

namespace Zel {

namespace {
using File = Factory::File;

// The caches are local statics, built when first asked for, so they do not depend on the order in
// which globals are initialized. They hold file entries, not loaded content.
std::vector<File>& LevelCache() {
  static std::vector<File> c;
  return c;
}
std::vector<File>& RoadCache() {
  static std::vector<File> c;
  return c;
}
std::vector<File>& ThemeCache() {
  static std::vector<File> c;
  return c;
}

// Empty stands for not loaded yet, so a folder without files is searched again at each call. The
// reference leads to the cache itself: ClearCaches empties the list under anyone still holding it.
const std::vector<File>& Cached(std::vector<File>& cache, const char* folder) {
  if (cache.empty()) cache = Lumora::ResourceEx::LoadAll(folder, false);
  return cache;
}

// Throws when the file is absent or does not fit the record, so a caller never receives a
// half-read one. The path in the message tells which file to look at.
template <class R>
R LoadRecord(const std::string& path) {
  auto json = DeliveryEx::Load<Engine::JsonAsset>(path);
  if (!json) throw std::runtime_error("no content at " + path);
  R record;
  std::string error = Engine::Json::FromJson(json->value, record);
  if (!error.empty()) throw std::runtime_error(path + ": " + error);
  return record;
}

Engine::SceneObject* CloneSection(const std::shared_ptr<Engine::Prefab>& templ,
                                  Engine::SceneObject* parent) {
  if (!templ) return nullptr;
  // Section templates are authored at the origin; the section places itself when enabled.
  return templ->Instantiate(parent, false);
}
}  // namespace

// Levels

const std::vector<File>& Factory::Levels::All() {
  return Cached(LevelCache(), "Game/Levels/");
}

// Compares the ids the files bear, whereas Get goes by position in the list. A level can therefore
// be fetched by Get although no file has its number.
bool Factory::Levels::Exist(int id) {
  for (const File& f : All())
    if (f.Id() == id) return true;
  return false;
}

LevelConfig Factory::Levels::Get(int level) {
  const auto& all = All();
  if (all.empty()) throw std::runtime_error("no level records in Game/Levels/");
  return LoadRecord<LevelConfig>(all[Wrap(level, all.size())].path);
}

// Players

Engine::SceneObject* Factory::Players::Create(int id, Engine::SceneObject* parent, int line,
                                              bool isBot) {
  auto files =
      Lumora::ResourceEx::LoadAll(kFolder, false, [id](const File& f) { return f.Id() == id; });
  if (files.empty()) throw std::runtime_error("no runner template with id " + std::to_string(id));
  auto templ = DeliveryEx::Load<Engine::Prefab>(files.front().path);
  if (!templ) throw std::runtime_error("runner template " + files.front().path + " does not load");
  Engine::SceneObject* runner = templ->Instantiate(parent, false);
  if (!runner) throw std::runtime_error("runner template " + files.front().path + " is empty");
  // Each component that implements IRunner is told, not just the first one found.
  for (const auto& c : runner->Components())
    if (auto* r = dynamic_cast<IRunner*>(c.get())) r->SetIsBot(isBot);
  Engine::Transform& t = runner->GetTransform();
  // Only x and z come from the starting line; the height stays as the template has it.
  t.SetPosition({LineX(line), t.Position().y, LineZ(line)});
  return runner;
}

std::string Factory::Players::GetRandomName() {
  auto names = LoadRecord<PlayerNamesConfig>(kNames);
  if (names.names.empty()) return {};
  return names.names[Engine::Random::Global().Below(names.names.size())];
}

// Roads

const std::vector<File>& Factory::Roads::All() {
  return Cached(RoadCache(), kFolder);
}

Engine::SceneObject* Factory::Roads::CreateStart(Engine::SceneObject* parent) {
  return CloneSection(DeliveryEx::Load<Engine::Prefab>(kStart), parent);
}

Engine::SceneObject* Factory::Roads::CreateEnd(Engine::SceneObject* parent, bool jackPot) {
  std::string path = std::string(kEnd) + (jackPot ? "_JackPot" : "");
  return CloneSection(DeliveryEx::Load<Engine::Prefab>(path), parent);
}

std::shared_ptr<Engine::Prefab> Factory::Roads::GetByIndex(int index) {
  const auto& all = All();
  if (all.empty()) throw std::runtime_error("no road sections in Game/Roads/");
  // A level's road list holds road ids: the file that bears the id, so a new road file never
  // lays another section in its place; an id no file bears falls back to its position.
  for (const File& f : all)
    if (f.Id() == index) return DeliveryEx::Load<Engine::Prefab>(f.path);
  return DeliveryEx::Load<Engine::Prefab>(all[Wrap(index, all.size())].path);
}

Engine::SceneObject* Factory::Roads::CreateByIndex(Engine::SceneObject* parent, int index) {
  return CloneSection(GetByIndex(index), parent);
}

// A file needs three ids to qualify. The second is the lowest difficulty, with 0 fitting any, and
// the third is the first level it may appear in. With ids 7, 2, 5 a section is in the pool at
// difficulty 3 and level 5, but not at level 4 or at difficulty 1.
std::vector<File> Factory::Roads::GetAllByDifficultyAndLevel(int difficulty, int level) {
  return Lumora::ResourceEx::LoadAll(kFolder, false, [difficulty, level](const File& f) {
    if (f.ids.size() < 3) return false;
    return (f.ids[1] == 0 || f.ids[1] <= difficulty) && f.ids[2] <= level;
  });
}

// The index counts within the filtered pool, so the same index can mean another section once the
// difficulty or level changes.
File Factory::Roads::GetByDifficultyAndLevel(int index, int difficulty, int level) {
  auto pool = GetAllByDifficultyAndLevel(difficulty, level);
  if (pool.empty())
    throw std::runtime_error("no road section of difficulty " + std::to_string(difficulty) +
                             " for level " + std::to_string(level));
  return pool[Wrap(index, pool.size())];
}

// Shop

Engine::Animation* Factory::Shop::Create(int id, Engine::SceneObject* parent) {
  auto files =
      Lumora::ResourceEx::LoadAll(kFolder, false, [id](const File& f) { return f.Id() == id; });
  if (files.empty()) throw std::runtime_error("no shop item with id " + std::to_string(id));
  auto templ = DeliveryEx::Load<Engine::Prefab>(files.front().path);
  if (!templ) throw std::runtime_error("shop item " + files.front().path + " does not load");
  Engine::SceneObject* item = templ->Instantiate(parent, false);
  // Null can mean an empty template or an item without an Animation; in the second case the item
  // has still been created under the parent.
  return item ? item->GetComponentInChildren<Engine::Animation>(true) : nullptr;
}

namespace {
// The check runs before the type is compared, so a single file without a type in its name makes
// the listing of every type throw.
std::vector<File> ShopFiles(int ofType) {
  auto all = Lumora::ResourceEx::LoadAll(Factory::Shop::kFolder, false);
  std::vector<File> out;
  for (const File& f : all) {
    if (f.ids.size() < 2)
      throw std::runtime_error("shop item " + f.path + " carries no type in its name");
    if (f.ids[1] == ofType) out.push_back(f);
  }
  return out;
}
}  // namespace

// Templates that do not load are left out here, while GetAllId lists their ids all the same. The
// two results can differ in length and must not be paired by index.
std::vector<std::shared_ptr<Engine::Prefab>> Factory::Shop::GetAll(int ofType) {
  std::vector<std::shared_ptr<Engine::Prefab>> out;
  for (const File& f : ShopFiles(ofType))
    if (auto p = DeliveryEx::Load<Engine::Prefab>(f.path)) out.push_back(std::move(p));
  return out;
}

std::vector<int> Factory::Shop::GetAllId(int ofType) {
  std::vector<int> out;
  for (const File& f : ShopFiles(ofType)) out.push_back(f.Id());
  return out;
}

// Themes

const std::vector<File>& Factory::Themes::All() {
  return Cached(ThemeCache(), kFolder);
}

ThemeConfig Factory::Themes::Get(int themeId) {
  const auto& all = All();
  if (all.empty()) throw std::runtime_error("no themes in Game/Themes/");
  return LoadRecord<ThemeConfig>(all[Wrap(themeId, all.size())].path);
}

// Keys

Engine::SceneObject* Factory::Keys::Create(Engine::SceneObject* parent) {
  auto templ = DeliveryEx::Load<Engine::Prefab>(kTemplate);
  if (!templ) return nullptr;
  // Instantiate may give nothing, hence the check before the layer is set; the caller then gets
  // null, as it does when the template does not load.
  Engine::SceneObject* key = templ->Instantiate(parent, false);
  if (key) key->SetLayer(Engine::PhysicsLayers::NameToLayer("Key"));
  return key;
}

// The next call of each All() finds its list empty and reads the folder again.
void Factory::ClearCaches() {
  LevelCache().clear();
  RoadCache().clear();
  ThemeCache().clear();
}

namespace {
// The level, road and theme caches are made again. The factory itself (content read from its
// asset, its sounds decoded) stays: content does not change while a process runs.
void ResetFactory() {
  Factory::ClearCaches();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "factory", ResetFactory);
}  // namespace

}  // namespace Zel
