#pragma once
// A strip of camera-facing segments through points in local or world space, with widths and
// colours from start to end. The material's float parameters ("_Progress") reach its shader.
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer();

    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points);

    bool BuildGeometry(const Camera& camera, DynamicGeometry& out) override;
    Bounds WorldBounds() const override;

private:
    std::vector<Vec3> points_;
    Vec3 WorldPoint(int i) const;
};

}  // namespace engine
