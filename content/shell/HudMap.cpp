/*
 * Builds the mini-map at run time: a world object with the map component far below the city, a
 * camera that looks straight down at it, and a framed view in the HUD that shows what the camera
 * draws. PlaceMiniMap reads the layout from the scene's CityMap, so the city has to be in place
 * before the call. The bounds of that layout set the centre and size of the map, and its respawn
 * places get their marks last.
 */
#include "content/shell/HudMap.h"

#include "content/UiWidgets.h"
#include "content/city/CityMap.h"
#include "content/shell/CityMapPicture.h"
#include "content/shell/ShellUi.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "hud/MarkForMiniMap.h"
#include "hud/MiniMap.h"

#include <map>

namespace content::shell {

using engine::RectTransform;

namespace {

// The map sits far below the streets, where nothing of the city reaches.
constexpr float kMapDepth = -600.f;

// Puts one mark object at the real city position of each respawn place, not down at the map's
// depth. The icon colour comes from the table by kind.
void MarkRespawnPlaces(const city::CityLayout& layout) {
    const std::map<city::RespawnKind, engine::Color> colors = {
        {city::RespawnKind::Hospital, {0.95f, 0.3f, 0.3f, 1.f}},
        {city::RespawnKind::PoliceStation, {0.3f, 0.5f, 1.f, 1.f}},
        {city::RespawnKind::Port, {0.3f, 0.9f, 0.9f, 1.f}}};
    for (const auto& place : layout.respawns) {
        engine::GameObject* go = engine::GameObject::Create("MapMark");
        go->transform().SetPosition(place.position);
        auto* mark = go->AddComponent<Game::MiniMap::MarkForMiniMap>();
        mark->IconImage = DiscTexture();
        mark->ArrowImage = ArrowTexture();
        // A kind without a row in the table makes at() throw std::out_of_range, so a new
        // RespawnKind needs a colour here too.
        mark->Color = colors.at(place.kind);
        mark->IconScale = 14.f;
        mark->ArrowScale = 12.f;
        mark->FullMapArrow = false;
        mark->NotFullMapVisibleRange = 400.f;
    }
}

}  // namespace

void PlaceMiniMap(RectTransform* game) {
    auto* cityMap = engine::World::Get().FindObjectOfType<city::CityMap>(true);
    // Without a city nothing is created, and the HUD simply has no mini-map.
    if (!cityMap) return;
    const city::CityLayout& layout = cityMap->Layout();
    const city::Rect& b = layout.bounds;

    engine::GameObject* world = engine::GameObject::Create("MiniMapWorld");
    engine::GameObject* camGo = engine::GameObject::Create("MiniMapCamera");
    // The camera hangs 200 units above the map, at -400, and is pitched 90 degrees to face down.
    // The streets are then behind it, and the far plane of 400 reaches to -800, past the map at
    // -600. The y of the bounds' centre is used as world z.
    camGo->transform().SetPositionAndRotation({b.Center().x, kMapDepth + 200.f, b.Center().y},
                                              engine::math::Euler(90.f, 0.f, 0.f));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->depth = -10;
    cam->farClipPlane = 400.f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.1f, 0.12f, 0.1f, 1.f};
    cam->targetTexture = std::make_shared<engine::RenderTexture>(256, 256);

    engine::GameObject* userMark = engine::GameObject::Create("UserMark", &world->transform());
    userMark->SetActive(false);

    auto* map = world->AddComponent<Game::MiniMap::MiniMap>();
    map->MiniMapCamera = cam;
    map->WorldSpace = world;
    map->WorldSpacePosition = {b.Center().x, kMapDepth, b.Center().y};
    map->WorldSpaceSize = {b.Width(), b.Depth()};
    map->MapTexture = DrawCityMap(layout, 512);
    map->UserMark = userMark;
    if (engine::Camera* main = engine::Camera::main()) map->GameCamera = &main->gameObject();

    // The small view at the top right, under the pause button.
    RectTransform* frame = ui::Box("MiniMap", game, {1, 1}, {-16, -96}, {228, 228}, {0, 0, 0, 0.6f});
    // The offsets below leave a border of 4 units on each side of the 228 frame, so the picture is
    // 220 across.
    RectTransform* view = RectTransform::Create("View", frame);
    view->Stretch();
    view->SetOffsetMin({4, 4});
    view->SetOffsetMax({-4, -4});
    auto* image = view->gameObject().AddComponent<engine::Image>();
    image->sprite = engine::Sprite::FromTexture(cam->targetTexture, "MiniMapView");
    image->raycastTarget = false;
    RectTransform* cone = ui::Box("VisibleArea", view, {0.5f, 0.5f}, {0, 0}, {4, 60}, {1, 1, 1, 0.25f});
    // With its pivot at the bottom middle the strip reaches 60 units out from the centre of the
    // view, and a rotation swings it about that point.
    cone->SetPivot({0.5f, 0.f});
    cone->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    RectTransform* icon = ui::Box("PlayerIcon", view, {0.5f, 0.5f}, {0, 0}, {14, 20}, {1.f, 0.85f, 0.2f, 1.f});
    icon->SetPivot({0.5f, 0.5f});
    icon->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    map->PlayerIcon = icon;
    map->VisibleAreaImage = cone;

    MarkRespawnPlaces(layout);
}

}  // namespace content::shell
