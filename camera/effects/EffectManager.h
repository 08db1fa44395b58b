#pragma once
// The registry of camera shakes: creates effects by kind on its own object and runs every playing
// effect once per frame, after the camera mode and the mode blend have placed the camera.
#include "camera/effects/CameraEffect.h"
#include "camera/effects/CameraEffects.h"
#include "core/SingletonRegistered.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace Game::Character::Effects {

class EffectManager : public RegisteredSingleton<EffectManager> {
public:
    static constexpr const char* kNotInitializedMessage = "EffectManager is not initialized";
    // The registered manager, or null when the scene has none.
    static EffectManager* Instance() { return TryInstance(); }

    // The effect of a kind; null for values outside the kinds.
    CameraEffect* Create(CameraEffects::Type type);
    // The T on this object (set up when the scene placed it, taken in when it has not started
    // yet), else a new T added, registered and initialised.
    template <typename T>
    T* Create() {
        if (T* existing = gameObject().GetComponent<T>()) {
            if (!existing->Initialized()) {
                Register(existing);
                existing->Init();
            }
            return existing;
        }
        T* effect = gameObject().AddComponent<T>();
        Register(effect);
        effect->Init();
        return effect;
    }

    void Register(CameraEffect* effect);
    void Delete(CameraEffect* effect);
    void StopAll();
    // Runs every playing effect once; nothing while the game is paused (frame time 0), so a
    // paused game keeps its camera still.
    void PostUpdate();

    // Whether the camera still stands where the shakes left it (no mode placed it since).
    bool CameraUntouched() const;
    const std::vector<engine::Weak<CameraEffect>>& Effects() const { return effects; }

private:
    std::vector<engine::Weak<CameraEffect>> effects;
    bool inPostUpdate_ = false;
    bool untouchedThisFrame_ = false;
    bool hasLastPosition_ = false;
    engine::Vec3 lastPosition_{0.f};
};

}  // namespace Game::Character::Effects
