#include "content/Registration.h"

#include "content/Scenes.h"
#include "core/CoreRegistration.h"
#include "core/SerializableTypes.h"
#include "engine/physics/PhysicsLayers.h"

namespace content {

void RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    // One registration function per subsystem, in the order of the frame's dependencies.
    engine::RegisterPhysicsLayers();
    RegisterCore();
    core::RegisterSerializableTypes();
    RegisterScenes();
}

std::string FirstScene() { return kGameScene; }

}  // namespace content
