/*
 * Gives each object a unique id and a shared life token that outlasts it.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
