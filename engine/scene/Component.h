#pragma once
// A component on a game object. Non-behaviour components (renderers, colliders, bodies) get the
// creation, enable, disable and destroy hooks; behaviours add start, the frame and physics-step
// hooks, routines and delayed calls.
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    const std::string& Name() const;

    // Enabled flag: always true for plain components; behaviours toggle it.
    virtual bool Enabled() const { return true; }
    // Active in hierarchy and enabled.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Execution order within a phase: lower first, then creation order.
    int ExecutionOrder() const { return executionOrder_; }
    uint64_t CreationIndex() const { return creation_; }
    bool Started() const { return started_; }
    bool Awoken() const { return awoken_; }
    bool IsBehaviour() const { return isBehaviour_; }
    // Destroyed this frame: lookups by type no longer find it.
    bool DestroyPending() const { return destroyPending_; }
    // Whether this object's class overrides the hook `Hook` (e.g. &Component::Update), so callers
    // skip empty ones. Read through a GCC extension; other compilers answer `unknown`.
    template <auto Hook>
    bool OverridesHook(bool unknown = true) const;

    // --- hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Called on behaviours only.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // After animation, before LateUpdate: the animator's IK pass.
    virtual void OnAnimatorIK(int layer) {}
    virtual void OnAnimatorMove() {}

protected:
    Component();
    // Set in the constructor of a derived class.
    void SetExecutionOrder(int order) { executionOrder_ = order; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here so the accessor inlines without its class
    int executionOrder_ = 0;
    uint64_t creation_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    bool isBehaviour_ = false;
    int regList_ = 0;  // 0: none, 1: the sorted behaviour list, 2: the list of new ones
    size_t regIndex_ = 0;
    uint8_t phaseHooks_ = 0;  // the per-frame and per-step hooks the class overrides
};

namespace detail {
template <typename>
struct HookFunction;
template <typename... Args>
struct HookFunction<void (Component::*)(Args...)> {
    using type = void (*)(Component*, Args...);
};
}  // namespace detail

template <auto Hook>
bool Component::OverridesHook([[maybe_unused]] bool unknown) const {
#if defined(__GNUC__) && !defined(__clang__)
    // The function a virtual call would reach against the base's own (empty) version.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Fn = typename detail::HookFunction<decltype(Hook)>::type;
    auto* self = const_cast<Component*>(this);
    return reinterpret_cast<Fn>(self->*Hook) != reinterpret_cast<Fn>(Hook);
#pragma GCC diagnostic pop
#else
    return unknown;
#endif
}

}  // namespace engine
