/*
 * Creates the death screen's image and text, hands them to a new PlayerDieManager, then turns the
 * city layout's respawn places into scene objects that the manager refers to. The interface and
 * the manager are set up even when there is no city; only the respawn points are then left out.
 */
#include "content/hero/DeathPlacement.h"

#include "content/UiWidgets.h"
#include "content/city/CityMap.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "content/people/SpecialRagdolls.h"
#include "player/PlayerDieManager.h"

#include <string>

namespace content::hero {

namespace {
// Parents first and then sets the world pose, so the place's coordinates hold wherever the parent
// stands. The point is raised by 0.05 to keep it just clear of the ground.
engine::GameObject* Point(engine::GameObject* parent, const std::string& name, const city::RespawnPlace& place) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetPositionAndRotation(place.position + engine::Vec3{0.f, 0.05f, 0.f},
                                           engine::math::Euler(0, place.yaw, 0));
    return go;
}
}  // namespace

void PlaceDeathAndRespawn(engine::GameObject* cityRoot) {
    // Above the rest of the HUD, so the black screen covers it.
    engine::Canvas* canvas = ui::CreateCanvas("DeathScreen", 50);
    auto* root = &engine::RectTransform::Of(canvas->gameObject());
    engine::RectTransform* black = engine::RectTransform::Create("BlackScreen", root);
    black->Stretch();
    auto* screen = black->gameObject().AddComponent<engine::Image>();
    // Starts fully transparent as well as inactive, so activating it does not black out the view
    // at once; without raycasts it does not catch presses meant for the controls below.
    screen->color = {0.f, 0.f, 0.f, 0.f};
    screen->raycastTarget = false;
    black->gameObject().SetActive(false);
    // A sibling of the black screen, not its child, so it does not depend on that object being
    // active.
    engine::Text* message = ui::Label("DeadMessage", root, "", 40);

    auto* go = engine::GameObject::Create("PlayerDieManager");
    auto* dm = go->AddComponent<Game::Character::PlayerDieManager>();
    dm->Links.BlackScreen = screen;
    dm->Links.DeadMessageText = message;
    dm->BlackScreenLevel = 1.f;
    dm->DeadMessage = "Back on your feet";
    // Bodies felled by the powers lie burnt, webbed, lifted or bubbled.
    dm->RagdolChangers = people::SpecialRagdollChangers();

    auto* map = cityRoot ? cityRoot->GetComponent<city::CityMap>() : nullptr;
    if (!map) return;
    int ports = 0;
    for (const city::RespawnPlace& r : map->Layout().respawns) {
        switch (r.kind) {
            case city::RespawnKind::Hospital:
                // The first hospital in the layout wins and later ones are ignored; the police
                // station works the same way, while every port is kept.
                if (!dm->HospitalRessurectPoint) dm->HospitalRessurectPoint = Point(go, "HospitalRespawn", r);
                break;
            case city::RespawnKind::PoliceStation:
                if (!dm->PoliceRessurectPoint) dm->PoliceRessurectPoint = Point(go, "PoliceRespawn", r);
                break;
            case city::RespawnKind::Port:
                // The counter is raised before use, so names start at Port1.
                dm->Ports.emplace_back(Point(go, "Port" + std::to_string(++ports), r));
                break;
        }
    }
}

}  // namespace content::hero
