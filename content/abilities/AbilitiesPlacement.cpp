#include "content/abilities/AbilitiesPlacement.h"

#include "content/autoplay/AutoplayRoute.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/AnimationController.h"
#include "player/Player.h"

#include <cmath>

namespace content::abilities {

using Game::Character::Player;
using Game::Character::CharacterController::AnimationController;

void PlaceAbilities(engine::GameObject* hero) {
    if (auto* c = hero ? hero->GetComponent<AnimationController>() : nullptr) c->UseSuperFly = true;
}

namespace {

bool Press(double t, double at) { return t >= at && t < at + 0.1; }

// Into the air, along the street with a sprint stretch, and back on foot.
void AddFlightLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "flight";
    leg.order = kLegAbilities;
    leg.maxSeconds = 40;
    leg.available = [] { return Player::Current() != nullptr; };
    leg.step = [](double t) {
        Player* p = Player::Current();
        if (!p) return true;
        // Near the street the flight keeps level whatever the view: a skim along the avenue, a
        // sprint stretch, then back on foot.
        Button("Fly", Press(t, 0.2) || (t >= 24 && p->IsFlying() && std::fmod(t, 1.0) < 0.1));
        Axis("Vertical", t < 24 ? 1.f : 0.f);
        Axis("Horizontal_R", t >= 12 && t < 14 ? 0.4f : 0.f);
        Button("Sprint", t >= 6 && t < 18);
        return t > 25 && !p->IsFlying();
    };
    AddLeg(std::move(leg));
}

}  // namespace

void RegisterAbilities() { AddFlightLeg(); }

}  // namespace content::abilities
