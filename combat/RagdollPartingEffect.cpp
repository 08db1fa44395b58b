/*
 * Plays a short leftover effect whose pieces sink, shrink and fade, then stores it under its home
 * object for another use. Enabling the object is what starts it: OnEnable resets the layout and
 * finds the ground under each piece, Update works out each frame from the age alone, and GoHome
 * hides it again.
 */
#include "combat/RagdollPartingEffect.h"

#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Game::Weapons {

using engine::Vec3;

void RagdollPartingEffect::OnEnable() {
    start_ = engine::Time::Now();
    // Laid out upright, whichever way the body lay.
    transform().SetRotation(engine::Quat{1.f, 0.f, 0.f, 0.f});
    // Recorded on the first enabling only, while the pieces are still as authored; later runs have
    // moved and shrunk them, so they are put back from this record.
    if (pieces_.empty()) {
        for (const auto& p : Pieces)
            if (engine::GameObject* go = p.Get())
                pieces_.push_back({go->transform().LocalPosition(), go->transform().LocalScale()});
        for (const auto& m : Fading) alpha_.push_back(m ? m->color.a : 1.f);
    }
    for (size_t i = 0; i < Pieces.size() && i < pieces_.size(); ++i) {
        engine::GameObject* go = Pieces[i].Get();
        if (!go) continue;
        engine::Transform* t = &go->transform();
        Piece& piece = pieces_[i];
        t->SetLocalPosition(piece.local);
        t->SetLocalScale(piece.scale);
        const Vec3 at = t->Position();
        // Used when the ray finds no ground: the piece then sinks at most 3 units.
        piece.ground = at.y - 3.f;
        // From above the effect: a piece laid out lower than the body lay may start in the ground.
        const float above = std::max(at.y, transform().Position().y) + 1.f;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(Vec3{at.x, above, at.z}, Vec3{0.f, -1.f, 0.f}, &hit, 6.f, GroundMask,
                                     engine::QueryTriggerInteraction::Ignore))
            piece.ground = hit.point.y + 0.01f;
        // A piece that would start below the ground starts on it instead.
        piece.from = std::max(at.y, piece.ground);
    }
    for (size_t i = 0; i < Fading.size() && i < alpha_.size(); ++i)
        if (Fading[i]) Fading[i]->color.a = alpha_[i];
}

void RagdollPartingEffect::Update() {
    const float age = static_cast<float>(engine::Time::Now() - start_);
    if (age >= LifeTime) {
        GoHome();
        return;
    }
    // Stays 1 until the fade begins, then drops to 0 at the end. With LifeTime 6 and FadeTime 1.5,
    // age 4.5 gives 1 and age 5.25 gives 0.5. A FadeTime of 0 means no fade and avoids dividing by
    // zero.
    const float left = FadeTime > 0.f ? std::clamp((LifeTime - age) / FadeTime, 0.f, 1.f) : 1.f;
    for (size_t i = 0; i < Pieces.size() && i < pieces_.size(); ++i) {
        engine::GameObject* go = Pieces[i].Get();
        if (!go) continue;
        engine::Transform* t = &go->transform();
        const Piece& piece = pieces_[i];
        Vec3 at = t->Position();
        // Computed from the start height, not step by step, so frame rate does not change the
        // fall: from height 2 at speed 1.2 the piece is at 0.8 after one second, unless the ground
        // stops it sooner.
        at.y = std::max(piece.ground, piece.from - FallSpeed * age);
        t->SetPosition(at);
        t->SetLocalScale(piece.scale * left);
    }
    for (size_t i = 0; i < Fading.size() && i < alpha_.size(); ++i)
        if (Fading[i]) Fading[i]->color.a = alpha_[i] * left;
}

bool RagdollPartingEffect::Away() const {
    const engine::GameObject* home = Home.Get();
    // At home means hidden and parented to a living home object; failing one of these counts as
    // away.
    return gameObject().ActiveSelf() || !home || transform().Parent() != &home->transform();
}

void RagdollPartingEffect::GoHome() {
    engine::GameObject* home = Home.Get();
    if (!home) {
        engine::World::Get().Destroy(&gameObject());
        return;
    }
    if (!Away()) return;
    gameObject().SetActive(false);
    // The world pose is not kept, because the local position and rotation are set right after.
    transform().SetParent(&home->transform(), false);
    transform().SetLocalPosition(HomePosition);
    transform().SetLocalRotation(engine::Quat{1.f, 0.f, 0.f, 0.f});
}

}  // namespace Game::Weapons
