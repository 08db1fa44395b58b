#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return owner_ && owner_->ActiveInHierarchy() && Enabled() && !destroyPending_;
}

}  // namespace engine
