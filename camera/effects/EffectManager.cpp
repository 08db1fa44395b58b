/*
 * Creates camera shakes by kind, holds them in a list of weak references and steps the playing
 * ones. PostUpdate first settles whether the camera still stands where the previous run left it,
 * then runs the effects, then records the new position for the next comparison. The effects read
 * that answer through CameraUntouched to decide whether their old position offset must come off.
 */
#include "camera/effects/EffectManager.h"

#include "camera/CameraManager.h"
#include "camera/effects/Earthquake.h"
#include "camera/effects/ExplosionCFX.h"
#include "camera/effects/FireKick.h"
#include "camera/effects/No.h"
#include "camera/effects/SprintShake.h"
#include "camera/effects/Stomp.h"
#include "camera/effects/Yes.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Character::Effects {

CameraEffect* EffectManager::Create(CameraEffects::Type type) {
    switch (type) {
        case CameraEffects::Type::Explosion:
            return Create<ExplosionCFX>();
        case CameraEffects::Type::Stomp:
            return Create<Stomp>();
        case CameraEffects::Type::Earthquake:
            return Create<Earthquake>();
        case CameraEffects::Type::Yes:
            return Create<Yes>();
        case CameraEffects::Type::No:
            return Create<No>();
        case CameraEffects::Type::FireKick:
            return Create<FireKick>();
        case CameraEffects::Type::SprintShake:
            return Create<SprintShake>();
    }
    return nullptr;
}

// Duplicates are not filtered out, and a doubled entry would be stepped twice per frame; Start and
// Create check Initialized before registering.
void EffectManager::Register(CameraEffect* effect) {
    if (effect) effects.emplace_back(effect);
}

// Drops the list entry only; the effect is not stopped here, and an unknown pointer is ignored.
void EffectManager::Delete(CameraEffect* effect) {
    auto it = std::find_if(effects.begin(), effects.end(), [&](const auto& e) { return e.Raw() == effect; });
    if (it != effects.end()) effects.erase(it);
}

void EffectManager::StopAll() {
    // Iterates over a copy because an OnStop override may call Delete and change the list.
    for (auto& e : std::vector<engine::Weak<CameraEffect>>(effects))
        if (CameraEffect* effect = e.Get()) effect->Stop();
}

bool EffectManager::CameraUntouched() const {
    // During the run the effects move the camera themselves, so a fresh comparison would fail
    // after the first of them; the answer taken beforehand serves them all.
    if (inPostUpdate_) return untouchedThisFrame_;
    engine::Camera* cam = CameraManager::ViewCameraOrMain();
    // An exact comparison, so the smallest move counts as a touch. It is false until a first run
    // has recorded a position.
    return cam && hasLastPosition_ && cam->transform().Position() == lastPosition_;
}

void EffectManager::PostUpdate() {
    if (engine::Time::DeltaTime() <= 0) return;
    untouchedThisFrame_ = CameraUntouched();
    inPostUpdate_ = true;
    // Effects may stop or delete others while they run; work on a copy.
    for (auto& e : std::vector<engine::Weak<CameraEffect>>(effects))
        if (CameraEffect* effect = e.Get(); effect && effect->Playing()) effect->PostUpdate();
    inPostUpdate_ = false;
    if (engine::Camera* cam = CameraManager::ViewCameraOrMain()) {
        lastPosition_ = cam->transform().Position();
        hasLastPosition_ = true;
    }
}

}  // namespace Game::Character::Effects
