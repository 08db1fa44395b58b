#pragma once
// Executes frame plans with OpenGL 3.3 core (shaders kept to what OpenGL ES 3.0 also has).
// Create and use it with a current context; destroy it before the context goes.
#include "engine/render/FramePlan.h"

#include <memory>

namespace engine {

class GlBackend : public RenderBackend {
public:
    // Null (logged) when the shaders do not build.
    static std::unique_ptr<GlBackend> Create();
    ~GlBackend() override;

    void Execute(const FramePlan& plan) override;
    bool ReadPixels(Bitmap& out) override;
    void Release(Mesh& mesh) override;
    void Release(Texture& texture) override;

private:
    GlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
