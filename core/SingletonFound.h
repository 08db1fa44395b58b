#pragma once
// Scene manager base, found style: the first use searches the scene and caches the result; a
// destroyed manager is searched for again.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

template <typename T>
class FoundSingleton : public engine::Behaviour {
public:
    // The cached manager, else the first one in the scene (inactive ones included, so that the
    // scene's objects can reach it while the scene is still being built); none when there is none.
    static T* FindInstance() {
        if (T* t = Cache().Get()) return t;
        T* found = engine::World::Get().FindObjectOfType<T>(true);
        Cache() = found;
        return found;
    }

private:
    static engine::Weak<T>& Cache() {
        static engine::Weak<T> cache;
        return cache;
    }
};
