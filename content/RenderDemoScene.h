#pragma once
// The rendering demonstration scene and the view (camera and sun) that scenes without a camera
// manager use.
#include "engine/math/Types.h"

#include "engine/render/Color.h"

namespace engine {
class Camera;
class GameObject;
}

namespace content {

inline constexpr const char* kRenderDemoScene = "RenderDemo";

void RegisterRenderDemoScene();

// A main camera (tagged "MainCamera", free-flying on the desktop bindings) at `eye` looking at
// `target`, and a sun.
engine::Camera* PlaceViewAndSun(const engine::Vec3& eye = {0.f, 40.f, -60.f},
                                const engine::Vec3& target = {0.f, 0.f, 0.f});

// A solid box of ground or wall (terrain layer, drawn in one colour) for the small demo scenes.
engine::GameObject* PlaceSlab(const char* name, const engine::Vec3& centre, const engine::Vec3& size,
                              const engine::Color& color);

}  // namespace content
