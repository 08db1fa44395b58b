#pragma once
// Runs an AnimatorController on the object's skeleton (the bones are the transforms below the
// object, found by name). Evaluated once per frame by the AnimationSystem, in this order:
//   1. parameters   values written since the last frame are read as they stand (damped floats
//                   move when they are written, see SetFloat);
//   2. transitions  each layer's state clocks advance by the frame's step times `speed`; then at
//                   most one transition per layer starts (any-state ones first), consuming the
//                   triggers it tests; finished cross-fades end. State behaviours' enter, update
//                   and exit notifications and the clip events passed on the way are delivered;
//   3. pose         states are sampled, cross-faded and layered into the bones' local poses;
//   4. root motion  the base layer's root curves give deltaPosition/deltaRotation; behaviours
//                   on this object that implement OnAnimatorMove receive them, else with
//                   applyRootMotion the animator moves its object;
//   5. IK           for each IK layer, OnAnimatorIK(layer) on this object's behaviours (by
//                   execution order, then creation, so the last writer of a goal wins), then the
//                   look-at and limb solvers on the goals set for this frame;
//   6. bones        the bones hold the final pose; IK goals and weights are cleared.
// A behaviour "implements OnAnimatorMove" when its class overrides the hook (read through a GCC
// extension; other compilers always let the animator move the object). Disabling the animator
// keeps its state and pose; enabling it resumes where it stopped (Rebind restarts).
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <any>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class AnimationSystem;
class GameObject;
class Transform;

// How often an animator writes its bones.
enum class AnimatorCullingMode {
    AlwaysAnimate,  // every evaluation
    // Every evaluation near the animation system's viewer (or with none); farther away, and
    // out of its view, every few evaluations. Up to its low-rate distance the state machine,
    // events and root motion still run every evaluation and only the pose and IK passes wait;
    // beyond it all of them wait, run once over the time gathered, so events still fire once
    // each and root motion adds up (the frames between move the body at the last evaluation's
    // rate). Out of view only the pose waits longer: nothing shows it.
    ReduceWithDistance,
};

// How often an animator far from the viewer runs its passes (see AnimationSystem::RatesAt).
struct AnimatorRates {
    int pose = 1;        // frames per pose write
    int evaluation = 1;  // frames per run of the state machine, events and root motion
    bool ik = true;      // whether its pose writes run the IK pass
};

class Animator : public Behaviour {
public:
    // The key of a parameter or state name; compute it once and keep it.
    static int StringToHash(std::string_view name);

    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller);
    ~Animator() override;

    // --- controller ---
    // Replacing the controller restarts every layer at its default state with default parameters.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    bool HasController() const { return controller_ != nullptr; }
    // Puts the bones back in their rest pose, finds the skeleton again and restarts the state
    // machine with default parameters (after a model swap).
    void Rebind();

    // Playback rate of the whole animator (0 pauses, negative plays backward).
    float speed = 1.f;
    bool applyRootMotion = false;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    // --- parameters (an unknown key is logged once and ignored) ---
    // Inline: controllers set a score of parameters per body each step.
    void SetFloat(int key, float value) {
        if (Param* p = FindParam(key, "SetFloat")) {
            Write(*p, p->f, value);
            p->velocity = 0;
        }
    }
    // Critically damped toward `value`: x'' = -2w x' - w^2 (x - value) with w = 2 / dampTime, the
    // same law as math::SmoothDamp, advanced by deltaTime; a dampTime <= 0 sets the value.
    void SetFloat(int key, float value, float dampTime, float deltaTime);
    void SetInteger(int key, int value) {
        if (Param* p = FindParam(key, "SetInteger")) Write(*p, p->i, value);
    }
    void SetBool(int key, bool value) {
        if (Param* p = FindParam(key, "SetBool")) Write(*p, p->b, value);
    }
    // A trigger stays raised until a transition consumes it or it is reset.
    void SetTrigger(int key) {
        if (Param* p = FindParam(key, "SetTrigger")) Write(*p, p->b, true);
    }
    void ResetTrigger(int key) {
        if (Param* p = FindParam(key, "ResetTrigger")) Write(*p, p->b, false);
    }
    float GetFloat(int key) const {
        const Param* p = FindParam(key);
        return p ? p->f : 0.f;
    }
    int GetInteger(int key) const {
        const Param* p = FindParam(key);
        return p ? p->i : 0;
    }
    bool GetBool(int key) const {
        const Param* p = FindParam(key);
        return p && p->b;
    }
    bool HasParameter(int key) const { return FindParam(key) != nullptr; }
    // By place, for controllers that set a score of parameters every step: a key's place (-1 for
    // an unknown key) holds while ParametersVersion() reads the same, across all animators (a
    // new controller or a rebind makes the parameters anew).
    int ParameterIndex(int key) const { return ParamSlot(key); }
    uint64_t ParametersVersion() const { return paramsVersion_; }
    void SetFloatAt(int index, float value) {
        Param& p = params_[static_cast<size_t>(index)];
        Write(p, p.f, value);
        p.velocity = 0;
    }
    void SetFloatAt(int index, float value, float dampTime, float deltaTime);
    void SetIntegerAt(int index, int value) {
        Param& p = params_[static_cast<size_t>(index)];
        Write(p, p.i, value);
    }
    void SetBoolAt(int index, bool value) {
        Param& p = params_[static_cast<size_t>(index)];
        Write(p, p.b, value);
    }
    // Name forms, hashing each call.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    // --- layers and states ---
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // A layer without a state (or an unknown layer) reports hashes 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Clips of the current state with their blend weights (empty when no clip plays).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    template <typename T>
    T* GetBehaviour() const {
        for (const auto& layer : behaviours_)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // --- skeleton ---
    Transform* GetBoneTransform(HumanBodyBones bone);
    // A bone by name (the first match below the object) or by path "metarig/mixamorig:Hips".
    Transform* FindBone(std::string_view nameOrPath);

    // --- root motion of the last evaluation ---
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }
    // deltaPosition over the frame's step (zero for a zero step).
    Vec3 velocity() const { return velocity_; }
    // Where the object would be and how it would face after this frame's root motion:
    // rootRotation = rotation * (the clip's turn about the object's own up axis), and
    // deltaRotation = rootRotation * inverse(rotation).
    Vec3 rootPosition() const { return rootPosition_; }
    Quat rootRotation() const { return rootRotation_; }
    // Moves the object by this frame's root motion (what the animator does when no behaviour
    // handles OnAnimatorMove); for handlers that want the default plus their own changes.
    void ApplyBuiltinRootMotion();

    // --- IK, for this frame's pass (set them in OnAnimatorIK) ---
    void SetLookAtPosition(const Vec3& position);
    // Weights in 0..1: overall, spine involvement, head, eyes, and how far the turn is limited
    // (0 none, 0.5 at most 90 degrees, 1 no turn). Our skeletons have no eye bones: the eyes
    // weight is kept but turns nothing.
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 GetIKPosition(AvatarIKGoal goal) const;
    Quat GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetIKHintPosition(AvatarIKHint hint, const Vec3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);

    // One evaluation in the order above; the AnimationSystem calls it each frame.
    void Evaluate(double deltaTime);

    // The behaviours a hook goes to, as of a version of the object's components.
    struct HookList {
        bool valid = false;
        uint32_t version = 0;
        std::vector<Component*> candidates;
    };

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
        bool watched = false;  // read by a transition's condition
        float velocity = 0;
    };
    // Every write of a watched parameter that changes it is counted: transitions that test
    // conditions only give the same answer while the count holds (see StepLayer).
    template <typename T>
    void Write(Param& p, T& field, T value) {
        if (p.watched && !(field == value)) ++conditionWrites_;
        field = value;
    }
    struct Play {
        int state = -1;
        double time = 0, prevTime = 0;
        bool fresh = true;           // not advanced yet: its first step includes its start time
        bool firstStep = false;      // the last advance was its first
        std::vector<float> weights;  // blend-tree children
        float length = 0;
        // The blend parameters `weights` were worked out for (none yet: NaN).
        float blendX = std::numeric_limits<float>::quiet_NaN(), blendY = blendX;
        // Per clip of the state (the blend tree's children, or its one clip): where its root
        // stood at the clock's last time, which is where the next step starts from.
        struct RootSample {
            const AnimationClip* clip = nullptr;
            double at = 0;
            Vec3 position{0.f};
            float yaw = 0;
        };
        std::vector<RootSample> roots;
    };
    struct LayerRun {
        Play current, next;
        const AnimatorStateTransition* transition = nullptr;
        double fadeElapsed = 0;
        float weight = 1;
        bool started = false;
        // Bit s: state s (of the first 64) has behaviours to tell; read every step, kept beside
        // the clocks instead of in the behaviour lists.
        uint64_t toldStates = 0;
        std::vector<uint8_t> boneMask;  // per bound bone; empty: all
        // Per state: whether one of its transitions waits for an exit time (and so for the
        // clock); and the same for the any-state transitions.
        std::vector<uint8_t> timedStates;
        bool timedAny = false;
        // The last scan found no transition ready, with these states playing and this count of
        // condition writes: while they hold and no scanned transition is timed, none is.
        bool quiet = false;
        int quietCurrent = -1, quietNext = -1;
        const AnimatorStateTransition* quietTransition = nullptr;
        uint64_t quietWrites = 0;
    };
    struct Notice {
        enum Kind { Enter, Update, Exit } kind;
        int layer, state;
        AnimatorStateInfo info;
    };
    struct PendingEvent {
        std::string function;
        std::any parameter;
    };
    struct Goal {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        float positionWeight = 0, rotationWeight = 0;
    };
    struct Hint {
        Vec3 position{0.f};
        float weight = 0;
    };
    struct LookAt {
        Vec3 position{0.f};
        float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
    };

    // Inline: controllers set a score of parameters per body each frame.
    Param* FindParam(int key, const char* what) {
        const int slot = ParamSlot(key);
        return slot >= 0 ? &params_[static_cast<size_t>(slot)] : MissingParam(key, what);
    }
    const Param* FindParam(int key) const {
        const int slot = ParamSlot(key);
        return slot >= 0 ? &params_[static_cast<size_t>(slot)] : nullptr;
    }
    Param* MissingParam(int key, const char* what);  // logged once per key; none
    void ResetStateMachine();
    void EnsureBound() {
        if (!bound_) BindBones();
    }
    void BindBones();
    void RestoreRestPose();
    const AnimatorState* StateOf(int layer, const Play& p) const {
        if (!controller_ || p.state < 0) return nullptr;
        return controller_->layers[static_cast<size_t>(layer)]->states[static_cast<size_t>(p.state)].get();
    }
    AnimatorStateInfo Info(int layer, const Play& p) const;
    void UpdateBlendWeights(const AnimatorState& s, Play& p);
    void Advance(int layer, Play& p, double dt);
    void CollectEvents(const AnimatorState& s, const Play& p);
    bool TransitionReady(const AnimatorStateTransition& t, const Play& source,
                         const AnimatorState* sourceState) const;
    void StartTransition(int layer, const AnimatorStateTransition& t, int from);
    void StepLayer(int layer, double dt);
    // The transition to start on this step, if one is ready, and whether it starts from the
    // cross-fade's destination (1) or its source (0).
    void ScanTransitions(int layer, const AnimatorStateTransition*& chosen, int& from) const;
    void Notify(int kind, int layer, const Play& p);
    void Dispatch();
    void SamplePose();
    void SampleState(const AnimatorState& s, const Play& p, float weight);
    void SampleClip(const AnimationClip& clip, double normalizedTime, float weight);
    static float FadeWeight(const LayerRun& run, double elapsed);
    void AccumulateRoot(Play& p, float weight);
    void RootMotion(double dt);
    void RunIK();
    void ClearIK();
    bool OverridesAnimatorMove(Component& c);
    // Where the body stands now.
    AnimatorRates CurrentRates() const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<Param> params_;
    std::vector<std::pair<int, int>> paramTable_;  // (key, slot in params_); slot -1: empty
    uint32_t paramMask_ = 0;
    int ParamSlot(int key) const {
        if (paramTable_.empty()) return -1;
        for (uint32_t i = static_cast<uint32_t>(key) & paramMask_;; i = (i + 1) & paramMask_) {
            const auto& e = paramTable_[i];
            if (e.second < 0) return -1;
            if (e.first == key) return e.second;
        }
    }
    uint64_t conditionWrites_ = 0;
    std::vector<int> warnedKeys_;
    std::vector<LayerRun> layers_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
    std::vector<std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>>> retired_;
    bool dispatching_ = false;
    std::vector<Notice> notices_;
    std::vector<PendingEvent> events_;
    std::vector<Notice> dispatchNotices_;
    std::vector<PendingEvent> dispatchEvents_;
    std::vector<const AnimationEvent*> passed_;
    uint64_t generation_ = 0;  // bumped by Rebind and SetController, to drop stale notices
    uint64_t paramsVersion_ = 0;  // unique to each making of the parameters
    bool registered_ = false;
    AnimationSystem* system_ = nullptr;  // the system it is registered with (while enabled)

    // Skeleton binding.
    bool bound_ = false;
    std::vector<Transform*> bones_;
    std::vector<Vec3> restPosition_;
    std::vector<Quat> restRotation_;
    std::vector<Weak<GameObject>> boneObjects_;
    // Weak: bones may be destroyed (a model swap) before the next Rebind.
    std::unordered_map<std::string, Weak<GameObject>> boneByName_;
    // Per clip: the bound bone of each track, and the first bound clip with the very same
    // tracks (blend trees hold clips that differ only in root motion, turning left or right).
    struct ClipBinding {
        std::vector<int> bones;
        const AnimationClip* pose = nullptr;
        const BoneTrack* keyTimes = nullptr;  // the track whose key search serves all (if they share times)
    };
    std::unordered_map<const AnimationClip*, ClipBinding> clipBones_;
    // The last clip pose sampled in this pose pass and its samples per track, for its twins
    // played at the same time.
    const AnimationClip* sampledPose_ = nullptr;
    float sampledAt_ = 0;
    std::vector<Quat> sampledRot_;
    std::vector<Vec3> sampledPos_;
    std::array<Weak<GameObject>, static_cast<size_t>(HumanBodyBones::LastBone)> humanBones_{};
    Transform* HumanBone(HumanBodyBones b) const;
    // Pose buffers: the blended layer and the result.
    std::vector<Vec4> layerRot_;
    std::vector<Quat> poseRot_;
    std::vector<Vec3> layerPos_, posePos_;
    std::vector<float> layerRotW_, layerPosW_;

    // Root motion: the base layer's step in the body's frame, then in the world.
    Vec3 rootLocal_{0.f};
    float rootYaw_ = 0;
    Vec3 deltaPosition_{0.f}, velocity_{0.f}, rootPosition_{0.f};
    Quat deltaRotation_{1.f, 0.f, 0.f, 0.f}, rootRotation_{1.f, 0.f, 0.f, 0.f};
    // The turn of the last yaw met (the frames between evaluations repeat theirs).
    uint32_t turnYawBits_ = 0;
    Quat turn_{1.f, 0.f, 0.f, 0.f};

    // Frames since the last pose write and the last evaluation, this one counted (-1: none yet),
    // and the time gathered for the next evaluation (scaled by `speed`, and as it passed).
    int framesSincePose_ = -1, framesSinceEvaluation_ = -1;
    double pendingTime_ = 0, pendingRealTime_ = 0;
    int stepFrames_ = 1;  // frames the evaluation under way covers
    // Root motion per second of the last evaluation, and what the frames since have handed out.
    Vec3 rootRate_{0.f}, rootHanded_{0.f};
    float yawRate_ = 0, yawHanded_ = 0;

    HookList moveHooks_, ikHooks_;
    std::vector<Component*> hookScratch_;
    std::vector<Transform*> lookSpine_;

    // IK.
    LookAt lookAt_;
    std::array<Goal, 4> goals_{};
    std::array<Hint, 4> hints_{};
    Vec3 headForwardLocal_{0.f, 0.f, 1.f};
};

}  // namespace engine
