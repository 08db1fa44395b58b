/*
 * Decides whether an ignore marker applies to the active mode, and makes a see-through object's
 * renderers fadable on waking, before a collision test first fades them.
 */
#include "camera/collision/CollisionMarkers.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Game::Character {

bool IgnoreCollision::WorksFor(Modes::Type active) const {
    return NeededCameraMods.empty() ||
           std::find(NeededCameraMods.begin(), NeededCameraMods.end(), active) != NeededCameraMods.end();
}

void TransparentCollision::Awake() {
    for (engine::Renderer* r : gameObject().GetComponents<engine::Renderer>()) r->SetFadable(true);
}

}  // namespace Game::Character
