#pragma once
// The running game: scenes, the frame loop, clocks, systems, routines and delayed calls.
// There is one world per process; tests reset it between cases.
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/System.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;

class World {
public:
    static World& Get() { return instance_ ? *instance_ : Make(); }
    // Destroys every scene, system, routine and delayed call and restarts the clocks; for tests
    // and for a clean shutdown. Registries (scenes, templates, operations) are kept.
    static void Reset();

    // --- frame loop ---
    // Advances one frame by `realDt` seconds of real time.
    void Frame(double realDt);
    bool InFrame() const { return inFrame_; }

    // --- scenes ---
    Scene& ActiveScene();
    Scene& PersistentScene();
    Scene& TemplateStore();
    // The scene that new objects go to: the one being built, else the active one.
    Scene& TargetScene();
    void DontDestroyOnLoad(GameObject* go);

    // --- destruction ---
    // Deferred to the end of the frame; a game object leaves its parent at once.
    void Destroy(GameObject* go, double delaySeconds = 0);
    void Destroy(Component* c, double delaySeconds = 0);
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);

    // --- scene-wide queries (active scene, then persistent objects) ---
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&](Component* c) {
            if (!found) found = dynamic_cast<T*>(c);
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    // Visits components of live objects; return false from `fn` to stop.
    void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn);
    void ForEachObject(const std::function<void(GameObject*)>& fn);

    // --- systems ---
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        InsertSystem(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& e : systems_)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
        return nullptr;
    }
    template <typename T>
    T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }
    // Run when the world is reset (before systems are destroyed) — modules add their installers here.
    static void AddResetHook(std::function<void()> hook);

    // --- application notifications ---
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // --- deferred hooks (scene builds and template copies) ---
    // While a build is open, new components wait; closing the outermost build runs every
    // creation hook, then every enable hook.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    // Internal: used by the scene manager.
    void LoadSceneNow(const std::string& name, const std::function<void(Scene&)>& builder);
    void ScheduleAtFrameEnd(std::function<void()> fn);
    void RunDelayedFrameEnd();

    // Internal: used by components, behaviours and routines.
    void RegisterComponent(Component* c);
    void OnComponentActiveChanged(Component* c);
    // The same for every component of `go`, in order.
    void ComponentsActiveChanged(GameObject& go);
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(Behaviour* owner);
    bool RoutineRunning(RoutineId id) const;
    void AddInvoke(Behaviour* owner, const std::string& name, double delay, std::function<void()> fn, double repeat);
    void CancelInvoke(Behaviour* owner, const std::string* name);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;

    static void SetRegistrySlot(Component* c, int list, size_t index);
    static uint8_t SlotBits(const Component* c);
    void Unregister(Component* c);

    ~World();

    struct Impl;

private:
    static World* instance_;
    static World& Make();
    World();
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    void InsertSystem(std::type_index type, std::unique_ptr<System> s);
    static void SetSlotBits(Impl& im, size_t slot, uint8_t bits);
    static void SyncBehaviours(Impl& im);
    template <typename F>
    static void ForBehaviours(Impl& im, uint8_t hookBit, const char* hook, F&& call);
    void RunStarts();
    void FixedStep();
    void ResumeRoutines(WaitKind phase);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyNow(GameObject* go);
    void ActiveChanged(GameObject& go, Component* c);
    // Every change of a component's enable-hook state goes through here.
    void SetNotified(Component* c, bool notified);
    void Quiesce(Component* c);
    void DestroyComponentNow(Component* c);

    std::unique_ptr<Impl> impl_;
    std::vector<SystemEntry> systems_;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
};

// Free helpers in the engine's usual spelling.
inline void Destroy(GameObject* go, double delay = 0) { World::Get().Destroy(go, delay); }
inline void Destroy(Component* c, double delay = 0) { World::Get().Destroy(c, delay); }
inline void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) { return World::Get().FindObjectOfType<T>(includeInactive); }
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return World::Get().FindObjectsOfType<T>(includeInactive); }

}  // namespace engine
