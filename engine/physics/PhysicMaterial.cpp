/*
 * Mixes the surface values of two colliders into one and supplies the shared fallback material.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // The enum's numeric order is the ranking: Average 0.6 against Minimum 0 picks Minimum, giving
    // 0.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average: return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial m;
    return m;
}

}  // namespace engine
