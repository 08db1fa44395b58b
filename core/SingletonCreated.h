#pragma once
// Scene manager base, created style: the first use makes a plain object with the component when
// none has registered, so the accessor never yields none.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

// T provides `static constexpr const char* kObjectName`, the name of the object made on demand.
template <typename T>
class CreatedSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* t = Slot().Get()) return t;
        engine::GameObject* go = engine::GameObject::Create(T::kObjectName);
        T* made = go->AddComponent<T>();
        // Awake may be deferred while a scene is being built; the new component is the instance.
        if (!Slot()) Slot() = made;
        return Slot().Get();
    }
    static bool InstanceExists() { return Slot().Get() != nullptr; }

    void Awake() override {
        if (!Slot()) Slot() = static_cast<T*>(this);
    }

private:
    static engine::Weak<T>& Slot() {
        static engine::Weak<T> slot;
        return slot;
    }
};
