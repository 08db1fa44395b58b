#pragma once
// Persistent manager base: one per process, kept across scene changes. The accessor finds one in
// the scene, else copies the template named after the type, else makes a new object with it.
// A copy made while one is known removes itself.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <mutex>
#include <string>

// T provides `static constexpr const char* kTypeName`, its simple type name.
template <typename T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (State().quitting) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(State().lock);
        if (T* t = State().instance.Get()) return t;
        T* t = engine::World::Get().FindObjectOfType<T>(true);
        if (!t) {
            const std::string name = T::kTypeName;
            engine::GameObject* go = nullptr;
            if (engine::Templates::Has(name)) {
                go = engine::Templates::Instantiate(name);
                if (go) t = go->GetComponent<T>();
            }
            if (!t) {
                go = engine::GameObject::Create(name);
                t = go->AddComponent<T>();
            }
            go->SetName("(singleton) " + name);
        }
        if (!State().instance) {
            State().instance = t;
            engine::World::Get().DontDestroyOnLoad(&t->gameObject());
        }
        return State().instance.Get();
    }
    // Whether Instance yields one (asking makes one).
    static bool InstanceExists() { return Instance() != nullptr; }

    void Awake() override {
        std::lock_guard<std::recursive_mutex> guard(State().lock);
        if (State().instance && State().instance.Get() != this) {
            engine::World::Get().Destroy(&gameObject());
            return;
        }
        State().instance = static_cast<T*>(this);
        engine::World::Get().DontDestroyOnLoad(&gameObject());
    }

    // Only the instance itself ends the singleton's life; a removed duplicate does not.
    void OnDestroy() override {
        StopAllRoutines();
        if (State().instance.Raw() == this) State().quitting = true;
    }
    void OnApplicationQuit() override { State().quitting = true; }

private:
    struct Shared {
        engine::Weak<T> instance;
        std::recursive_mutex lock;
        bool quitting = false;
        Shared() {
            engine::World::AddResetHook([this] {
                instance.Reset();
                quitting = false;
            });
        }
    };
    static Shared& State() {
        static Shared s;
        return s;
    }
};
