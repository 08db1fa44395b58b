/*
 * Wraps scene-object calls in null checks and picks the way to destroy an object by whether a
 * frame is running.
 */
#include "camera/utils/Debug.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Game::Character::Utils {

void Debug::SetVisible(engine::GameObject* object, bool visible, bool includeInactive) {
    if (!object) return;
    for (engine::MeshRenderer* r : object->GetComponentsInChildren<engine::MeshRenderer>(includeInactive))
        r->SetEnabled(visible);
}

bool Debug::IsActive(const engine::GameObject* object) {
    return object && object->ActiveSelf();
}

void Debug::SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The second argument is ignored.
void Debug::Destroy(engine::GameObject* object, bool) {
    if (!object) return;
    // Destroying at once inside a frame could pull the object from under code still using it.
    if (engine::World::Get().InFrame())
        engine::World::Get().Destroy(object);
    else
        engine::World::Get().DestroyImmediate(object);
}

}  // namespace Game::Character::Utils
