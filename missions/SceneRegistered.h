#pragma once
// Scene manager base of the mission hub and its neighbours: the first one created registers
// itself; while none has, the first one found in the scene becomes the instance. None when the
// scene has none.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace Game::GlobalComponent {

template <typename T>
class SceneRegistered : public engine::Behaviour {
public:
    static T* Instance() {
        if (!Slot()) Slot() = engine::World::Get().FindObjectOfType<T>(true);
        return Slot().Get();
    }

    void Awake() override {
        if (!Slot()) Slot() = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (Slot().Get() == this) Slot().Reset();
    }

private:
    static engine::Weak<T>& Slot() {
        static engine::Weak<T> slot;
        return slot;
    }
};

}  // namespace Game::GlobalComponent
