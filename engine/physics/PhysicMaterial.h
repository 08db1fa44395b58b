#pragma once
// Surface properties of a collider. Bullet has one friction coefficient per contact: the dynamic
// friction is used. Two surfaces combine by the higher-ranked mode of the two
// (Maximum > Multiply > Minimum > Average), so a frictionless material that must stay
// frictionless against anything uses Minimum.
#include <memory>
#include <string>

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial {
public:
    explicit PhysicMaterial(std::string name = "Default") : name(std::move(name)) {}
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
    // The material of colliders that have none.
    static const PhysicMaterial& Default();
};

}  // namespace engine
