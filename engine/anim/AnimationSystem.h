#pragma once
// Evaluates every enabled Animator, then every playing Animation clip player, once per frame in
// the world's animation phase (after Update, before LateUpdate), each in the order it was
// enabled. Each animator runs its steps in the order documented in Animator.h.
#include "engine/anim/Animator.h"
#include "engine/math/Types.h"
#include "engine/render/Frustum.h"
#include "engine/scene/Object.h"
#include "engine/scene/System.h"

#include <algorithm>
#include <vector>

namespace engine {

class Animator;
class Animation;
class GameObject;

class AnimationSystem : public System {
public:
    // The world's animation system, created on first use.
    static AnimationSystem& Instance();

    void OnAnimate(double dt) override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);

    // Where the scene is seen from (its main camera), for animators that write far poses less
    // often. None: every pose every frame.
    void SetViewer(GameObject* viewer) {
        viewer_ = viewer;
        viewValid_ = false;
    }
    // Within this distance of the viewer a pose is written every frame; up to twice as far every
    // second frame, beyond that every fourth. Out of view, every `hiddenNearPoseInterval` frames
    // within the near distance and every `hiddenPoseInterval` past it (nothing shows it; a body
    // coming into view is due at its next evaluation): outside the view volume of the viewer's
    // camera (as of the last evaluation) by more than `bodyRadius`, or behind the viewer when it
    // has no camera.
    float fullRateDistance = 20.f;
    float bodyRadius = 2.f;
    int hiddenNearPoseInterval = 2;
    int hiddenPoseInterval = 32;
    // Beyond this distance the whole evaluation (state machine, events, root motion) waits too:
    // in view it runs once per pose write over the time gathered since, out of view every
    // `hiddenEvaluationInterval` frames.
    float lowRateDistance = 30.f;
    int hiddenEvaluationInterval = 8;
    // Beyond this distance, or out of view, poses are written without the IK pass: a head
    // turning or a hand on a handlebar is a pixel or two there, or nothing.
    float ikDistance = 60.f;
    // How often an animator at `position` runs its passes.
    AnimatorRates RatesAt(const Vec3& position) const;
    // How often a far body's own slow checks (its ground, say) run: as often as its pose is
    // written in view, every `hiddenEvaluationInterval` frames out of it; every frame near.
    int CheckInterval(const Vec3& position) const;

private:
    void RefreshView();

    Weak<GameObject> viewer_;
    bool viewValid_ = false;
    Frustum view_;
    std::vector<Weak<Animator>> animators_;
    std::vector<Weak<Animation>> players_;
};

}  // namespace engine
