/*
 * Turns two ray hits into a wall and ledge answer that tolerates short gaps. CheckWall casts the
 * rays and Evaluate applies the rule, carrying the last answer and a count of misses from one call
 * to the next.
 */
#include "player/ClimbingSensors.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::Character::CharacterController {

ClimbingSensors::Result ClimbingSensors::CheckWall() {
    bool top = false, bottom = false;
    if (!disabled) {
        engine::GameObject* body = playerTransform.Get() ? playerTransform.Get() : &gameObject();
        const engine::Vec3 facing = body->transform().Forward();
        auto ray = [&](engine::GameObject* from) {
            // A missing point counts as a miss, and triggers never count as walls.
            return from && engine::Physics::Raycast(from->transform().Position(), facing, nullptr, RaycastLength,
                                                    HookLayerMask, engine::QueryTriggerInteraction::Ignore);
        };
        top = ray(TopPoint.Get());
        bottom = ray(BottomPoint.Get());
    }
    return Evaluate(top, bottom, engine::Time::Now());
}

ClimbingSensors::Result ClimbingSensors::Evaluate(bool top, bool bottom, double now) {
    // A sighting more than half a second old cannot carry a new gap.
    if (now - lastCheckTime > 0.5) prevHasWall = false;
    if (disabled) {
        prevHasWall = false;
        return {};
    }
    Result r;
    r.wall = top && bottom;
    r.onTop = bottom && !top;
    if (r.wall) {
        // A fresh sighting earns the full allowance again; shared across all gaps, the
        // allowance would run out after a few windows and drop the hero off any tall wall.
        timer = 0;
    } else if (prevHasWall) {
        // With a limit of 10, ten misses in a row still report a wall and the eleventh does not.
        // At a ledge, wall and onTop can therefore both be true.
        if (timer < maxNoWallTick) {
            ++timer;
            r.wall = true;
        } else {
            r.wall = false;
            timer = 0;
        }
    }
    prevHasWall = r.wall;
    lastCheckTime = now;
    return r;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
    disabled = true;
    // Dropping the pending call makes a second jump get the full disableTime again.
    CancelInvoke("EnableSensors");
    Invoke("EnableSensors", disableTime, [this] { EnableSensors(); });
}

}  // namespace Game::Character::CharacterController
