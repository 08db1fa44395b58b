/*
 * Finds the camera root object by name, creating it when none is found.
 */
#include "camera/CameraInstance.h"

namespace Game::Character {

engine::GameObject* CameraInstance::Root() {
    if (engine::GameObject* root = engine::GameObject::Find(kRootName)) return root;
    return engine::GameObject::Create(kRootName);
}

}  // namespace Game::Character
