/*
 * Empties a plan for reuse, keeping its size, settings and light, and counts its draws: one per
 * command, per skybox camera and per overlay batch that has indices.
 */
#include "engine/render/FramePlan.h"

#include "engine/render/Camera.h"

namespace engine {

void FramePlan::Clear() {
    cameras.clear();
    instances.clear();
    geometry.Clear();
    overlay = nullptr;
}

int FramePlan::DrawCalls() const {
    int n = 0;
    for (const CameraPlan& c : cameras) {
        n += static_cast<int>(c.opaque.size() + c.transparent.size());
        if (c.clearFlags == static_cast<int>(CameraClearFlags::Skybox)) ++n;
    }
    if (overlay)
        for (const auto& b : overlay->batches)
            if (b.indexCount > 0) ++n;
    return n;
}

}  // namespace engine
