/*
 * Pairs each camera table class with a function that attaches it to a game object, so other code
 * can create tables without knowing their types. Entry makes one pair from a type, and
 * ConfigClasses keeps the pairs in a single list that all callers share.
 */
#include "camera/configs/ConfigCatalog.h"

#include "camera/configs/CarConfig.h"
#include "camera/configs/CollisionConfig.h"
#include "camera/configs/DeadConfig.h"
#include "camera/configs/DebugConfig.h"
#include "camera/configs/EmptyConfig.h"
#include "camera/configs/FPSConfig.h"
#include "camera/configs/FlyConfig.h"
#include "camera/configs/LookAtConfig.h"
#include "camera/configs/OrbitConfig.h"
#include "camera/configs/RPGConfig.h"
#include "camera/configs/RTSConfig.h"
#include "camera/configs/ThirdPersonConfig.h"
#include "camera/configs/ThirdPersonConfigBIG.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Configs {

namespace {
// The lambda carries T into a runtime call and converts the new component to Config*. Nothing ties
// the name to T, so keep the two in step by hand.
template <typename T>
ConfigClass Entry(const char* name) {
    return {name, [](engine::GameObject& go) -> Config* { return go.AddComponent<T>(); }};
}
}  // namespace

const std::vector<ConfigClass>& ConfigClasses() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<ConfigClass> classes = {
        Entry<ThirdPersonConfig>("ThirdPersonConfig"),
        Entry<ThirdPersonConfigBIG>("ThirdPersonConfigBIG"),
        Entry<CarConfig>("CarConfig"),
        Entry<FlyConfig>("FlyConfig"),
        Entry<DeadConfig>("DeadConfig"),
        Entry<CollisionConfig>("CollisionConfig"),
        Entry<RPGConfig>("RPGConfig"),
        Entry<RTSConfig>("RTSConfig"),
        Entry<OrbitConfig>("OrbitConfig"),
        Entry<LookAtConfig>("LookAtConfig"),
        Entry<FPSConfig>("FPSConfig"),
        Entry<DebugConfig>("DebugConfig"),
        Entry<EmptyConfig>("EmptyConfig"),
    };
    return classes;
}

}  // namespace Game::Character::Configs
