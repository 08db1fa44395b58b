#pragma once
// What the effects showcase's buttons read of its scripts: the launcher's projectile templates
// with the current one, and each projectile's particle object.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Character {

class FireProjectile : public engine::Behaviour {
public:
    std::vector<engine::Weak<engine::GameObject>> projectiles;
    int currentProjectile = 0;
};

class ProjectileScript : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> projectileParticle;
};

}  // namespace Game::Character
