/*
 * Rejects a non-object before a record is read from it, since member lookups in one just find
 * nothing.
 */
#include "engine/reflect/FieldVisitor.h"

#include <string>

namespace Engine::detail {

void RequireObject(const nlohmann::json& j, const char* type) {
  if (!j.is_object()) {
    throw nlohmann::json::type_error::create(
        302, std::string(type) + " must be a JSON object, not " + j.type_name(), &j);
  }
}

}  // namespace Engine::detail
