#pragma once
// Marks a ragdoll object, so blasts push it as loose limbs rather than as a character.
#include "engine/scene/Component.h"

namespace Game::Enemy {

class RagdollMark : public engine::Component {};

}  // namespace Game::Enemy
