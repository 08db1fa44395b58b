/*
 * Gives the input presets their smoothing filters, a guarded write to an input slot and a way to
 * turn a screen point into a world position.
 */
#include "camera/input/GameInput.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace Game::Character {

void GameInput::Awake() {
    mouseFilter.emplace(10, 0.5f);
    padFilter.emplace(10, 0.6f);
    resetInputArray_ = true;
}

void GameInput::SetInput(InputArray& inputs, InputType type, const InputValue& value) {
    Input& slot = inputs[static_cast<size_t>(type)];
    if (!slot.Enabled) return;
    slot.Value = value;
    // Valid is only ever set here; clearing it is left to the hub, which can ask through
    // ResetInputArray.
    slot.Valid = true;
}

bool GameInput::FindWaypointPosition(const engine::Vec2& mousePos, engine::Vec3& pos,
                                     engine::Camera* camera) {
    // Zeroed first, so that each failing return below leaves (0, 0, 0).
    pos = engine::Vec3{0.f};
    if (!camera) camera = engine::Camera::main();
    if (!camera) return false;
    std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(camera->ScreenPointToRay(mousePos));
    // Sorted by distance so that the first solid hit is the nearest: with a trigger at 2 and walls
    // at 5 and 9, the point at 5 is returned.
    std::sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return a.distance < b.distance;
    });
    // Only a solid hit gives a waypoint; a click on a trigger volume alone is no position.
    for (const engine::RaycastHit& hit : hits) {
        if (hit.collider && !hit.collider->IsTrigger()) {
            pos = hit.point;
            return true;
        }
    }
    return false;
}

}  // namespace Game::Character
