/*
 * Supplies the code defaults of the collision table, whose cone and tolerance keys
 * VolumetricCollision reads; a text loaded afterwards may override the values.
 */
#include "camera/configs/CollisionConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap CollisionConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["MinDistance"] = Range(0.5f, 0, 10);
    d["ReturnSpeed"] = Range(0.4f, 0, 1);
    d["ClipSpeed"] = Range(0.05f, 0, 1);
    d["IgnoreCollisionTag"] = String("Player");
    d["TransparentCollisionTag"] = String("CameraTransparent");
    d["TargetSphereRadius"] = Range(0.5f, 0, 1);
    d["RaycastTolerance"] = Range(0.5f, 0, 1);
    d["TargetClipSpeed"] = Range(0.1f, 0, 1);
    d["ReturnTargetSpeed"] = Range(0.1f, 0, 1);
    d["SphereCastRadius"] = Range(0.1f, 0, 1);
    d["SphereCastTolerance"] = Range(0.5f, 0, 1);
    d["CollisionAlgorithm"] = Selection(0, {"Simple", "Spherical", "Volumetric"});
    d["ConeRadius"] = Vector2(0.5f, 1);
    // The top of 10 equals VolumetricCollision::maxRays, to which Process clamps, so raising it
    // here alone adds no rays.
    d["ConeSegments"] = Range(3, 3, 10);
    d["HeadOffset"] = Range(1.6f, 0, 10);
    d["NearClipPlane"] = Range(0.01f, 0, 1);
    // Copies what `d` holds now, so a key set after this line would be missing from the copy.
    AddCopiesOfDefault(params, {"Transformer"});
    return params;
}

}  // namespace Game::Character::Configs
