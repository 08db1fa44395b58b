/*
 * Runs the clock of a timed camera shake and keeps track of the offsets it has put on the camera.
 * Play resets the clock; PostUpdate then advances it, picks the fade phase and calls OnUpdate,
 * where a subclass hands its new offset to ApplyRotationOffset or ApplyPositionOffset. Those swap
 * the stored offset for the new one, so shakes do not accumulate from frame to frame. Whether an
 * old position offset is still on the camera is answered by EffectManager.
 */
#include "camera/effects/CameraEffect.h"

#include "camera/CameraManager.h"
#include "camera/effects/EffectManager.h"
#include "camera/utils/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Character::Effects {

using Utils::Interpolation;

void CameraEffect::Start() {
    // An effect placed in the scene joins the manager unless Create already took it in.
    if (initialized_) return;
    if (EffectManager* manager = EffectManager::Instance()) manager->Register(this);
    Init();
}

void CameraEffect::Init() {
    initialized_ = true;
    playing_ = false;
    camera_ = CameraManager::ViewCameraOrMain();
}

engine::Transform* CameraEffect::CameraTransform() const {
    engine::Camera* cam = camera_.Get();
    return cam ? &cam->transform() : nullptr;
}

void CameraEffect::Play() {
    // The camera is held weakly, so it is looked up again if there was none at Init or it has gone
    // since.
    if (!camera_) camera_ = CameraManager::ViewCameraOrMain();
    // A restart takes back what the previous run left, so it cannot pile up.
    if (playing_) RemoveOffsets(false);
    playing_ = true;
    timeout = 0;
    // A fade cannot outlast the effect: with Length 0.3 the default FadeIn of 0.5 becomes 0.3. The
    // inner max keeps the upper bound at 0 or more, as std::clamp requires.
    FadeIn = std::clamp(FadeIn, 0.f, std::max(Length, 0.f));
    FadeOut = std::clamp(FadeOut, 0.f, std::max(Length, 0.f));
    rotationDiff_ = engine::Vec3(0.f);
    positionDiff_ = engine::Vec3(0.f);
    OnPlay();
}

// OnStop runs even when the effect was not playing, so overrides must cope with a stop that had no
// run before it.
void CameraEffect::Stop() {
    if (playing_) RemoveOffsets(false);
    playing_ = false;
    OnStop();
}

void CameraEffect::Delete() {
    if (EffectManager* manager = EffectManager::Instance()) manager->Delete(this);
}

void CameraEffect::PostUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    timeout += dt;
    // A Length of zero or less counts as finished at once, which also avoids dividing by zero.
    timeoutNormalized = engine::math::Clamp01(Length > 0 ? timeout / Length : 1.f);
    fadeState = FadeState::Full;
    if (FadeIn > 0) {
        if (timeout < FadeIn) {
            fadeInNormalized = timeout / FadeIn;
            fadeState = FadeState::FadeIn;
        } else {
            fadeInNormalized = 1;
        }
    }
    // Tested after the fade-in, so the fade-out wins where the two overlap. With Length 1 and
    // FadeOut 0.5, a timeout of 0.75 gives (0.75 - 0.5) / 0.5 = 0.5.
    if (FadeOut > 0) {
        if (timeout > Length - FadeOut) {
            // Held at 1 past the end so a long last frame cannot extrapolate the fade curve.
            fadeOutNormalized = std::min(1.f, (timeout - (Length - FadeOut)) / FadeOut);
            fadeState = FadeState::FadeOut;
        } else {
            fadeOutNormalized = 0;
        }
    }
    bool ended = false;
    if (timeout > Length) {
        if (Loop) {
            RemoveOffsets(true);
            playing_ = true;
            timeout = 0;
            rotationDiff_ = engine::Vec3(0.f);
            positionDiff_ = engine::Vec3(0.f);
            OnPlay();
        } else {
            ended = true;
        }
    }
    OnUpdate();
    if (ended) {
        // The effect's last frame still runs; what it added is then taken off again.
        RemoveOffsets(true);
        playing_ = false;
        OnStop();
    }
}

// In the full phase the weight is 1, so a caller's d * w is the plain displacement. In the fades
// the interpolation runs between 0 and d itself.
float CameraEffect::SpringWeight(float d) const {
    switch (fadeState) {
        case FadeState::FadeIn:
            return Interpolation::LerpS3(0, d, 1 - fadeInNormalized);
        case FadeState::FadeOut:
            return Interpolation::LerpS2(d, 0, fadeOutNormalized);
        case FadeState::Full:
            break;
    }
    return 1;
}

// Uses the same curves as SpringWeight, but the full phase returns the amplitude a instead of 1.
float CameraEffect::FadeSize(float a) const {
    switch (fadeState) {
        case FadeState::FadeIn:
            return Interpolation::LerpS3(0, a, 1 - fadeInNormalized);
        case FadeState::FadeOut:
            return Interpolation::LerpS2(a, 0, fadeOutNormalized);
        case FadeState::Full:
            break;
    }
    return a;
}

// Takes off the old offset and adds the new one in a single step: at 10 degrees with 2 stored, a
// new offset of 3 gives 11. The old offset is subtracted in the space chosen by this call, so an
// effect must keep to one value of local during a run.
void CameraEffect::ApplyRotationOffset(const engine::Vec3& offsetDeg, bool local) {
    engine::Transform* t = CameraTransform();
    if (!t) return;
    if (local) {
        t->SetLocalEulerAngles(t->LocalEulerAngles() - rotationDiff_ + offsetDeg);
    } else {
        t->SetEulerAngles(t->EulerAngles() - rotationDiff_ + offsetDeg);
    }
    rotationDiff_ = offsetDeg;
    rotationLocal_ = local;
}

void CameraEffect::ApplyPositionOffset(const engine::Vec3& offset) {
    engine::Transform* t = CameraTransform();
    if (!t) return;
    engine::Vec3 p = t->Position();
    EffectManager* manager = EffectManager::Instance();
    // If the mode has placed the camera anew, the old offset is already gone, and subtracting it
    // would push the camera the other way.
    if (manager && manager->CameraUntouched()) p -= positionDiff_;
    t->SetPosition(p + offset);
    positionDiff_ = offset;
}

// Rotation is taken back whenever one is stored, position only when forced or when the camera has
// not been moved since. Both records are then zeroed, so a second call changes nothing.
void CameraEffect::RemoveOffsets(bool force) {
    engine::Transform* t = CameraTransform();
    if (!t) return;
    if (rotationDiff_ != engine::Vec3(0.f)) {
        if (rotationLocal_) {
            t->SetLocalEulerAngles(t->LocalEulerAngles() - rotationDiff_);
        } else {
            t->SetEulerAngles(t->EulerAngles() - rotationDiff_);
        }
    }
    if (positionDiff_ != engine::Vec3(0.f)) {
        EffectManager* manager = EffectManager::Instance();
        if (force || (manager && manager->CameraUntouched())) t->SetPosition(t->Position() - positionDiff_);
    }
    rotationDiff_ = engine::Vec3(0.f);
    positionDiff_ = engine::Vec3(0.f);
}

}  // namespace Game::Character::Effects
