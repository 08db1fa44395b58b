#pragma once
// 2D geometry of the screen marks: segment crossings and the border point of a rectangle.
#include "engine/math/Types.h"

namespace Game::Tools {

struct ViewRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
};

class FastMath {
public:
    static bool PointInRect(const engine::Vec3& point, const ViewRect& rect);
    // The normalised vector times length; the zero vector stays zero.
    static engine::Vec3 SetVectorLength(const engine::Vec3& vector, float length);
    // Segments a1-a2 and b1-b2 in x and y; ends included. z follows a1-a2.
    static bool Intersects(const engine::Vec3& a1, const engine::Vec3& a2, const engine::Vec3& b1,
                           const engine::Vec3& b2, engine::Vec3& point);
    // The first crossing with the right, left, top and bottom edges, in that order; zero for none.
    static engine::Vec3 LineIntersectionRect(const engine::Vec3& a1, const engine::Vec3& a2, const ViewRect& rect);
};

}  // namespace Game::Tools
