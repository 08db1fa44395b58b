#pragma once
// The button bar of the projectile-effects showcase: shows the current projectile's name and
// loads the showcase's stages.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Game::Character {

class FireProjectile;
class ProjectileScript;

class ButtonScript : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> Button;
    engine::Weak<engine::Text> MyButtonText;
    std::string projectileParticleName;
    engine::Weak<FireProjectile> effectScript;
    engine::Weak<ProjectileScript> projectileScript;
    // The two buttons' screen rectangle (from the top left) and the second one's offset.
    float buttonsX = 0, buttonsY = 0, buttonsSizeX = 0, buttonsSizeY = 0, buttonsDistance = 0;

    // The current projectile's particle name, from the showcase's launcher.
    void getProjectileNames();
    // Whether the pointer lies on one of the two buttons.
    bool overButton() const;
    bool overButton(const engine::Vec2& pointerBottomLeft, float screenHeight) const;
    void LoadStage1() { LoadStage("magic_projectiles"); }
    void LoadStage2() { LoadStage("magic_sprays"); }
    void LoadStage3() { LoadStage("magic_aura"); }
    void LoadStage4() { LoadStage("magic_modular"); }
    void LoadStage5() { LoadStage("magic_domes"); }
    void LoadStage6() { LoadStage("magic_shields"); }
    void LoadStage7() { LoadStage("magic_sphereblast"); }

    void Start() override;
    void Update() override;

private:
    static void LoadStage(const char* scene);
};

}  // namespace Game::Character
