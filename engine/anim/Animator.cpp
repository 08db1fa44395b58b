// The Animator's parameters, state machine and queries. The skeleton, pose, root motion and IK
// are in AnimatorPose.cpp.
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

using PT = AnimatorControllerParameterType;

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper
    // bits, so the hash is the same on every platform.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The cast keeps the bit pattern, so keys may well be negative.
    return static_cast<int>(h);
}

Animator::Animator(std::shared_ptr<AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::~Animator() = default;

void Animator::OnEnable() {
    system_ = &AnimationSystem::Instance();
    system_->Add(this);
    registered_ = true;
    // A body taken from a pool shows its pose at once.
    framesSincePose_ = framesSinceEvaluation_ = -1;
}

void Animator::OnDisable() {
    // Looks the system up without creating it; Instance would add one to a world that has none,
    // only to leave it again.
    if (auto* s = World::Get().GetSystem<AnimationSystem>()) s->Remove(this);
    registered_ = false;
    system_ = nullptr;
}

// ---------------------------------------------------------------- controller

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    if (controller_) controller_->Resolve();
    // The skeleton is bound again by the next Evaluate, through EnsureBound; Rebind does so at
    // once.
    bound_ = false;
    ResetStateMachine();
}

void Animator::Rebind() {
    if (controller_) controller_->Resolve();
    RestoreRestPose();
    bones_.clear();
    bound_ = false;
    ResetStateMachine();
    EnsureBound();
}

// Puts the run state back to the controller's defaults: parameters, their lookup table, layers and
// behaviours. Without a controller these stay empty, and Evaluate then returns at once.
void Animator::ResetStateMachine() {
    static uint64_t paramsMade = 0;
    // Dispatch and Evaluate compare this number around callbacks, to notice that the lists they
    // were working on have been replaced.
    ++generation_;
    // The counter is shared by all animators, so a reset gets a number that no earlier reset had,
    // in this animator or another.
    paramsVersion_ = ++paramsMade;
    // -1 makes both due: the next Evaluate runs in full and writes a pose whatever the rates say.
    framesSincePose_ = framesSinceEvaluation_ = -1;
    pendingTime_ = pendingRealTime_ = 0;
    rootRate_ = rootHanded_ = Vec3{0.f};
    yawRate_ = yawHanded_ = 0;
    params_.clear();
    paramTable_.clear();
    layers_.clear();
    // A state behaviour may rebind or swap the controller from its own callback: it must outlive
    // the call.
    if (dispatching_) retired_.push_back(std::move(behaviours_));
    behaviours_.clear();
    notices_.clear();
    events_.clear();
    deltaPosition_ = velocity_ = Vec3{0.f};
    deltaRotation_ = kIdentity;
    if (!controller_) return;
    // Slots follow the controller's parameter order, so the parameter indices in conditions and
    // states index params_ directly.
    for (const auto& p : controller_->parameters) {
        Param v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // Triggers share the bool field and start unset, whatever default they carry.
        v.b = p.type == PT::Bool && p.defaultBool;
        params_.push_back(v);
    }
    // Open addressing on the keys (hashes already), at most half full: a lookup is a probe or
    // two. Of two parameters with one key the later one is found.
    size_t size = 4;
    while (size < 2 * params_.size()) size *= 2;
    // A slot of -1 marks a free entry. At least half of the entries stay free, which is what ends
    // the probing loop below.
    paramTable_.assign(size, {0, -1});
    paramMask_ = static_cast<uint32_t>(size - 1);
    for (size_t slot = 0; slot < params_.size(); ++slot) {
        const int key = controller_->parameters[slot].nameHash;
        for (uint32_t i = static_cast<uint32_t>(key) & paramMask_;; i = (i + 1) & paramMask_) {
            auto& e = paramTable_[i];
            if (e.second < 0 || e.first == key) {
                e = {key, static_cast<int>(slot)};
                break;
            }
        }
    }
    // What the transitions read: the parameters their conditions test, and whether they wait
    // for an exit time.
    auto watch = [&](const AnimatorStateTransition& t) {
        for (const auto& c : t.conditions)
            if (c.parameterIndex >= 0) params_[static_cast<size_t>(c.parameterIndex)].watched = true;
        return t.hasExitTime;
    };
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const auto& layer = *controller_->layers[l];
        LayerRun run;
        // Layer 0 has full weight whatever its default weight says, in keeping with
        // SetLayerWeight.
        run.weight = l == 0 ? 1.f : layer.defaultWeight;
        // The first state in the list is the one the layer starts in.
        if (!layer.states.empty()) run.current.state = 0;
        auto& perState = behaviours_.emplace_back();
        for (const auto& s : layer.states) {
            // A list is added even for a state without behaviours, so that behaviours_ can be
            // indexed by layer and state.
            auto& list = perState.emplace_back();
            for (const auto& make : s->behaviourFactories) list.push_back(make());
            // Bit n stands for state n, and the state just added is number size - 1. Only states 0
            // to 63 have a bit.
            if (!list.empty() && perState.size() <= 64) run.toldStates |= uint64_t{1} << (perState.size() - 1);
            bool timed = false;
            // watch is called on the left of || so that it runs for each transition. The other way
            // round, one with an exit time would keep the parameters of those after it from being
            // marked.
            for (const auto& t : s->transitions) timed = watch(t) || timed;
            run.timedStates.push_back(timed ? 1 : 0);
        }
        for (const auto& t : layer.anyStateTransitions) run.timedAny = watch(t) || run.timedAny;
        layers_.push_back(std::move(run));
    }
}

// ---------------------------------------------------------------- parameters

Animator::Param* Animator::MissingParam(int key, const char* what) {
    // A missing key is reported once, so that a setter called every frame does not flood the log.
    // The reset does not clear this list.
    if (std::find(warnedKeys_.begin(), warnedKeys_.end(), key) == warnedKeys_.end()) {
        warnedKeys_.push_back(key);
        Log::Warning("Animator on '{}': no parameter with key {} ({})", gameObject().Name(), key, what);
    }
    return nullptr;
}

void Animator::SetFloat(int key, float value, float dampTime, float deltaTime) {
    const int slot = ParamSlot(key);
    if (slot < 0) {
        MissingParam(key, "SetFloat");
        return;
    }
    SetFloatAt(slot, value, dampTime, deltaTime);
}

// Takes a slot that has already been looked up; it must be in range, as nothing here checks it.
void Animator::SetFloatAt(int index, float value, float dampTime, float deltaTime) {
    Param* p = &params_[static_cast<size_t>(index)];
    if (dampTime <= 0) {
        Write(*p, p->f, value);
        // A value set directly ends any damping under way, so a later damped call starts from
        // rest.
        p->velocity = 0;
        return;
    }
    // The velocity stays in the parameter between calls, which lets the value ease toward its
    // target over many frames.
    Write(*p, p->f, math::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime));
}

// ---------------------------------------------------------------- queries

int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller_) return -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i]->name == name) return static_cast<int>(i);
    // The layer queries below accept this -1 and answer with zero, false or an empty result.
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer always has full weight.
    if (layer <= 0 || layer >= layerCount()) return;
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// Takes a snapshot by value. Notices queued during StepLayer carry one, so a behaviour sees its
// state as it was at that moment, even if the layer has moved on before Dispatch runs.
AnimatorStateInfo Animator::Info(int layer, const Play& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return info;
    info.fullPathHash = s->fullPathHash;
    info.shortNameHash = s->nameHash;
    info.tagHash = s->tagHash;
    // Not wrapped: 2.25 in a looping state is a quarter into its third loop.
    info.normalizedTime = static_cast<float>(p.time);
    info.length = p.length;
    info.speed = s->speed;
    info.speedMultiplier =
        s->speedParameterIndex >= 0 ? params_[static_cast<size_t>(s->speedParameterIndex)].f : 1.f;
    info.loop = s->Loops();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // This also covers a layer number out of range, for which IsInTransition returns false.
    if (!IsInTransition(layer)) return {};
    return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return layers_[static_cast<size_t>(layer)].transition != nullptr;
}

// The weights are those within the current state; the layer's weight and a running cross-fade are
// not counted in.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= layerCount()) return out;
    const Play& p = layers_[static_cast<size_t>(layer)].current;
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return out;
    if (s->clip) out.push_back({s->clip, 1.f});
    // Children without weight are left out. The second bound covers a state whose weights have not
    // been worked out yet.
    if (s->blendTree)
        for (size_t i = 0; i < s->blendTree->children.size() && i < p.weights.size(); ++i)
            if (p.weights[i] > 0) out.push_back({s->blendTree->children[i].clip, p.weights[i]});
    return out;
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    // Either the short name or the full path may match. A hash of 0 matches nothing, so an info
    // with zero hashes has no name.
    return h != 0 && (h == shortNameHash || h == fullPathHash);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return tagHash != 0 && Animator::StringToHash(tag) == tagHash;
}

// ---------------------------------------------------------------- state machine

void Animator::UpdateBlendWeights(const AnimatorState& s, Play& p) {
    if (s.blendTree) {
        // A blend axis without a parameter reads as 0.
        auto value = [&](int i) { return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.f; };
        // The weight count is compared as well as the two values, because a new Play has no
        // weights yet, even if its stored values happen to equal the parameters.
        const float x = value(s.blendParameterX), y = value(s.blendParameterY);
        // Standing bodies hold their parameters for many frames.
        if (x == p.blendX && y == p.blendY && p.weights.size() == s.blendTree->children.size()) return;
        s.blendTree->Weights(x, y, p.weights);
        p.blendX = x;
        p.blendY = y;
    }
    // For a blend tree the length follows from the weights, so the early return above can leave
    // the old one standing.
    p.length = s.Length(p.weights);
}

void Animator::Advance(int layer, Play& p, double dt) {
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return;
    UpdateBlendWeights(*s, p);
    float mult = s->speedParameterIndex >= 0 ? params_[static_cast<size_t>(s->speedParameterIndex)].f : 1.f;
    // The clock is normalised: a state of 2 s at speed 1.5 and multiplier 1 advances 0.75 per
    // second. A state without length stands still.
    double rate = p.length > 0 ? s->speed * mult / p.length : 0.0;
    p.prevTime = p.time;
    p.time += dt * rate;
    // Keeps the fresh mark for TransitionReady, which runs after it has been cleared.
    // CollectEvents still needs it set, to include an event lying exactly at the start, so it is
    // cleared last.
    p.firstStep = p.fresh;
    CollectEvents(*s, p);
    p.fresh = false;
}

void Animator::CollectEvents(const AnimatorState& s, const Play& p) {
    // A blend tree's events come from its heaviest child, so a blend of two cycles does not
    // fire each footstep twice.
    const AnimationClip* clip = s.clip.get();
    // Of children with equal weight the first one is taken.
    if (s.blendTree && !p.weights.empty()) {
        size_t best =
            static_cast<size_t>(std::max_element(p.weights.begin(), p.weights.end()) - p.weights.begin());
        clip = s.blendTree->children[best].clip.get();
    }
    if (!clip) return;
    passed_.clear();
    clip->EventsPassed(p.prevTime, p.time, p.fresh, passed_);
    // Queued and not sent, because a receiver may reset the state machine while layers are still
    // being stepped. Dispatch sends them afterwards.
    for (const AnimationEvent* e : passed_) events_.push_back({e->functionName, e->parameter});
}

bool Animator::TransitionReady(const AnimatorStateTransition& t, const Play& source,
                               const AnimatorState* sourceState) const {
    if (t.destinationIndex < 0) return false;
    // With nothing to wait for, such a transition would fire on every frame, so it counts as never
    // ready.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime) {
        if (sourceState && sourceState->Loops() && t.exitTime < 1.f) {
            // Each loop passes the exit time once: it must lie in this frame's step.
            double a = std::min(source.prevTime, source.time), b = std::max(source.prevTime, source.time);
            // The first repeat of the exit time at or after the step's start. For 0.75 and a step
            // from 1.7 to 1.8, ceil(0.95) = 1 gives 1.75, which is crossed. A repeat exactly at
            // the start counts only on the first step, since otherwise the step before ended there
            // and has already met it.
            double at = t.exitTime + std::ceil(a - t.exitTime);
            bool crossed = (at > a || (source.firstStep && at == a)) && at <= b;
            if (!crossed) return false;
        } else if (source.time < t.exitTime) {
            // For a state that does not loop, or an exit time of 1 or more, the time is a
            // threshold and not a crossing: once reached, the transition stays ready while its
            // conditions are awaited. A value of 2.5 on a looping state waits for two and a half
            // loops.
            return false;
        }
    }
    for (const auto& c : t.conditions) {
        // All conditions must hold, so one without a parameter blocks the whole transition.
        if (c.parameterIndex < 0) return false;
        const Param& p = params_[static_cast<size_t>(c.parameterIndex)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                // Serves triggers too, which keep their state in the same field until
                // StartTransition unsets it.
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                // Int parameters are compared as floats, so a threshold of 2.5 is exceeded from 3
                // on.
                ok = p.type == PT::Int ? static_cast<float>(p.i) > c.threshold : p.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = p.type == PT::Int ? static_cast<float>(p.i) < c.threshold : p.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = static_cast<float>(p.i) == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = static_cast<float>(p.i) != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// from: 0 the current state (or any state), 1 the destination of the running cross-fade.
void Animator::StartTransition(int layer, const AnimatorStateTransition& t, int from) {
    // The triggers this transition tests are spent by taking it, so that one set does not start
    // several transitions in a row. Other triggers stay set.
    for (const auto& c : t.conditions)
        if (c.parameterIndex >= 0 && params_[static_cast<size_t>(c.parameterIndex)].type == PT::Trigger) {
            Param& p = params_[static_cast<size_t>(c.parameterIndex)];
            Write(p, p.b, false);
        }
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    auto exit = [&](Play& p) { Notify(Notice::Exit, layer, p); };
    // A cross-fade cut short is settled first. With from = 1 its destination becomes the current
    // state and the old source exits; with from = 0 the destination exits and the source plays on.
    // Exit is queued before the Play is overwritten, as the notice is built from it.
    if (run.transition) {
        if (from == 1) {
            exit(run.current);
            run.current = run.next;
        } else {
            exit(run.next);
        }
        run.next = Play{};
        run.transition = nullptr;
    }
    Play dest;
    dest.state = t.destinationIndex;
    // The offset is normalised: 0.25 starts the state a quarter of the way in.
    dest.time = dest.prevTime = t.offset;
    // Weights and length are needed before the state's first Advance: the Enter notice carries the
    // length, and a pose may be sampled later in this same evaluation.
    if (const AnimatorState* s = StateOf(layer, dest)) UpdateBlendWeights(*s, dest);
    // Without a duration the states swap at once, and no cross-fade is recorded.
    if (t.duration <= 0) {
        exit(run.current);
        run.current = dest;
    } else {
        run.next = dest;
        // Points into the controller's own list, so the transitions must stay where they are in
        // memory while the fade runs.
        run.transition = &t;
        run.fadeElapsed = 0;
    }
    Notify(Notice::Enter, layer, dest);
}

// Makes one layer's step: clocks and events, root motion, the end of a finished fade, then at most
// one new transition. Behaviours are not called from here, since Notify only queues; the reference
// to the layer's run therefore stays valid throughout.
void Animator::StepLayer(int layer, double dt) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (run.current.state < 0) return;
    if (!run.started) {
        // The default state enters on the layer's first evaluation.
        run.started = true;
        if (const AnimatorState* s = StateOf(layer, run.current)) UpdateBlendWeights(*s, run.current);
        Notify(Notice::Enter, layer, run.current);
    }
    Advance(layer, run.current, dt);
    if (run.transition) Advance(layer, run.next, dt);
    // The absolute value lets a fade progress even when the animator plays backward.
    if (run.transition) run.fadeElapsed += std::abs(dt);
    // Root motion of the step just made, by the states that made it (before any of them stops).
    if (layer == 0) {
        // A step over several frames weighs its motion as the fade stood halfway through them,
        // which is what those frames one by one would have summed to.
        const double frames = stepFrames_;
        // With four frames gathered, the fade is read 3/8 of the step before its end, which is the
        // mean of the four frames' end points: 0, 1/4, 2/4 and 3/4 back. A single frame reads it
        // at the end itself.
        const float fade = FadeWeight(run, run.fadeElapsed - std::abs(dt) * (frames - 1) / (2 * frames));
        AccumulateRoot(run.current, 1 - fade);
        if (run.transition) AccumulateRoot(run.next, fade);
    }

    // A finished fade is closed before the scan, so the new state's own transitions can already be
    // taken in this step.
    if (run.transition) {
        // Durations are floats; a clock of double steps must not miss the end by rounding.
        if (run.fadeElapsed >= run.transition->duration - 1e-6) {
            Notify(Notice::Exit, layer, run.current);
            run.current = run.next;
            run.next = Play{};
            run.transition = nullptr;
        }
    }

    const AnimatorStateTransition* chosen = nullptr;
    int from = 0;
    // Transitions that test conditions only answer as they did while nothing they read changed.
    const bool timed = run.timedAny || run.timedStates[static_cast<size_t>(run.current.state)] ||
                       (run.transition && run.next.state >= 0 && run.timedStates[static_cast<size_t>(run.next.state)]);
    // The last scan found nothing, and the write count, both states and the running fade are the
    // same as then, so another scan would find nothing either. Exit times depend on the clock,
    // which is why a timed layer is scanned on every step.
    const bool quiet = !timed && run.quiet && run.quietWrites == conditionWrites_ &&
                       run.quietCurrent == run.current.state && run.quietNext == run.next.state &&
                       run.quietTransition == run.transition;
    if (!quiet) ScanTransitions(layer, chosen, from);
    if (chosen) {
        // Cleared outright, because an instant transition from a state to itself leaves the
        // remembered state numbers unchanged.
        run.quiet = false;
        StartTransition(layer, *chosen, from);
    } else if (!quiet) {
        run.quiet = !timed;
        run.quietCurrent = run.current.state;
        run.quietNext = run.next.state;
        run.quietTransition = run.transition;
        run.quietWrites = conditionWrites_;
    }

    // Update follows the transition, so a state entered in this step is told Enter and then
    // Update, while one that has left gets its Exit and no further Update.
    Notify(Notice::Update, layer, run.current);
    if (run.transition) Notify(Notice::Update, layer, run.next);
}

// Picks the first ready transition and leaves chosen null when there is none. Those from any state
// come first and may cut into any fade; a state's own may do so only as far as the running
// transition's interruption source allows.
void Animator::ScanTransitions(int layer, const AnimatorStateTransition*& chosen, int& from) const {
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    const auto& def = *controller_->layers[static_cast<size_t>(layer)];
    for (const auto& t : def.anyStateTransitions) {
        bool playing = t.destinationIndex == run.current.state ||
                       (run.transition && t.destinationIndex == run.next.state);
        // Otherwise a condition that stays true would restart its own destination on every frame.
        if (playing && !t.canTransitionToSelf) continue;
        if (TransitionReady(t, run.current, StateOf(layer, run.current))) {
            chosen = &t;
            // Cutting into a cross-fade keeps whichever state weighs more.
            from = run.transition && run.fadeElapsed * 2 >= run.transition->duration ? 1 : 0;
            break;
        }
    }
    auto scan = [&](const Play& p, int source) {
        // An earlier find stands, so the cases below can scan two sources in order of preference.
        if (chosen || p.state < 0) return;
        for (const auto& t : def.states[static_cast<size_t>(p.state)]->transitions) {
            // The transition already fading must not interrupt itself and start over.
            if (&t == run.transition) continue;
            if (TransitionReady(t, p, StateOf(layer, p))) {
                chosen = &t;
                from = source;
                return;
            }
        }
    };
    if (!run.transition) {
        scan(run.current, 0);
    } else {
        using IS = TransitionInterruptionSource;
        switch (run.transition->interruptionSource) {
            case IS::None:
                break;
            case IS::Source:
                scan(run.current, 0);
                break;
            case IS::Destination:
                scan(run.next, 1);
                break;
            case IS::SourceThenDestination:
                scan(run.current, 0), scan(run.next, 1);
                break;
            case IS::DestinationThenSource:
                scan(run.next, 1), scan(run.current, 0);
                break;
        }
    }
}

void Animator::Notify(int kind, int layer, const Play& p) {
    // Only states with behaviours are told.
    if (p.state < 0) return;
    // A shift by 64 or more is undefined, so later states are looked up in the lists and not in
    // the mask.
    if (p.state < 64 ? !(layers_[static_cast<size_t>(layer)].toldStates >> p.state & 1)
                     : behaviours_[static_cast<size_t>(layer)][static_cast<size_t>(p.state)].empty())
        return;
    notices_.push_back({static_cast<Notice::Kind>(kind), layer, p.state, Info(layer, p)});
}

// Runs the queued callbacks after all layers have stepped: behaviour notices in the order they
// arose, then clip events. A callback may reset this animator, which is why the generation is
// compared before each behaviour is called.
void Animator::Dispatch() {
    uint64_t gen = generation_;
    // An exception in one callback is logged and the others still run; it also cannot skip the
    // clearing of dispatching_ further down.
    auto guard = [&](const char* what, auto&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Exception in {} on '{}': {}", what, gameObject().Name(), e.what());
        } catch (...) {
            Log::Error("Exception in {} on '{}'", what, gameObject().Name());
        }
    };
    // Swapped with scratch lists so callbacks may queue more, and no frame allocates anew.
    dispatching_ = true;
    std::vector<Notice>& notices = dispatchNotices_;
    notices.swap(notices_);
    notices_.clear();
    for (const Notice& n : notices) {
        // After a reset the layer and state numbers in the remaining notices belong to lists that
        // are gone, so they are dropped.
        if (gen != generation_) break;
        auto& list = behaviours_[static_cast<size_t>(n.layer)][static_cast<size_t>(n.state)];
        for (size_t i = 0; gen == generation_ && i < list.size(); ++i) {
            StateMachineBehaviour* b = list[i].get();
            switch (n.kind) {
                case Notice::Enter:
                    guard("OnStateEnter", [&] { b->OnStateEnter(*this, n.info, n.layer); });
                    break;
                case Notice::Update:
                    guard("OnStateUpdate", [&] { b->OnStateUpdate(*this, n.info, n.layer); });
                    break;
                case Notice::Exit:
                    guard("OnStateExit", [&] { b->OnStateExit(*this, n.info, n.layer); });
                    break;
            }
        }
    }
    notices.clear();
    dispatching_ = false;
    // The notice loop is over, so behaviours replaced during it can now be destroyed.
    retired_.clear();
    std::vector<PendingEvent>& events = dispatchEvents_;
    // Taken over only now: a behaviour that reset the state machine above has also emptied
    // events_, so this step's clip events are not sent.
    events.swap(events_);
    events_.clear();
    for (size_t i = 0; i < events.size(); ++i)
        if (!gameObject().SendMessage(events[i].function, events[i].parameter))
            Log::Warning("Animation event '{}' on '{}' has no receiver", events[i].function,
                         gameObject().Name());
    events.clear();
}

AnimatorRates Animator::CurrentRates() const {
    // In the other culling modes distance and view do not matter, and the default rates apply.
    if (cullingMode != AnimatorCullingMode::ReduceWithDistance) return {};
    // The registered one is kept: a lookup among the world's systems costs more than the rates.
    const auto* system = system_ ? system_ : World::Get().GetSystem<AnimationSystem>();
    return system ? system->RatesAt(transform().Position()) : AnimatorRates{};
}

void Animator::Evaluate(double deltaTime) {
    if (!controller_ || layers_.empty()) return;
    EnsureBound();
    const AnimatorRates rates = CurrentRates();
    // Time is gathered over skipped frames in two sums: the one scaled by speed drives the clocks,
    // the unscaled one serves to work out the root's rate.
    pendingTime_ += deltaTime * speed;
    pendingRealTime_ += deltaTime;
    // A count of -1 is not raised, so the pose stays due until one has been written.
    if (framesSincePose_ >= 0) ++framesSincePose_;
    // At a rate of 4, three frames coast and the fourth makes one step over all the gathered time.
    // The rate is read anew each frame, so a body that comes near does not sit out its old wait.
    if (framesSinceEvaluation_ >= 0 && ++framesSinceEvaluation_ < rates.evaluation) {
        // Between evaluations the body moves on at the last one's rate; the next one squares it.
        rootLocal_ = rootRate_ * static_cast<float>(deltaTime);
        rootYaw_ = yawRate_ * static_cast<float>(deltaTime);
        rootHanded_ += rootLocal_;
        yawHanded_ += rootYaw_;
        RootMotion(deltaTime);
        ClearIK();
        return;
    }
    const double dt = pendingTime_, span = pendingRealTime_;
    // The first evaluation finds -1 here and counts as one frame. StepLayer uses the number to
    // weigh root motion during a fade.
    stepFrames_ = std::max(1, framesSinceEvaluation_);
    framesSinceEvaluation_ = 0;
    // Cleared before the callbacks run, so the time is not counted again if the evaluation is
    // abandoned after Dispatch.
    pendingTime_ = pendingRealTime_ = 0;
    rootLocal_ = Vec3{0.f};
    rootYaw_ = 0;
    // 1-2: parameters are as written; clocks, transitions, notifications and events.
    for (int l = 0; l < layerCount(); ++l) StepLayer(l, dt);
    uint64_t gen = generation_;
    Dispatch();
    // A callback may have swapped the controller, rebound or disabled the animator. The rest of
    // the step would then mix old results with new state, so it is dropped.
    if (gen != generation_ || !controller_ || !IsActiveAndEnabled()) return;
    // 3: pose. One held out of view is older than any in-view interval: due at the first
    // evaluation in view.
    const bool pose = framesSincePose_ < 0 || framesSincePose_ >= rates.pose;
    if (pose) {
        framesSincePose_ = 0;
        SamplePose();
    }
    // 4: root motion: what the clocks made, less what the frames since the last evaluation have
    // handed out already.
    rootRate_ = span > 0 ? rootLocal_ / static_cast<float>(span) : Vec3{0.f};
    yawRate_ = span > 0 ? rootYaw_ / static_cast<float>(span) : 0.f;
    // If the clocks made 0.40 and three coasting frames handed out 0.33, this frame moves the
    // remaining 0.07. After a slowdown the remainder can be negative.
    rootLocal_ -= rootHanded_;
    rootYaw_ -= yawHanded_;
    rootHanded_ = Vec3{0.f};
    yawHanded_ = 0;
    RootMotion(deltaTime);
    // 5-6: IK, then the bones hold the final pose. IK on a pose not sampled anew would add to
    // the last frame's.
    if (pose && rates.ik) RunIK();
    ClearIK();
}

}  // namespace engine
