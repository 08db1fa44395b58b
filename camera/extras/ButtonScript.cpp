/*
 * Shows a stored projectile name on a label and tests the pointer against two rectangles of equal
 * size. Start finds the launcher first, because getProjectileNames reads the name through it, and
 * then looks for the label. Update only copies the stored name to the label again, so a new
 * selection in the launcher shows after another call of getProjectileNames.
 */
#include "camera/extras/ButtonScript.h"

#include "camera/extras/ProjectileShowcase.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace Game::Character {

void ButtonScript::Start() {
    if (engine::GameObject* launcher = engine::GameObject::Find("FireProjectile"))
        effectScript = launcher->GetComponent<FireProjectile>();
    getProjectileNames();
    if (engine::GameObject* button = Button.Get())
        if (engine::Transform* t = button->transform().Find("Text"))
            MyButtonText = t->gameObject().GetComponent<engine::Text>();
    if (engine::Text* text = MyButtonText.Get()) text->text = projectileParticleName;
}

void ButtonScript::Update() {
    if (engine::Text* text = MyButtonText.Get()) text->text = projectileParticleName;
}

void ButtonScript::getProjectileNames() {
    FireProjectile* launcher = effectScript.Get();
    // Without a launcher or with an index outside its list, the last name and script reference
    // stay as they were.
    if (!launcher || launcher->currentProjectile < 0 ||
        launcher->currentProjectile >= static_cast<int>(launcher->projectiles.size()))
        return;
    engine::GameObject* projectile =
        launcher->projectiles[static_cast<size_t>(launcher->currentProjectile)].Get();
    projectileScript = projectile ? projectile->GetComponent<ProjectileScript>() : nullptr;
    if (ProjectileScript* p = projectileScript.Get())
        if (engine::GameObject* particle = p->projectileParticle.Get())
            projectileParticleName = particle->Name();
}

bool ButtonScript::overButton(const engine::Vec2& pointer, float screenHeight) const {
    // The pointer counts from the bottom and the buttons from the top, so y is flipped: with a
    // height of 1080, a pointer y of 1000 becomes 80.
    const float x = pointer.x, y = screenHeight - pointer.y;
    auto inside = [&](float left) {
        // The left and top edges belong to a button, the right and bottom edges do not.
        return x >= left && x < left + buttonsSizeX && y >= buttonsY && y < buttonsY + buttonsSizeY;
    };
    return inside(buttonsX) || inside(buttonsX + buttonsDistance);
}

bool ButtonScript::overButton() const {
    return overButton(engine::Input::MousePosition(), static_cast<float>(engine::Screen::Height()));
}

// The showcase's stages are not part of the game: an unknown scene is logged and ignored.
void ButtonScript::LoadStage(const char* scene) {
    engine::SceneManager::LoadScene(scene);
}

}  // namespace Game::Character
