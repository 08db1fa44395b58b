#pragma once
// A training target: a hit entity on a post that stands up again a few seconds after it falls,
// and turns briefly red when hit.
#include "engine/render/Color.h"
#include "player/HitEntity.h"

#include <memory>

namespace engine {
class Material;
}

namespace content::combat {

class DamageDummy : public Game::Character::HitEntity {
public:
    float ReviveSeconds = 3.f;
    std::shared_ptr<engine::Material> BodyMaterial;
    engine::Color BodyColor{0.95f, 0.55f, 0.1f, 1.f};

    void Start() override;
    void Update() override;
    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void OnDie(Game::Character::DamageType damageType) override;

private:
    double flashUntil_ = 0;
    double reviveAt_ = 0;
};

}  // namespace content::combat
