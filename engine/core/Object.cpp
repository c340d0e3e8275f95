/*
 * Gives each new object an id, counted from 1, and a life token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), token_(std::make_shared<char>(0)) {}

Object::~Object() = default;

}  // namespace Engine
