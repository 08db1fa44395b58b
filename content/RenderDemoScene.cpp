/*
 * Builds a scene that shows the renderer's features side by side, and lends its camera, sun and
 * slab helpers to other scenes. Registration only stores the builder under the scene's name. When
 * it runs, it places the view first, then fog, primitives, a line and particles, and last a second
 * camera that renders into a texture. DemoCaption shares that texture and draws it over the main
 * picture each frame.
 */
#include "content/RenderDemoScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeCamera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/OverlayText.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <fmt/format.h>

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Vec3;

class Spinner : public engine::Behaviour {
public:
    // Turning speed about the Y axis. Update multiplies it by the frame time, so the speed does
    // not depend on the frame rate: 45 degrees per second over a 0.02 s frame is a step of 0.9
    // degrees.
    float degreesPerSecond = 45;
    void Update() override {
        transform().Rotate(Vec3(0, 1, 0), degreesPerSecond * static_cast<float>(engine::Time::DeltaTime()));
    }
};

// The title and the frame's draw calls, top-left; the map camera's picture, bottom-right.
class DemoCaption : public engine::Behaviour {
public:
    // Shared with the map camera, which renders into it. While it is null only the map picture is
    // left out; the title and the draw-call line still appear.
    std::shared_ptr<engine::RenderTexture> map;
    void LateUpdate() override {
        // The size is read every frame, so the caption follows a resized window. Overlay y counts
        // up from the bottom edge: on a 720-pixel-high screen the title's backing covers y 642 to
        // 708, leaving 12 pixels above it.
        const float top = static_cast<float>(engine::Screen::Height());
        const float right = static_cast<float>(engine::Screen::Width());
        if (map) {
            // Drawn before the map and 2 pixels larger on each side, so it shows as a thin black
            // frame around the 256-pixel picture.
            engine::Overlay::DrawRect({right - 272, 12, 260, 260}, Color::Black());
            engine::Overlay::DrawTexture({right - 270, 14, 256, 256}, *map);
        }
        engine::Overlay::DrawRect({12, top - 78, 420, 66}, Color(0, 0, 0, 0.45f));
        engine::OverlayText::Draw("Hero City - render demo", {24, top - 42}, 26, Color::White());
        engine::OverlayText::Draw(engine::RenderSystem::SummaryLine(), {24, top - 68}, 18, Color(1, 0.9f, 0.5f));
    }
};

// `p` is the centre of the box, so one that stands on the ground needs half its height as y: a
// height of 2 goes with y 1. Pass isStatic as false for a box that will move, since static boxes
// are merged for drawing.
GameObject* Box(const Vec3& p, const Vec3& size, std::shared_ptr<Material> m, bool isStatic = true) {
    GameObject* go = engine::CreatePrimitive(PrimitiveType::Box, "Box", nullptr, std::move(m));
    go->transform().SetPosition(p);
    go->transform().SetLocalScale(size);
    go->GetComponent<engine::MeshRenderer>()->SetStatic(isStatic);
    return go;
}

void BuildRenderDemoScene(engine::Scene&) {
    PlaceViewAndSun({0, 5, -16}, {0, 1.5f, 0});
    auto& settings = engine::RenderSettings::Get();
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    // Linear fog grows evenly between the two distances: nothing up to 40, half at 100, full from
    // 160 on. Taking the horizon's colour lets distant objects fade into the sky instead of into a
    // visible band.
    settings.fogStartDistance = 40;
    settings.fogEndDistance = 160;
    settings.fogColor = settings.skyHorizonColor;

    GameObject* ground =
        engine::CreatePrimitive(PrimitiveType::Plane, "Ground", nullptr, Material::Create(Color(0.30f, 0.55f, 0.25f)));
    ground->transform().SetLocalScale({20, 1, 20});
    ground->GetComponent<engine::MeshRenderer>()->SetStatic(true);

    // The red box sits where the camera looks; the others around it.
    Box({0, 1, 0}, {2, 2, 2}, Material::Create(Color(0.85f, 0.12f, 0.10f)));
    Box({-4.5f, 1, 2}, {2, 2, 2}, Material::Create(Color(0.15f, 0.30f, 0.85f)));
    Box({4.5f, 1, 2}, {2, 2, 2}, Material::Create(Color(0.95f, 0.80f, 0.15f)));
    auto glow = Material::Create(Color(0.2f, 0.9f, 0.9f));
    glow->emission = Color(0.1f, 0.5f, 0.5f);
    Box({-2.5f, 0.5f, -3}, {1, 1, 1}, glow);
    auto glass = Material::Create(Color(0.7f, 0.9f, 1.0f, 0.35f));
    // An alpha of 0.35 lets the scene behind show through. This box is kept out of the static
    // ones.
    Box({7.5f, 1.5f, -2}, {1.5f, 3, 1.5f}, glass, false);
    // Not static, because the Spinner turns it every frame.
    Box({0, 3.6f, 2}, {1, 1, 1}, Material::Create(Color::Gray()), false)->AddComponent<Spinner>();
    // A far row of static boxes of one material: one merged draw.
    auto stone = Material::Create(Color(0.6f, 0.58f, 0.55f));
    // All forty boxes share the one `stone` material, which the merging depends on; a material
    // created per box would break it. x runs from -40 to 38 in steps of 2, z cycles through 30, 32
    // and 34, and the heights cycle from 1.5 to 5.5.
    for (int i = 0; i < 40; ++i) Box({-40.f + i * 2.f, 0.75f, 30.f + (i % 3) * 2.f}, {1.5f, 1.5f + (i % 5), 1.5f}, stone);

    auto white = Material::Create(Color(0.9f, 0.9f, 0.9f));
    engine::CreatePrimitive(PrimitiveType::Sphere, "Sphere", nullptr, white)->transform().SetPosition({-7, 1, 5});
    engine::CreatePrimitive(PrimitiveType::Capsule, "Capsule", nullptr, white)->transform().SetPosition({-9.5f, 1, 6});
    engine::CreatePrimitive(PrimitiveType::Cylinder, "Cylinder", nullptr, white)->transform().SetPosition({9, 1, 6});

    auto* line = GameObject::Create("Zigzag")->AddComponent<engine::LineRenderer>();
    std::vector<Vec3> points;
    // Seventeen points make sixteen segments from x -8 to x 8. Even points lie at y 4.9 and odd
    // ones at 6.1, which gives the zigzag.
    for (int i = 0; i <= 16; ++i) points.push_back({-8.f + i, 5.5f + (i % 2 ? 0.6f : -0.6f), 6});
    line->SetPositions(points);
    line->startWidth = 0.2f;
    line->endWidth = 0.05f;
    line->startColor = Color(0.2f, 1, 1);
    line->endColor = Color(1, 0.2f, 1);

    GameObject* fountain = GameObject::Create("Sparks");
    fountain->transform().SetPosition({-6, 0.2f, -1});
    fountain->transform().SetRotation(engine::math::Euler(-90, 0, 0));  // forward points up
    auto* ps = fountain->AddComponent<engine::ParticleSystem>();
    // At 60 sparks a second, each living 1.5 seconds, about 90 are alive at once after the start.
    // The end colour has zero alpha, so they fade out rather than vanish.
    ps->emissionRate = 60;
    ps->startSpeed = 5;
    ps->startLifetime = 1.5f;
    ps->gravity = 6;
    ps->startSize = 0.25f;
    ps->startColor = Color(1, 0.7f, 0.2f);
    ps->endColor = Color(1, 0.1f, 0, 0);

    // A top-down map drawn into a texture, as the mini-map is.
    GameObject* mapCam = GameObject::Create("Map Camera");
    // Pitched 90 degrees from a height of 60, the camera looks straight down on the middle of the
    // scene.
    mapCam->transform().SetPositionAndRotation({0, 60, 0}, engine::math::Euler(90, 0, 0));
    auto* map = mapCam->AddComponent<engine::Camera>();
    map->orthographic = true;
    map->orthographicSize = 12;
    map->depth = -1;
    map->clearFlags = engine::CameraClearFlags::SolidColor;
    map->backgroundColor = Color(0.1f, 0.1f, 0.15f);
    // Square and 256 pixels a side to match the rectangle DemoCaption draws, so the map appears
    // unscaled and undistorted.
    map->targetTexture = std::make_shared<engine::RenderTexture>(256, 256);

    GameObject::Create("Caption")->AddComponent<DemoCaption>()->map = map->targetTexture;
}

}  // namespace

GameObject* PlaceSlab(const char* name, const Vec3& centre, const Vec3& size, const Color& color) {
    auto* slab = engine::CreatePrimitive(PrimitiveType::Box, name, nullptr, Material::Create(color));
    slab->SetLayer(engine::PhysicsLayer::Terrain);
    slab->transform().SetPosition(centre);
    slab->transform().SetLocalScale(size);
    // The collider gets 1 and not `size`, because the scale set above already carries the size;
    // passing it here too would apply it twice.
    slab->AddComponent<engine::BoxCollider>(Vec3{1.f});
    return slab;
}

engine::Camera* PlaceViewAndSun(const Vec3& eye, const Vec3& target) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(eye);
    // LookAt works from the current position, so it has to follow SetPosition.
    go->transform().LookAt(target);
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<engine::FreeCamera>();
    go->AddComponent<engine::AudioListener>();
    return cam;
}

void RegisterRenderDemoScene() { engine::SceneManager::Register(kRenderDemoScene, BuildRenderDemoScene); }

}  // namespace content
