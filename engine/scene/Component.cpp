#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Component::Component() = default;

// Out of line: code that sees only this class's header calls it too.
const std::string& Component::Name() const { return owner_->Name(); }
Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return owner_ && owner_->ActiveInHierarchy() && Enabled() && !destroyPending_;
}

}  // namespace engine
