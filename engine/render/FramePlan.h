#pragma once
// One frame's drawing, planned by the render system and executed by a backend: per camera its
// pass settings and commands; instance and geometry data shared by all passes.
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

struct DrawInstance {
    Mat4 model;
    Color tint;
};

struct DrawCommand {
    const Mesh* mesh = nullptr;  // null: dynamic geometry range
    int submesh = 0;
    const Material* material = nullptr;
    uint32_t firstInstance = 0, instanceCount = 0;  // into FramePlan::instances
    uint32_t firstIndex = 0, indexCount = 0;        // into FramePlan::geometry (dynamic)
    float progress = 1;                             // "_Progress" of the material or renderer
    float sortDistance = 0;
    int sortingOrder = 0;
};

struct CameraPlan {
    Mat4 view{1.f}, projection{1.f};
    Vec3 position{0.f};
    float farClip = 1000;
    int clearFlags = 0;  // CameraClearFlags
    Color background;
    Rect pixelRect;      // in the target
    RenderTexture* target = nullptr;
    std::vector<DrawCommand> opaque;
    std::vector<DrawCommand> transparent;  // sorted back to front
};

struct FramePlan {
    int width = 0, height = 0;
    std::vector<CameraPlan> cameras;
    std::vector<DrawInstance> instances;
    DynamicGeometry geometry;
    const Overlay::List* overlay = nullptr;
    RenderSettingsState settings;
    Vec3 lightDirection{0.f, -1.f, 0.f};  // the way the light travels
    Color lightColor = Color::Black();
    void Clear();
    int DrawCalls() const;
};

// Executes plans on a graphics context.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Execute(const FramePlan& plan) = 0;
    // The default framebuffer's pixels after the last Execute (rows top-down).
    virtual bool ReadPixels(Bitmap& out) = 0;
    virtual void Release(Mesh& mesh) = 0;
    virtual void Release(Texture& texture) = 0;
};

}  // namespace engine
