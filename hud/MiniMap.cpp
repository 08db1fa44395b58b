#include "hud/MiniMap.h"

#include "combat/EntityManager.h"
#include "engine/scene/GameObject.h"

namespace Game::MiniMap {

void MiniMap::Start() {
    if (Game::Character::HitEntity* player = Game::Character::Extras::EntityManager::Instance()->Player())
        firstTarget_ = &player->gameObject();
    if (!Target) Target = firstTarget_;
}

}  // namespace Game::MiniMap
