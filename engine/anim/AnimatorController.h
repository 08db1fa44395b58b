#pragma once
// The asset an Animator runs: parameters, layers, states and transitions. Authored in code:
//
//   auto c = std::make_shared<AnimatorController>("Hero");
//   c->AddFloat("Forward");
//   c->AddTrigger("Jump");
//   auto& base = c->AddLayer("Base Layer");
//   base.AddState("Grounded", BlendTree::Simple1D("Forward").Add(0, idle).Add(1, run));
//   base.AddState("Jump", jumpClip).Tag("Air")
//       .AddTransition("Grounded").ExitTime(0.9f).Duration(0.2f);
//   base.State("Grounded").AddTransition("Jump").If("Jump").Duration(0.1f);
//   base.AddAnyStateTransition("Die").If("Die");
//
// The first state added to a layer is its default state. Transition destinations are names,
// resolved when an animator binds the controller (an unknown name is logged and never taken).
#include "engine/anim/AnimationClip.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/StateMachineBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    int parameterIndex = -1;  // resolved on bind
};

// Which transitions may cut into a running cross-fade: none, the source state's, the
// destination's, or both in either order. An interruption snaps to the state it starts from.
enum class TransitionInterruptionSource {
    None,
    Source,
    Destination,
    SourceThenDestination,
    DestinationThenSource
};

class AnimatorStateTransition {
public:
    explicit AnimatorStateTransition(std::string destination) : destination(std::move(destination)) {}

    AnimatorStateTransition& If(const std::string& boolOrTrigger);
    AnimatorStateTransition& IfNot(const std::string& boolParameter);
    AnimatorStateTransition& Greater(const std::string& parameter, float threshold);
    AnimatorStateTransition& Less(const std::string& parameter, float threshold);
    AnimatorStateTransition& Equals(const std::string& intParameter, int value);
    AnimatorStateTransition& NotEqual(const std::string& intParameter, int value);
    // Taken only once the source's normalised time reaches `t` (for t < 1 on a looping state:
    // as each loop passes t). Without conditions, the exit time alone takes it.
    AnimatorStateTransition& ExitTime(float t);
    // Cross-fade length in seconds (of the animator's clock).
    AnimatorStateTransition& Duration(float seconds);
    // Normalised time at which the destination starts.
    AnimatorStateTransition& Offset(float normalizedTime);
    AnimatorStateTransition& Interruption(TransitionInterruptionSource source);
    // Any-state transitions only: whether it may restart the state that already plays.
    AnimatorStateTransition& CanTransitionToSelf(bool can);

    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;
    float duration = 0.1f;
    float offset = 0;
    TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
    bool canTransitionToSelf = true;
    int destinationIndex = -1;  // resolved on bind
};

class AnimatorState {
public:
    AnimatorState(std::string name, std::string layerName);

    AnimatorState& Tag(const std::string& tag);
    AnimatorState& Speed(float speed);
    // The state's speed is multiplied by this float parameter (a negative value plays backward).
    AnimatorState& SpeedParameter(const std::string& parameter);
    AnimatorStateTransition& AddTransition(const std::string& destination);
    template <typename T, typename... A>
    AnimatorState& AddBehaviour(A... args) {
        behaviourFactories.push_back(
            [args...]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(args...); });
        return *this;
    }

    // Seconds of one cycle at speed 1 with the given blend weights (a blend tree's mean).
    float Length(const std::vector<float>& weights) const;
    bool Loops() const;

    std::string name, tag, speedParameter;
    int nameHash = 0, fullPathHash = 0, tagHash = 0;
    float speed = 1;
    std::shared_ptr<const AnimationClip> clip;
    std::shared_ptr<const BlendTree> blendTree;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviourFactories;
    int speedParameterIndex = -1;                    // resolved on bind
    int blendParameterX = -1, blendParameterY = -1;  // resolved on bind
};

class AnimatorControllerLayer {
public:
    explicit AnimatorControllerLayer(std::string name) : name(std::move(name)) {}

    AnimatorState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorState& AddState(const std::string& name, BlendTree tree);
    AnimatorState& State(const std::string& name);  // must exist
    AnimatorState* FindState(const std::string& name);
    int StateIndex(int nameHash) const;
    AnimatorStateTransition& AddAnyStateTransition(const std::string& destination);

    AnimatorControllerLayer& Weight(float w);
    // Bones this layer drives (each with everything below it, unless includeChildren is false);
    // empty: all bones.
    AnimatorControllerLayer& Mask(std::vector<std::string> bones, bool includeChildren = true);
    // OnAnimatorIK(layer) and the IK solvers run for this layer.
    AnimatorControllerLayer& IKPass(bool on = true);

    std::string name;
    float defaultWeight = 1;
    std::vector<std::string> mask;
    bool maskIncludesChildren = true;
    bool ikPass = false;
    std::vector<std::unique_ptr<AnimatorState>> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name(std::move(name)) {}

    AnimatorController& AddFloat(const std::string& name, float defaultValue = 0);
    AnimatorController& AddInt(const std::string& name, int defaultValue = 0);
    AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& name);
    AnimatorControllerLayer& AddLayer(const std::string& name);
    AnimatorControllerLayer& Layer(int index) { return *layers[static_cast<size_t>(index)]; }

    int ParameterIndex(int nameHash) const;
    int ParameterIndex(const std::string& name) const;
    // Resolves names to indices; run by animators when they bind the controller.
    void Resolve();

    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<std::unique_ptr<AnimatorControllerLayer>> layers;

private:
    AnimatorController& AddParameter(const std::string& name, AnimatorControllerParameterType type);
};

}  // namespace engine
