/*
 * Lets UI fields hold shared sprites and fonts by giving the field visitor a pair of JSON
 * converters for each asset type.
 */
#include "engine/ui/AssetFields.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
template <class T>
const FieldType& AssetFieldType() {
  // One static per asset type, so the reference handed to the visitor stays valid.
  static const FieldType type{
      [](void* f, const nlohmann::json& j) {
        auto& ptr = *static_cast<std::shared_ptr<T>*>(f);
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
          ptr = nullptr;
          return;
        }
        // Throws when the value is neither null nor a string.
        std::string path = j.get<std::string>();
        ptr = AssetStore::Load<T>(path);
        if (!ptr) Log::Warning("UI asset not found: " + path);
      },
      [](const void* f, nlohmann::json& j) {
        const auto& ptr = *static_cast<const std::shared_ptr<T>*>(f);
        // Writes the asset's name, which reads back only if it is also the load path.
        j = ptr ? nlohmann::json(ptr->name) : nlohmann::json(nullptr);
      }};
  return type;
}
}  // namespace

void VisitField(FieldVisitor& v, const char* name, std::shared_ptr<Sprite>& sprite) {
  v.Value(name, &sprite, AssetFieldType<Sprite>());
}
void VisitField(FieldVisitor& v, const char* name, std::shared_ptr<Font>& font) {
  v.Value(name, &font, AssetFieldType<Font>());
}

}  // namespace Engine
