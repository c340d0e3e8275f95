#pragma once
#include <memory>

#include "engine/assets/Font.h"
#include "engine/assets/Sprite.h"
#include "engine/reflect/FieldVisitor.h"

namespace Engine {

// Asset references in UI field lists: written as the asset path, read by loading that path from
// the asset store (an empty path or null is none; a missing asset is none and a logged warning).
void VisitField(FieldVisitor& v, const char* name, std::shared_ptr<Sprite>& sprite);
void VisitField(FieldVisitor& v, const char* name, std::shared_ptr<Font>& font);

}  // namespace Engine
