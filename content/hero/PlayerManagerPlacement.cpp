/*
 * Each call creates a new object with the PlayerManager component and fills its sight-line mask
 * with four layers; Character and BigDynamic are left out, so people and big moving bodies do not
 * count as cover.
 */
#include "content/hero/PlayerManagerPlacement.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "player/PlayerManager.h"

namespace content::hero {

void PlacePlayerManager() {
    namespace L = engine::PhysicsLayer;
    using engine::Layers;
    auto* m = engine::GameObject::Create("PlayerManager")
                  ->AddComponent<Game::Character::CharacterController::PlayerManager>();
    // Enemies see the hero unless the static city stands between them.
    m->PlayerSignlineMask = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                            Layers::Bit(L::ComplexStaticObject);
}

}  // namespace content::hero
