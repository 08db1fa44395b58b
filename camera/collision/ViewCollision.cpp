/*
 * Sorts what a cast hit into classes and turns the nearest solid hit into an allowed distance. A
 * derived test gathers the hits, NearestSolid classifies them and hands see-through ones to the
 * transparency manager, and Allowed applies the tolerance and limits. The classifier is static, so
 * the look-point test uses the same rules.
 */
#include "camera/collision/ViewCollision.h"

#include "camera/CameraManager.h"
#include "camera/collision/CollisionMarkers.h"
#include "camera/collision/TransparencyManager.h"
#include "camera/configs/Config.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Game::Character {

ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const engine::Collider& collider,
                                                               const std::string& ignoreTag,
                                                               const std::string& transparentTag) {
    // The order decides overlaps: a trigger stays a trigger whatever its markers, and ignoring
    // wins over see-through.
    if (collider.IsTrigger()) return CollisionClass::Trigger;
    const engine::GameObject& go = collider.gameObject();
    if (const auto* ignore = go.GetComponent<IgnoreCollision>()) {
        CameraManager* manager = CameraManager::Instance();
        Modes::CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
        // With no active mode the marker applies regardless of its list. A marker meant for other
        // modes falls through, so the object's tags can still make it ignored or see-through.
        if (!mode || ignore->WorksFor(mode->Type())) return CollisionClass::Ignore;
    }
    if (go.CompareTag(ignoreTag)) return CollisionClass::Ignore;
    if (go.GetComponent<TransparentCollision>() || go.CompareTag(transparentTag))
        return CollisionClass::IgnoreTransparent;
    return CollisionClass::Collision;
}

std::string ViewCollision::IgnoreTag() const { return config->GetString("IgnoreCollisionTag").value_or(""); }

std::string ViewCollision::TransparentTag() const {
    return config->GetString("TransparentCollisionTag").value_or("");
}

float ViewCollision::NearestSolid(std::vector<engine::RaycastHit>& hits) const {
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    const std::string ignoreTag = IgnoreTag();
    const std::string transparentTag = TransparentTag();
    // Negative stands for no solid hit, so a hit at distance 0 still counts.
    float solid = -1;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        switch (GetCollisionClass(*hit.collider, ignoreTag, transparentTag)) {
            case CollisionClass::Collision:
                // Only the first solid hit in sorted order is kept, but the loop goes on so that
                // see-through objects behind it are faded too.
                if (solid < 0) solid = hit.distance;
                break;
            case CollisionClass::IgnoreTransparent:
                TransparencyManager::Instance()->UpdateObject(&hit.collider->gameObject());
                break;
            case CollisionClass::Trigger:
            case CollisionClass::Ignore:
                break;
        }
    }
    return solid;
}

float ViewCollision::Allowed(float solid, float less, float distance) const {
    if (solid < 0) return distance;
    const float minDistance = config->GetFloat("MinDistance");
    // With tolerance 0.2, minimum 0.5 and distance 5, a hit at 3 gives 2.8 and one at 0.4 gives
    // 0.5. If the wanted distance is only 0.3, the lower bound drops to 0.3 as well, because
    // std::clamp needs its bounds in order.
    return std::clamp(solid - less, std::min(minDistance, distance), distance);
}

}  // namespace Game::Character
