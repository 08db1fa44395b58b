#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Light* Light::Sun() {
    Light* found = nullptr;
    World::Get().ForEachComponent(false, [&](Component* c) {
        auto* l = dynamic_cast<Light*>(c);
        if (l && l->IsActiveAndEnabled()) found = l;
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
