/*
 * Start draws a lighting set number and Apply turns it into a matching look: the sun, clouds and
 * stars are switched first, then the light maps get the same number.
 */
#include "app/MainMenuSwitcher.h"

#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "hud/LightMapsManager.h"

void MainMenuSwitcher::Start() {
    auto* lightMaps = gameObject().GetComponent<LightMapsManager>();
    // Without a manager the count is 0, so no set is assumed to exist.
    const int sets = lightMaps ? static_cast<int>(lightMaps->Infos.size()) : 0;
    Apply(engine::Random::Range(0, sets));
}

void MainMenuSwitcher::Apply(int r) {
    if (r != 0 && r != 1) return;
    const bool day = r == 1;
    if (engine::Light* sun = Sun.Get()) sun->gameObject().SetActive(day);
    if (engine::GameObject* stars = Stars.Get()) stars->SetActive(!day);
    if (engine::GameObject* clouds = Clouds.Get()) clouds->SetActive(day);
    if (auto* lightMaps = gameObject().GetComponent<LightMapsManager>()) lightMaps->Switch(r);
}
