/*
 * Fits out the metro stations already in the scene and builds the two panels they share.
 * PlaceMetro does nothing in a world without stations; otherwise it makes the cutscene panel and
 * the metro map panel once, then gives each station its enter and exit cutscenes, a widened
 * clearance box and a map mark. The results are tied together by pointers set on the stations, the
 * panels and the metro manager. The minimap and its camera have to exist beforehand, or the metro
 * panel is built without its picture.
 */
#include "content/shell/MetroPlacement.h"

#include "content/UiWidgets.h"
#include "content/shell/CityMapPicture.h"
#include "content/shell/ShellUi.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "hud/AnimatePanel.h"
#include "hud/CutsceneManager.h"
#include "hud/CutscenePanel.h"
#include "hud/MenuPanelManager.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MetroMarkForMiniMap.h"
#include "hud/MetroPanel.h"
#include "hud/MiniMap.h"
#include "hud/TouchPadForUserMark.h"
#include "player/CutscenePlayerMoveToPoint.h"

namespace content::shell {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec3;
using engine::Vec4;
using Game::GlobalComponent::AnimatePanel;
using Game::GlobalComponent::CutsceneManager;
using Game::GlobalComponent::Metro;

namespace {

// How far the player walks out of a station onto the pavement.
constexpr float kWalkOut = 2.5f;
constexpr float kFadeSeconds = 1.2f;

// The fade lives on a child object of the cutscene it belongs to. Entering runs from clear to
// black and leaving from black to clear, so the second starts on the colour the first ended with.
AnimatePanel* Fade(GameObject* parent, const Vec4& from, const Vec4& to) {
    auto* fade = GameObject::Create("Fade", &parent->transform())->AddComponent<AnimatePanel>();
    fade->StartColor = from;
    fade->EndColor = to;
    fade->TimeOut = kFadeSeconds;
    fade->Speed = 3.f;
    return fade;
}

// The target is an object and not a fixed position. The walk is marked as the main action, which
// the fade is not.
Game::Character::CutscenePlayerMoveToPoint* Walk(GameObject* parent, GameObject* to) {
    auto* walk = GameObject::Create("Walk", &parent->transform())->AddComponent<Game::Character::CutscenePlayerMoveToPoint>();
    walk->EndPosition = to;
    walk->IsMainAction = true;
    return walk;
}

// Entering: the player steps to the stairs as the screen goes dark. Leaving: the screen clears
// as the player walks out onto the pavement, the way cleared of parked cars.
void StationCutscenes(Metro* station) {
    GameObject& go = station->gameObject();
    GameObject* out = GameObject::Create("WalkOutPoint", &go.transform());
    // Set in the station's own space, so the way out turns with the station: 2.5 units along its
    // negative z.
    out->transform().SetLocalPosition({0.f, 0.f, -kWalkOut});
    const Vec4 clear{0.f, 0.f, 0.f, 0.f}, dark{0.f, 0.f, 0.f, 1.f};

    GameObject* enter = GameObject::Create("EnterCutscene", &go.transform());
    auto* in = enter->AddComponent<CutsceneManager>();
    // The fade first: a walk that is there already ends as it starts, and the frame with it.
    in->Scenes = {{"down", {Fade(enter, clear, dark), Walk(enter, station->EnterPoint.Get())}, 8.f, false}};
    station->MainEnterCutsceneManager = in;

    GameObject* exit = GameObject::Create("ExitCutscene", &go.transform());
    auto* up = exit->AddComponent<CutsceneManager>();
    // Here the walk goes to the point on the pavement, while the enter cutscene walks to the
    // station's EnterPoint.
    up->Scenes = {{"up", {Fade(exit, dark, clear), Walk(exit, out)}, 8.f, false}};
    station->MainExitCutsceneManager = up;

    // The clearance box reaches from the stairs to where the walk out ends.
    const Vec3 well = station->DeathBoxCenter;
    // Two units beyond the walk's end, at -4.5 in the station's space, so the player does not stop
    // right at the edge of the cleared ground.
    const float front = -kWalkOut - 2.f;
    station->DeathBoxCenter = {well.x, well.y, (well.z + front) * 0.5f};
    // Uses the old centre kept in well, as the line above has already overwritten the station's.
    // With a centre z of 1 and a depth of 2, the new centre is -1.75 and the depth 6.5, reaching
    // from -5 to 1.5. The old depth is read here too, so a second run on the same station would
    // stretch the box again.
    station->DeathBoxSize.z = well.z - front + station->DeathBoxSize.z * 0.5f;

    GameObject* markGo = GameObject::Create("MetroMark", &go.transform());
    auto* mark = markGo->AddComponent<Game::MiniMap::MetroMarkForMiniMap>();
    // Mark and station point at each other: the mark knows its station here, and the station gets
    // its mark below.
    mark->MainMetro = station;
    mark->IconImage = DiscTexture();
    mark->IconScale = 14.f;
    mark->SortLayer = 2.f;
    station->MetroMark = mark;
}

void BuildCutscenePanel(RectTransform* panels, MenuPanelManager* manager, engine::Animator* game) {
    engine::Animator* animator = Panel("CutscenePanel", panels, {0, 0, 0, 0});
    auto* image = animator->gameObject().AddComponent<engine::Image>();
    image->color = {0, 0, 0, 0};
    animator->gameObject().SetActive(false);
    // The component sits on an object of its own and not on the panel, which starts inactive; it
    // therefore stays active while the panel is hidden.
    auto* panel = GameObject::Create("CutscenePanel")->AddComponent<CutscenePanel>();
    panel->CutsceneAnimator = animator;
    panel->mainAnimator = game;
    panel->MenuManager = manager;
}

void BuildMetroPanel(RectTransform* panels, MenuPanelManager* manager, engine::Animator* game) {
    engine::Animator* animator = Panel("MetroPanel", panels, {0.02f, 0.03f, 0.05f, 0.92f});
    GameObject& go = animator->gameObject();
    // Hidden until the metro is entered. The scripted ride takes this object becoming active as
    // the sign that the map is up.
    go.SetActive(false);
    RectTransform& rt = RectTransform::Of(go);
    Caption("Title", &rt, {0.5f, 1}, {0, -24}, {900, 40}, "METRO: TAP A STATION, TAP AGAIN TO RIDE", 28);

    // The map camera's own picture, square, so a tap's place maps straight to the ground.
    RectTransform* map = ui::Box("MetroMap", &rt, {0.5f, 0.5f}, {0, -25}, {600, 600}, {1, 1, 1, 1});
    // Without a minimap, or with a camera that renders to no texture, the box keeps its plain
    // white fill.
    if (auto* miniMap = Game::MiniMap::MiniMap::Instance())
        if (engine::Camera* cam = miniMap->MiniMapCamera.Get(); cam && cam->targetTexture)
            map->gameObject().GetComponent<engine::Image>()->sprite =
                engine::Sprite::FromTexture(cam->targetTexture, "MetroMapView");
    // The touch pad is put on the picture itself and uses the same rectangle, so a tap and the
    // picture under it share one scale.
    map->gameObject().AddComponent<Game::MiniMap::TouchPadForUserMark>()->MainRect = map;

    ActionButton("MetroExitButton", &rt, {1, 0}, {-24, 24}, {220, 64}, kDangerColor, "Exit", [] {
        // The manager is looked up at the press and not kept from building time, so the button
        // does nothing when there is none.
        if (auto* metros = Game::GlobalComponent::MetroManager::TryInstance()) metros->ExitMetro();
    });

    auto* panel = go.AddComponent<Game::GlobalComponent::MetroPanel>();
    panel->MetroPaneleAnimator = animator;
    panel->MenuManager = manager;
    panel->MainPanel = game;
    panel->MenuMapSprite = DiscTexture();
    panel->MetroMapSprite = DiscTexture();
    panel->AnimationSettings.StartColor = {0.1f, 1.f, 0.1f, 1.f};
    panel->AnimationSettings.EndColor = {0.f, 0.45f, 0.f, 1.f};
    // The manager reaches the map through this pointer, so it is set last, once the panel has all
    // its parts.
    if (auto* metros = Game::GlobalComponent::MetroManager::TryInstance()) metros->Panel = panel;
}

}  // namespace

// The panels are shared by all stations and made once; only the cutscenes, clearance and mark are
// made per station.
void PlaceMetro(RectTransform* panels, MenuPanelManager* manager, engine::Animator* game) {
    auto stations = engine::World::Get().FindObjectsOfType<Metro>(true);
    if (stations.empty()) return;
    BuildCutscenePanel(panels, manager, game);
    BuildMetroPanel(panels, manager, game);
    for (Metro* station : stations) StationCutscenes(station);
}

}  // namespace content::shell
