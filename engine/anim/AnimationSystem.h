#pragma once
// Evaluates every enabled Animator, then every playing Animation clip player, once per frame in
// the world's animation phase (after Update, before LateUpdate), each in the order it was
// enabled. Each animator runs its steps in the order documented in Animator.h.
#include "engine/anim/Animator.h"
#include "engine/math/Types.h"
#include "engine/render/Frustum.h"
#include "engine/scene/Object.h"
#include "engine/scene/System.h"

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
    // second frame, beyond that every fourth. Out of view past the near distance, every eighth:
    // outside the view volume of the viewer's camera (as of the last evaluation) by more than
    // `bodyRadius`, or behind the viewer when it has no camera.
    float fullRateDistance = 20.f;
    float bodyRadius = 2.f;
    // Beyond this distance the whole evaluation (state machine, events, pose) waits with the pose:
    // it runs once per pose write over the time gathered since.
    float lowRateDistance = 30.f;
    // Beyond this distance, or out of view past the near distance, poses are written without
    // the IK pass: a head turning or a hand on a handlebar is a pixel or two there.
    float ikDistance = 60.f;
    // How often an animator at `position` runs its passes.
    AnimatorRates RatesAt(const Vec3& position) const;
    int PoseInterval(const Vec3& position) const { return RatesAt(position).pose; }

private:
    void RefreshView();

    Weak<GameObject> viewer_;
    bool viewValid_ = false;
    Frustum view_;
    std::vector<Weak<Animator>> animators_;
    std::vector<Weak<Animation>> players_;
};

}  // namespace engine
