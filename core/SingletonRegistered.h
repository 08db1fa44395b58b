#pragma once
// Scene manager base, registered style: the component registers itself when it is created; the
// accessor fails with the manager's fixed message while none is registered. A second copy stays
// idle and the first keeps the place.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <stdexcept>
#include <string>

// T provides `static constexpr const char* kNotInitializedMessage`.
template <typename T>
class RegisteredSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* t = Slot().Get()) return t;
        throw std::runtime_error(T::kNotInitializedMessage);
    }
    // The registered manager or none, for callers that can do without it.
    static T* TryInstance() { return Slot().Get(); }
    static bool InstanceExists() { return Slot().Get() != nullptr; }

    void Awake() override {
        if (!Slot()) Slot() = static_cast<T*>(this);
    }

protected:
    bool IsRegisteredInstance() const { return Slot().Get() == static_cast<const T*>(this); }

private:
    static engine::Weak<T>& Slot() {
        static engine::Weak<T> slot;
        return slot;
    }
};
