/*
 * Builds the state graph an Animator plays and turns the names written in it into indices.
 * Authoring calls append parameters, layers, states and transitions, and return references so that
 * further settings can be chained onto what was just added. Names are hashed with
 * Animator::StringToHash as items are created, and lookups compare those hashes. Destinations and
 * parameter uses stay plain names until Resolve, so a transition may name a state that is added
 * later. Resolve has to run after the authoring: anything added afterwards keeps an index of -1
 * until it runs again.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------- transitions

namespace {
// Shared by the condition builders below. The parameter index starts at -1 and is filled in by
// AnimatorController::Resolve; returning the transition itself lets several conditions be chained,
// each call appending one more.
AnimatorStateTransition& AddCondition(AnimatorStateTransition& t, AnimatorConditionMode mode,
                                      const std::string& p, float threshold) {
    t.conditions.push_back({mode, p, threshold, -1});
    return t;
}
}  // namespace

AnimatorStateTransition& AnimatorStateTransition::If(const std::string& p) {
    return AddCondition(*this, AnimatorConditionMode::If, p, 0);
}
AnimatorStateTransition& AnimatorStateTransition::IfNot(const std::string& p) {
    return AddCondition(*this, AnimatorConditionMode::IfNot, p, 0);
}
AnimatorStateTransition& AnimatorStateTransition::Greater(const std::string& p, float threshold) {
    return AddCondition(*this, AnimatorConditionMode::Greater, p, threshold);
}
AnimatorStateTransition& AnimatorStateTransition::Less(const std::string& p, float threshold) {
    return AddCondition(*this, AnimatorConditionMode::Less, p, threshold);
}
// The integer is stored in the same float threshold that Greater and Less use, so it is exact only
// up to 2^24 in magnitude; 16777217 would be stored as 16777216.
AnimatorStateTransition& AnimatorStateTransition::Equals(const std::string& p, int value) {
    return AddCondition(*this, AnimatorConditionMode::Equals, p, static_cast<float>(value));
}
AnimatorStateTransition& AnimatorStateTransition::NotEqual(const std::string& p, int value) {
    return AddCondition(*this, AnimatorConditionMode::NotEqual, p, static_cast<float>(value));
}
AnimatorStateTransition& AnimatorStateTransition::ExitTime(float t) {
    // exitTime has a non-zero default, so its value alone cannot tell whether an exit time was
    // asked for; this flag does.
    hasExitTime = true;
    exitTime = t;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    // Negative lengths become 0, which FadeWeight treats as an instant switch.
    duration = std::max(0.f, seconds);
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Interruption(TransitionInterruptionSource source) {
    interruptionSource = source;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::CanTransitionToSelf(bool can) {
    canTransitionToSelf = can;
    return *this;
}

// ---------------------------------------------------------------- states

AnimatorState::AnimatorState(std::string n, std::string layerName) : name(std::move(n)) {
    // Hashes the member, not the argument n, which has been moved from by now.
    nameHash = Animator::StringToHash(name);
    // The full path joins layer and state with a dot: state "Jump" in layer "Base Layer" hashes
    // "Base Layer.Jump". StateIndex accepts either hash.
    fullPathHash = Animator::StringToHash(layerName + "." + name);
}

AnimatorState& AnimatorState::Tag(const std::string& t) {
    tag = t;
    // The hash is a copy derived from the tag, so assigning the tag field directly would leave it
    // stale.
    tagHash = Animator::StringToHash(t);
    return *this;
}

AnimatorState& AnimatorState::Speed(float s) {
    speed = s;
    return *this;
}

AnimatorState& AnimatorState::SpeedParameter(const std::string& p) {
    speedParameter = p;
    return *this;
}

// The returned reference points into a vector, so finish configuring this transition before adding
// another to the same state; growth may move the elements.
AnimatorStateTransition& AnimatorState::AddTransition(const std::string& destination) {
    transitions.emplace_back(destination);
    return transitions.back();
}

// A single clip gives its own length and ignores the weights. A blend tree gives the weighted sum
// of its children's lengths: clips of 1 s and 2 s at weights 0.25 and 0.75 give 1.75 s. The sum is
// not divided by the total weight, so it is a mean only when the weights add up to 1. A state
// without motion has length 0.
float AnimatorState::Length(const std::vector<float>& weights) const {
    if (clip) return clip->length;
    if (!blendTree || blendTree->children.empty()) return 0;
    float len = 0;
    // Stops at the shorter of the two lists, so children without a weight yet count as 0.
    for (size_t i = 0; i < blendTree->children.size() && i < weights.size(); ++i)
        len += weights[i] * blendTree->children[i].clip->length;
    return len;
}

bool AnimatorState::Loops() const {
    if (clip) return clip->IsLooping();
    // The first child answers for the whole tree; the others are not consulted.
    if (blendTree && !blendTree->children.empty()) return blendTree->children.front().clip->IsLooping();
    return false;
}

// ---------------------------------------------------------------- layers

AnimatorState& AnimatorControllerLayer::AddState(const std::string& n,
                                                 std::shared_ptr<const AnimationClip> clip) {
    // States are held by pointer, so references handed out here stay valid while more states are
    // added.
    states.push_back(std::make_unique<AnimatorState>(n, name));
    states.back()->clip = std::move(clip);
    return *states.back();
}

AnimatorState& AnimatorControllerLayer::AddState(const std::string& n, BlendTree tree) {
    // Goes through the other overload with no clip, so the tree is the state's only motion.
    AnimatorState& s = AddState(n);
    s.blendTree = std::make_shared<BlendTree>(std::move(tree));
    return s;
}

AnimatorState* AnimatorControllerLayer::FindState(const std::string& n) {
    for (auto& s : states)
        if (s->name == n) return s.get();
    return nullptr;
}

// For states that are expected to exist. A missing one is logged and then created without a clip,
// so the caller still gets a usable reference and the chain can go on; use FindState to test for
// presence.
AnimatorState& AnimatorControllerLayer::State(const std::string& n) {
    if (AnimatorState* s = FindState(n)) return *s;
    Log::Error("Animator layer '{}' has no state '{}'", name, n);
    return AddState(n);
}

// Takes the hash of either the short name or the full path. With duplicate names the state added
// first wins, and -1 means none matched.
int AnimatorControllerLayer::StateIndex(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i]->nameHash == nameHash || states[i]->fullPathHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(const std::string& destination) {
    anyStateTransitions.emplace_back(destination);
    // Any-state transitions are considered from every state, their own destination included, so
    // this turns off the default that would let them restart it; CanTransitionToSelf(true) on the
    // result turns it back on.
    anyStateTransitions.back().canTransitionToSelf = false;
    return anyStateTransitions.back();
}

AnimatorControllerLayer& AnimatorControllerLayer::Weight(float w) {
    defaultWeight = w;
    return *this;
}

AnimatorControllerLayer& AnimatorControllerLayer::Mask(std::vector<std::string> bones, bool includeChildren) {
    mask = std::move(bones);
    maskIncludesChildren = includeChildren;
    return *this;
}

AnimatorControllerLayer& AnimatorControllerLayer::IKPass(bool on) {
    ikPass = on;
    return *this;
}

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddParameter(const std::string& n,
                                                     AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = n;
    p.nameHash = Animator::StringToHash(n);
    p.type = type;
    if (ParameterIndex(p.nameHash) >= 0) {
        Log::Warning("Animator controller '{}' already has a parameter '{}'", name, n);
        return *this;
    }
    parameters.push_back(p);
    return *this;
}

AnimatorController& AnimatorController::AddFloat(const std::string& n, float v) {
    AddParameter(n, AnimatorControllerParameterType::Float);
    parameters.back().defaultFloat = v;
    return *this;
}
AnimatorController& AnimatorController::AddInt(const std::string& n, int v) {
    AddParameter(n, AnimatorControllerParameterType::Int);
    parameters.back().defaultInt = v;
    return *this;
}
AnimatorController& AnimatorController::AddBool(const std::string& n, bool v) {
    AddParameter(n, AnimatorControllerParameterType::Bool);
    parameters.back().defaultBool = v;
    return *this;
}
AnimatorController& AnimatorController::AddTrigger(const std::string& n) {
    return AddParameter(n, AnimatorControllerParameterType::Trigger);
}

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& n) {
    // Layers are held by pointer too, so a layer reference kept during authoring survives later
    // AddLayer calls.
    layers.push_back(std::make_unique<AnimatorControllerLayer>(n));
    return *layers.back();
}

int AnimatorController::ParameterIndex(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(const std::string& n) const {
    return ParameterIndex(Animator::StringToHash(n));
}

// Walks each layer and overwrites every index from its name, so it can be repeated after the graph
// changes. Failures are logged and leave -1 rather than stopping the pass, so one run reports all
// the bad names.
void AnimatorController::Resolve() {
    auto resolveParam = [&](const std::string& p, const char* what) {
        // An empty name means the parameter is simply not used, such as a state with no speed
        // parameter, so it yields -1 without a log line.
        if (p.empty()) return -1;
        int i = ParameterIndex(p);
        if (i < 0) Log::Error("Animator controller '{}': {} uses the unknown parameter '{}'", name, what, p);
        return i;
    };
    for (auto& layer : layers) {
        auto resolveTransition = [&](AnimatorStateTransition& t) {
            // Looked up in the transition's own layer only, so a transition cannot lead into
            // another layer.
            t.destinationIndex = layer->StateIndex(Animator::StringToHash(t.destination));
            if (t.destinationIndex < 0)
                Log::Error("Animator controller '{}': no state '{}' in layer '{}'", name, t.destination,
                           layer->name);
            for (auto& c : t.conditions) c.parameterIndex = resolveParam(c.parameter, "a transition");
        };
        for (auto& s : layer->states) {
            s->speedParameterIndex = resolveParam(s->speedParameter, "a state speed");
            if (s->blendTree) {
                s->blendParameterX = resolveParam(s->blendTree->parameterX, "a blend tree");
                s->blendParameterY = resolveParam(s->blendTree->parameterY, "a blend tree");
            }
            for (auto& t : s->transitions) resolveTransition(t);
        }
        for (auto& t : layer->anyStateTransitions) resolveTransition(t);
    }
}

}  // namespace engine
