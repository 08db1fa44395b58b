#pragma once
// The camera root object "GameCamera", under which the camera's helpers (the input hub
// "CameraInput", the debug drawer "DebugDraw", ...) are created on first use. The camera manager
// lives on this root too; it adds its own parts to the same object.
#include "engine/scene/GameObject.h"

#include <string>

namespace Game::Character {

class CameraInstance {
public:
    static constexpr const char* kRootName = "GameCamera";

    // The root object: the active object named "GameCamera", else a new one.
    static engine::GameObject* Root();

    // An existing T on the root or below it, else a new child object `name` of the root with a
    // fresh T on it.
    template <typename T>
    static T* CreateInstance(const std::string& name) {
        engine::GameObject* root = Root();
        if (T* existing = root->GetComponentInChildren<T>(true)) return existing;
        engine::GameObject* child = engine::GameObject::Create(name, &root->transform());
        return child->AddComponent<T>();
    }
};

}  // namespace Game::Character
