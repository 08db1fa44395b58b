/*
 * Runs a target that falls, flashes and revives on two clock deadlines: hits and deaths only set a
 * time, and Update compares both with the present time each frame.
 */
#include "content/combat/DamageDummy.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace content::combat {

void DamageDummy::Start() { Initialization(true); }

void DamageDummy::OnHit(Game::Character::DamageType damageType, HitEntity* owner, float damage,
                        const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) {
    // Set before the base class handles the hit, while Dead still has its old value, so the
    // killing hit flashes too.
    if (!Dead) flashUntil_ = engine::Time::Now() + 0.15;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DamageDummy::OnDie(Game::Character::DamageType damageType) {
    HitEntity::OnDie(damageType);
    reviveAt_ = engine::Time::Now() + ReviveSeconds;
    // Lies down until it stands up again.
    transform().SetLocalEulerAngles({80.f, transform().LocalEulerAngles().y, 0.f});
}

void DamageDummy::Update() {
    const double now = engine::Time::Now();
    if (Dead && now >= reviveAt_) {
        transform().SetLocalEulerAngles({0.f, transform().LocalEulerAngles().y, 0.f});
        Resurrect();
    }
    // The colour is rewritten every frame, so a lasting change must go into BodyColor.
    if (engine::Material* m = BodyMaterial.get())
        m->color = now < flashUntil_ ? engine::Color(1.f, 0.1f, 0.1f) : BodyColor;
}

}  // namespace content::combat
