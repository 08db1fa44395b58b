// The Animator's skeleton binding, pose sampling, root motion and IK passes.
#include "engine/anim/Animator.h"

#include "engine/anim/LookAtIK.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Runs one component's hook and turns anything it throws into a log line, so a failing script
// neither skips the hooks after it nor aborts the animator's update.
template <typename F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {} on '{}': {}", hook, c.gameObject().Name(), e.what());
    } catch (...) {
        Log::Error("Exception in {} on '{}'", hook, c.gameObject().Name());
    }
}

// The object's behaviours (but the animator) passing `keep`, in the frame's hook order:
// execution order, then creation. Several writers of one IK goal thus run in a known order.
// Kept until the object's components change; which of them are enabled is read each frame.
template <typename Keep>
const std::vector<Component*>& HookOrder(const Animator& self, Animator::HookList& cache, Keep&& keep) {
    const GameObject& go = self.gameObject();
    // `keep` is consulted only on a rebuild, so it must test something fixed for a component, such
    // as which hooks its type overrides. Each filter needs a cache of its own; the animator has
    // moveHooks_ and ikHooks_.
    if (cache.valid && cache.version == go.ComponentsVersion()) return cache.candidates;
    cache.valid = true;
    cache.version = go.ComponentsVersion();
    cache.candidates.clear();
    for (const auto& c : go.AllComponents())
        if (c.get() != &self && c->IsBehaviour() && keep(*c)) cache.candidates.push_back(c.get());
    std::stable_sort(cache.candidates.begin(), cache.candidates.end(), [](const Component* a, const Component* b) {
        if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
        return a->CreationIndex() < b->CreationIndex();
    });
    return cache.candidates;
}

// The enabled ones of a hook list, into `out` (a hook may disable or add components).
void EnabledOnes(const std::vector<Component*>& candidates, std::vector<Component*>& out) {
    // Copying into a separate list keeps the caller's loop intact if a hook causes the cached
    // candidates to be rebuilt.
    out.clear();
    for (Component* c : candidates)
        if (c->IsActiveAndEnabled()) out.push_back(c);
}

// Compares raw bytes, which the assertion makes meaningful by ruling out padding inside a key. It
// is stricter than ==, since 0 and -0 count as different. The emptiness test keeps memcmp from
// being given a null pointer.
template <typename T>
bool SameKeys(const std::vector<Keyframe<T>>& a, const std::vector<Keyframe<T>>& b) {
    static_assert(sizeof(Keyframe<T>) == sizeof(float) + sizeof(T), "keys are packed floats");
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Keyframe<T>)) == 0);
}

// Whether two clips sample to the same bone values at every time, bit for bit (root curves and
// events aside).
bool SamePose(const AnimationClip& a, const AnimationClip& b) {
    if (std::bit_cast<uint32_t>(a.length) != std::bit_cast<uint32_t>(b.length) || a.wrapMode != b.wrapMode ||
        a.tracks.size() != b.tracks.size())
        return false;
    // Tracks must match in order as well as content, because SampleClip reuses a twin's samples by
    // track number.
    for (size_t i = 0; i < a.tracks.size(); ++i) {
        const BoneTrack &x = a.tracks[i], &y = b.tracks[i];
        if (x.bone != y.bone || !SameKeys(x.rotation, y.rotation) || !SameKeys(x.position, y.position)) return false;
    }
    return true;
}

size_t Idx(AvatarIKGoal g) {
    return static_cast<size_t>(g);
}
size_t Idx(AvatarIKHint h) {
    return static_cast<size_t>(h);
}

}  // namespace

// ---------------------------------------------------------------- skeleton

void Animator::BindBones() {
    // Set before anything else because FindBone, called further down, binds when this is false and
    // would otherwise recurse.
    bound_ = true;
    bones_.clear();
    boneObjects_.clear();
    restPosition_.clear();
    restRotation_.clear();
    boneByName_.clear();
    clipBones_.clear();
    humanBones_.fill(Weak<GameObject>{});

    // Every transform below the object by name, nearest first.
    std::deque<Transform*> open(transform().Children().begin(), transform().Children().end());
    while (!open.empty()) {
        Transform* t = open.front();
        open.pop_front();
        // try_emplace keeps the first entry, and the walk is breadth first, so of two objects with
        // the same name the one nearer the animator wins.
        boneByName_.try_emplace(t->gameObject().Name(), &t->gameObject());
        for (Transform* ch : t->Children()) open.push_back(ch);
    }
    for (size_t i = 0; i < humanBones_.size(); ++i) {
        auto it = boneByName_.find(std::string(HumanBoneName(static_cast<HumanBodyBones>(i))));
        if (it != boneByName_.end()) humanBones_[i] = it->second;
    }
    if (Transform* head = HumanBone(HumanBodyBones::Head))
        headForwardLocal_ = math::Inverse(head->Rotation()) * transform().Forward();
    // Without a controller the name and human-bone lookups still work, but there are no animated
    // bones, and SamplePose returns at once.
    if (!controller_) return;

    // Gives each animated transform one index, shared by all the per-bone arrays. Searching by
    // transform rather than by name means a path and a bare name that lead to the same bone get
    // the same index.
    auto indexOf = [&](Transform* t) {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i] == t) return static_cast<int>(i);
        bones_.push_back(t);
        boneObjects_.emplace_back(&t->gameObject());
        // Whatever the transform holds at this moment becomes the rest pose, which later fills in
        // for missing keys and is what RestoreRestPose writes back.
        restPosition_.push_back(t->LocalPosition());
        restRotation_.push_back(t->LocalRotation());
        return static_cast<int>(bones_.size() - 1);
    };
    // The clips of a controller animate a few bones many times over: each name is found once.
    std::unordered_map<std::string_view, int> boneOfName;
    std::vector<const AnimationClip*> poses;  // the distinct ones, in binding order
    auto bindClip = [&](const AnimationClip* clip) {
        if (!clip || clipBones_.count(clip)) return;
        ClipBinding& binding = clipBones_[clip];
        // Clips with identical bone curves share the first such clip as their `pose`. SampleClip
        // compares that pointer to reuse samples, for instance when two states play separate
        // copies of one clip.
        for (const AnimationClip* other : poses)
            if (SamePose(*other, *clip)) {
                binding.pose = other;
                break;
            }
        if (!binding.pose) poses.push_back(binding.pose = clip);
        // When all tracks share key times, one key search serves the whole clip. The first track
        // with rotation keys supplies the times; a clip with only position keys leaves this null
        // and searches per track.
        if (clip->TracksShareKeyTimes())
            for (const auto& track : clip->tracks)
                if (!track.rotation.empty()) {
                    binding.keyTimes = &track;
                    break;
                }
        auto& map = binding.bones;
        for (const auto& track : clip->tracks) {
            // -1 is also remembered for a name that was not found, so the hierarchy is searched
            // once per name, while the warning below still appears for each clip that uses it.
            auto [known, fresh] = boneOfName.try_emplace(track.bone, -1);
            if (fresh)
                if (Transform* t = FindBone(track.bone)) known->second = indexOf(t);
            if (known->second < 0)
                Log::Warning("Clip '{}' animates '{}', which '{}' does not have", clip->name, track.bone,
                             Name());
            // Pushed even when it is -1, so that entry i always belongs to clip->tracks[i].
            map.push_back(known->second);
        }
    };
    for (const auto& layer : controller_->layers)
        for (const auto& s : layer->states) {
            bindClip(s->clip.get());
            if (s->blendTree)
                for (const auto& ch : s->blendTree->children) bindClip(ch.clip.get());
        }

    // Masks are indexed by bone, so they can be built only now that every clip has added its
    // bones.
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& def = *controller_->layers[l];
        auto& mask = layers_[l].boneMask;
        mask.clear();
        // An empty mask means that the layer drives all bones. One whose names are not found ends
        // up all zeros instead, and the layer then moves nothing.
        if (def.mask.empty()) continue;
        mask.assign(bones_.size(), 0);
        for (const auto& name : def.mask) {
            Transform* root = FindBone(name);
            if (!root) continue;
            for (size_t b = 0; b < bones_.size(); ++b)
                if (bones_[b] == root || (def.maskIncludesChildren && bones_[b]->IsChildOf(*root)))
                    mask[b] = 1;
        }
    }
    // All accumulators must match bones_ in size, since sampling indexes them without checks.
    size_t n = bones_.size();
    layerRot_.assign(n, Vec4{0.f});
    layerPos_.assign(n, Vec3{0.f});
    layerRotW_.assign(n, 0.f);
    layerPosW_.assign(n, 0.f);
    poseRot_ = restRotation_;
    posePos_ = restPosition_;
}

void Animator::RestoreRestPose() {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (boneObjects_[i]) bones_[i]->SetLocalPositionAndRotation(restPosition_[i], restRotation_[i]);
}

// Names containing a slash are searched as paths directly. Bare names use the table built at
// binding, but a hit counts only if the object still exists and still sits below the animator;
// otherwise the live hierarchy is searched.
Transform* Animator::FindBone(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return transform().Find(nameOrPath);
    if (!bound_) BindBones();
    auto it = boneByName_.find(std::string(nameOrPath));
    if (it != boneByName_.end())
        if (GameObject* go = it->second.Get(); go && go->transform().IsChildOf(transform()))
            return &go->transform();
    // The hierarchy changed since the binding.
    return transform().Find(nameOrPath);
}

Transform* Animator::HumanBone(HumanBodyBones b) const {
    GameObject* go = humanBones_[static_cast<size_t>(b)].Get();
    return go ? &go->transform() : nullptr;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    // LastBone marks the end of the enum and is no bone, so it is turned away before being used as
    // an index.
    if (bone == HumanBodyBones::LastBone) return nullptr;
    EnsureBound();
    return HumanBone(bone);
}

// ---------------------------------------------------------------- pose

void Animator::SampleClip(const AnimationClip& clip, double normalizedTime, float weight) {
    // Blend-tree children out of the blend are passed over before the lookup.
    if (weight <= 0) return;
    auto it = clipBones_.find(&clip);
    // Clips unknown to the last binding contribute nothing, as there is no track-to-bone map for
    // them.
    if (it == clipBones_.end()) return;
    const ClipBinding& binding = it->second;
    const float t = clip.SampleTime(normalizedTime);
    // A twin of the clip just sampled, at the same time, has the same samples.
    const bool sampled = binding.pose == sampledPose_ && std::bit_cast<uint32_t>(t) == std::bit_cast<uint32_t>(sampledAt_);
    // sampledRot_ and sampledPos_ hold the latest samples by track number. They stay usable for a
    // twin because its tracks name the same bones in the same order.
    if (!sampled) {
        sampledPose_ = binding.pose;
        sampledAt_ = t;
        sampledRot_.resize(clip.tracks.size());
        sampledPos_.resize(clip.tracks.size());
    }
    AnimationClip::KeySpan span;
    // The span is needed only when sampling afresh, and it is then shared by all rotation and
    // position tracks.
    if (!sampled && binding.keyTimes) span = AnimationClip::FindKey(binding.keyTimes->rotation, t);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        int b = binding.bones[i];
        if (b < 0) continue;
        const BoneTrack& track = clip.tracks[i];
        size_t bi = static_cast<size_t>(b);
        if (!track.rotation.empty()) {
            Quat& q = sampledRot_[i];
            if (!sampled) {
                q = binding.keyTimes ? clip.SampleRotation(track, span) : clip.SampleRotation(track, t);
                // Accumulate in one hemisphere so opposite signs of one rotation do not cancel.
                if (glm::dot(q, restRotation_[bi]) < 0) q = Quat{-q.w, -q.x, -q.y, -q.z};
            }
            layerRot_[bi] += Vec4{q.x, q.y, q.z, q.w} * weight;
            // The weight is summed per bone because clips may lack a track for it; SamplePose uses
            // the total to see how much is missing.
            layerRotW_[bi] += weight;
        }
        if (!track.position.empty()) {
            Vec3& p = sampledPos_[i];
            if (!sampled) p = binding.keyTimes ? clip.SamplePosition(track, span) : clip.SamplePosition(track, t);
            layerPos_[bi] += p * weight;
            layerPosW_[bi] += weight;
        }
    }
}

void Animator::SampleState(const AnimatorState& s, const Play& p, float weight) {
    if (weight <= 0) return;
    if (s.clip) SampleClip(*s.clip, p.time, weight);
    // Child weights are scaled by the state's share: a state faded to 0.5 with a child at 0.4
    // samples that child at 0.2.
    if (s.blendTree)
        for (size_t i = 0; i < s.blendTree->children.size() && i < p.weights.size(); ++i)
            SampleClip(*s.blendTree->children[i].clip, p.time, weight * p.weights[i]);
}

// Builds the pose in poseRot_ and posePos_ from the rest pose up, layer by layer in order, and
// writes it to the transforms only at the end. Later layers blend over the result of earlier ones.
void Animator::SamplePose() {
    const size_t n = bones_.size();
    if (n == 0) return;
    poseRot_ = restRotation_;
    posePos_ = restPosition_;
    // A binding's pose is never null, so this forces the first clip of the pass to be sampled
    // afresh.
    sampledPose_ = nullptr;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        // The base layer counts fully whatever its stored weight says.
        const float layerWeight = l == 0 ? 1.f : run.weight;
        if (layerWeight <= 0) continue;
        // A layer whose states play no clip (one only for IK, say) leaves the pose as it is.
        auto moves = [&](const Play& p) {
            const AnimatorState* s = StateOf(static_cast<int>(l), p);
            return s && (s->clip || (s->blendTree && !s->blendTree->children.empty()));
        };
        if (!moves(run.current) && !(run.transition && moves(run.next))) continue;
        // The accumulators are shared by all layers, so each layer has to start from zero.
        std::fill(layerRot_.begin(), layerRot_.end(), Vec4{0.f});
        std::fill(layerPos_.begin(), layerPos_.end(), Vec3{0.f});
        std::fill(layerRotW_.begin(), layerRotW_.end(), 0.f);
        std::fill(layerPosW_.begin(), layerPosW_.end(), 0.f);
        const float fade = FadeWeight(run, run.fadeElapsed);
        // The two sides of a cross-fade add up to 1: at a fade of 0.3 the current state gets 0.7
        // and the next 0.3. Without a transition the fade is 0 and the current state gets
        // everything.
        if (const AnimatorState* s = StateOf(static_cast<int>(l), run.current))
            SampleState(*s, run.current, 1 - fade);
        if (run.transition)
            if (const AnimatorState* s = StateOf(static_cast<int>(l), run.next))
                SampleState(*s, run.next, fade);
        for (size_t b = 0; b < n; ++b) {
            if (!run.boneMask.empty() && !run.boneMask[b]) continue;
            if (layerRotW_[b] > 0) {
                const Quat& rest = restRotation_[b];
                Vec4 acc = layerRot_[b];
                // Weight a state gives no key for this bone falls back to the rest pose.
                if (layerRotW_[b] < 1) acc += Vec4{rest.x, rest.y, rest.z, rest.w} * (1 - layerRotW_[b]);
                // Normalising turns the weighted sum back into a rotation, and also absorbs totals
                // above 1.
                Quat q = glm::normalize(Quat{acc.w, acc.x, acc.y, acc.z});
                poseRot_[b] = layerWeight >= 1 ? q : math::Slerp(poseRot_[b], q, layerWeight);
            }
            if (layerPosW_[b] > 0) {
                Vec3 p = layerPos_[b];
                // If only a state at 0.7 has position keys for this bone, the rest position
                // supplies the other 0.3. Totals of 1 or more are divided out instead, since a
                // position sum, unlike a quaternion, is not normalised.
                if (layerPosW_[b] < 1)
                    p += restPosition_[b] * (1 - layerPosW_[b]);
                else
                    p /= layerPosW_[b];
                posePos_[b] = posePos_[b] + (p - posePos_[b]) * layerWeight;
            }
        }
    }
    // Bones that hold still keep their transforms clean (and their bodies' world matrices).
    for (size_t b = 0; b < n; ++b) {
        if (!boneObjects_[b]) continue;
        Transform* t = bones_[b];
        // What the transform would store: it normalises what it is given.
        const Quat q = glm::normalize(poseRot_[b]);
        if (t->LocalPosition() != posePos_[b] || t->LocalRotation() != q)
            t->SetLocalPositionAndRotation(posePos_[b], poseRot_[b]);
    }
}

// ---------------------------------------------------------------- root motion

bool Animator::OverridesAnimatorMove(Component& c) {
    // Implementing the hook takes root motion over; where that cannot be read, the animator
    // moves the object.
    return c.OverridesHook<&Component::OnAnimatorMove>(false);
}

// Progress of the cross-fade from 0 to 1: 0.05 s into a 0.2 s transition gives 0.25. Zero length
// returns 1 before the division. Elapsed time is an argument, so the weight can be asked for at a
// moment other than the run's current one.
float Animator::FadeWeight(const LayerRun& run, double elapsed) {
    if (!run.transition) return 0;
    if (run.transition->duration <= 0) return 1;
    return std::clamp(static_cast<float>(elapsed / run.transition->duration), 0.f, 1.f);
}

// Adds one play's root movement between prevTime and time to rootLocal_ and rootYaw_, which
// RootMotion later consumes. States are looked up in layer 0, so only the base layer moves the
// object.
void Animator::AccumulateRoot(Play& p, float weight) {
    const AnimatorState* s = StateOf(0, p);
    if (!s || weight <= 0 || p.prevTime == p.time) return;
    const size_t clips = s->blendTree ? s->blendTree->children.size() : 1;
    // One remembered sample per blend child, or a single one for a plain clip.
    if (p.roots.size() < clips) p.roots.resize(clips);
    auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    auto addClip = [&](size_t i, const AnimationClip& clip, float w) {
        if (w <= 0 || !clip.HasRootMotion()) return;
        // The start of this step is the end of the last one this clip took part in, mostly.
        Play::RootSample& r = p.roots[i];
        Vec3 p0, p1;
        float y0, y1;
        // The stored end point is reused only if it is from the same clip at exactly the step's
        // start time. A child that was at weight 0 last step, or a jump in time, fails the test
        // and the start is evaluated again.
        if (r.clip == &clip && same(r.at, p.prevTime)) {
            p0 = r.position;
            y0 = r.yaw;
        } else {
            clip.RootAt(p.prevTime, p0, y0);
        }
        clip.RootAt(p.time, p1, y1);
        r = {&clip, p.time, p1, y1};
        // Weighted movements add up: two children advancing 1 and 2 units at weights of 0.5 each
        // move the root 1.5.
        rootLocal_ += (p1 - p0) * w;
        rootYaw_ += (y1 - y0) * w;
    };
    if (s->clip) addClip(0, *s->clip, weight);
    if (s->blendTree)
        for (size_t i = 0; i < s->blendTree->children.size() && i < p.weights.size(); ++i)
            addClip(i, *s->blendTree->children[i].clip, weight * p.weights[i]);
}

// Turns the movement gathered by AccumulateRoot into world-space deltas, then lets either the
// OnAnimatorMove hooks or the built-in step apply them. The results are stored before the hooks
// run, so that hooks can read them.
void Animator::RootMotion(double deltaTime) {
    const Vec3 local = rootLocal_;
    const float yaw = rootYaw_;
    // Cleared as soon as it is read, so no movement is counted again on the next step.
    rootLocal_ = Vec3{0.f};
    rootYaw_ = 0;
    const Quat q = transform().Rotation();
    // Scale is applied in local space before rotating: 1 unit forward on an object scaled by 2
    // moves it 2 units along its facing.
    deltaPosition_ = q * (local * transform().LossyScale());
    // The turn is about the object's own up axis, applied after its rotation. No turn (most
    // frames) is the identity AngleAxis gives for +0; a turn is kept for the frames that repeat it.
    if (std::bit_cast<uint32_t>(yaw) != turnYawBits_) {
        turnYawBits_ = std::bit_cast<uint32_t>(yaw);
        turn_ = math::AngleAxis(yaw, vec3::Up);
    }
    rootRotation_ = q * turn_;
    // The same turn as a world-space rotation to be multiplied on the left: deltaRotation_ * q
    // gives q * turn_, which is how ApplyBuiltinRootMotion uses it.
    deltaRotation_ = rootRotation_ * math::Inverse(q);
    rootPosition_ = transform().Position() + deltaPosition_;
    velocity_ = deltaTime > 0 ? deltaPosition_ / static_cast<float>(deltaTime) : Vec3{0.f};

    std::vector<Component*>& hooks = hookScratch_;
    EnabledOnes(HookOrder(*this, moveHooks_, [&](Component& c) { return OverridesAnimatorMove(c); }), hooks);
    for (Component* c : hooks) Guarded(*c, "OnAnimatorMove", [&] { c->OnAnimatorMove(); });
    // A single enabled hook is enough to suppress the built-in movement, even if that hook moves
    // nothing.
    if (hooks.empty() && applyRootMotion) ApplyBuiltinRootMotion();
}

void Animator::ApplyBuiltinRootMotion() {
    // Adds to the transform as it is now instead of writing rootPosition_, so moves made since the
    // deltas were computed are kept. Calling it twice in one step would move the object twice.
    transform().SetPositionAndRotation(transform().Position() + deltaPosition_,
                                       deltaRotation_ * transform().Rotation());
}

// ---------------------------------------------------------------- IK

void Animator::SetLookAtPosition(const Vec3& position) {
    lookAt_.position = position;
}

void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    lookAt_.weight = weight;
    lookAt_.body = body;
    lookAt_.head = head;
    lookAt_.eyes = eyes;
    lookAt_.clamp = clamp;
}

void Animator::SetIKPosition(AvatarIKGoal g, const Vec3& p) {
    goals_[Idx(g)].position = p;
}
void Animator::SetIKRotation(AvatarIKGoal g, const Quat& r) {
    goals_[Idx(g)].rotation = r;
}
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) {
    // Clamped so that the blend in RunIK stays between the animated position and the goal.
    goals_[Idx(g)].positionWeight = std::clamp(w, 0.f, 1.f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) {
    goals_[Idx(g)].rotationWeight = std::clamp(w, 0.f, 1.f);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal g) const {
    return goals_[Idx(g)].position;
}
Quat Animator::GetIKRotation(AvatarIKGoal g) const {
    return goals_[Idx(g)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal g) const {
    return goals_[Idx(g)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal g) const {
    return goals_[Idx(g)].rotationWeight;
}
void Animator::SetIKHintPosition(AvatarIKHint h, const Vec3& p) {
    hints_[Idx(h)].position = p;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint h, float w) {
    hints_[Idx(h)].weight = std::clamp(w, 0.f, 1.f);
}

// For each layer with its IK pass on, runs the hooks that set goals and then solves them on the
// transforms, so SamplePose must have written the animated pose first. Goals are not cleared
// between layers: a weight set for one layer still applies to the next unless a hook changes it.
void Animator::RunIK() {
    using B = HumanBodyBones;
    auto bone = [&](B b) { return HumanBone(b); };
    // Row g is solved with goals_[g] and hints_[g], so the values of AvatarIKGoal and AvatarIKHint
    // must follow this order: left leg, right leg, left arm, right arm.
    static constexpr B kChains[4][3] = {{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
                                        {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot},
                                        {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
                                        {B::RightUpperArm, B::RightLowerArm, B::RightHand}};
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (!controller_->layers[l]->ikPass) continue;
        // Behaviours that leave the hook empty have nothing to set.
        std::vector<Component*>& hooks = hookScratch_;
        EnabledOnes(HookOrder(*this, ikHooks_, [](Component& c) { return c.OverridesHook<&Component::OnAnimatorIK>(); }),
                hooks);
        for (Component* c : hooks) Guarded(*c, "OnAnimatorIK", [&] { c->OnAnimatorIK(static_cast<int>(l)); });

        // Look-at comes before the limbs because turning the spine carries the arms along; solved
        // the other way round, the hands would be pulled off their goals.
        if (Transform* head = bone(B::Head); head && lookAt_.weight > 0) {
            std::vector<Transform*>& spine = lookSpine_;
            spine.assign({bone(B::Spine), bone(B::Chest), bone(B::UpperChest)});
            SolveLookAt(spine, bone(B::Neck), *head, headForwardLocal_, transform().Forward(),
                        lookAt_.position,
                        LookAtWeights{lookAt_.weight, lookAt_.body, lookAt_.head, lookAt_.clamp});
        }
        for (size_t g = 0; g < 4; ++g) {
            const Goal& goal = goals_[g];
            if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
            Transform *a = bone(kChains[g][0]), *b = bone(kChains[g][1]), *c = bone(kChains[g][2]);
            // A chain with a missing bone is skipped whole.
            if (!a || !b || !c) continue;
            // Read before the position solve, because bending the two upper bones also turns the
            // end bone. The rotation blend below thus starts from the animated orientation.
            const Quat animated = c->Rotation();
            if (goal.positionWeight > 0) {
                Vec3 from = c->Position();
                // Partial weight moves the target, not the solver's strength: a foot at height 0
                // with a goal at 0.2 and weight 0.5 is solved fully towards 0.1.
                Vec3 target = from + (goal.position - from) * goal.positionWeight;
                SolveTwoBoneIK(*a, *b, *c, target, hints_[g].position, hints_[g].weight);
            }
            if (goal.rotationWeight > 0)
                c->SetRotation(math::Slerp(animated, goal.rotation, goal.rotationWeight));
        }
    }
}

// Zeroes only the weights, which is enough to make RunIK skip everything; positions and rotations
// keep their last values and count again once a weight is set.
void Animator::ClearIK() {
    lookAt_.weight = 0;
    for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0;
    for (auto& h : hints_) h.weight = 0;
}

}  // namespace engine
