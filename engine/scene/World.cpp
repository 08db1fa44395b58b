/*
 * Runs the life of a scene: creates the scenes, delivers each component's hooks, steps the clock
 * through a frame, and destroys what was asked to go. Components enter through RegisterComponent,
 * get Awake and OnEnable at once or when a build ends, and get Start before their first phase
 * call. Frame then drives physics steps, updates, coroutines, delayed calls and systems in a fixed
 * order, with requested destructions near the end. Flags on the component, mirrored as bits per
 * slot, decide who is called. The clock is global state that Time, the waits and the frame share.
 */
#include "engine/scene/World.h"

#include "engine/core/LargePages.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <typeinfo>

namespace engine {

namespace detail {
struct RoutineEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    // Shared with the owner and outliving it, so `alive` can be tested before `owner` is
    // dereferenced.
    std::shared_ptr<detail::Life> ownerLife;
    Routine::Handle root;
    // The innermost coroutine suspended under `root`. With a routine awaiting another, resuming
    // must go to the inner one; Routine::await_suspend and FinalAwaiter keep this up to date.
    std::coroutine_handle<> current;
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> pred;
    int64_t setFrame = 0;
    int64_t setFixed = 0;
    // True while the coroutine is on the call stack. Its frame must not be destroyed then, so a
    // stop only sets `stop` and whoever resumed it cleans up afterwards.
    bool running = false;
    bool stop = false;
    // The frame is finished or destroyed; the entry itself stays until the sweep at the end of
    // ResumeRoutines.
    bool done = false;
};
}  // namespace detail

namespace {
struct InvokeEntry {
    const Behaviour* owner;
    std::shared_ptr<detail::Life> life;
    std::string name;
    double due;
    // Seconds between calls; zero or less means the call is made once.
    double repeat;
    std::function<void()> fn;
    bool cancelled = false;
};

struct PendingDestroy {
    Object* target;
    std::shared_ptr<detail::Life> life;
    // Tells which type `target` is cast back to: GameObject when true, Component when false.
    bool isObject;
    // Game time at which to destroy when zero or more; -1 marks an immediate request and -2 a
    // delayed one that has come due.
    double due;
};

std::vector<std::function<void()>>& ResetHooks() {
    // A function-local static exists from its first use, so hooks may be added during static
    // initialisation. The list belongs to no world and therefore survives every reset.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// kLive: OnEnable delivered and OnDisable not yet, which holds exactly while the component is
// active and enabled (every change of either is delivered at once); kStarted: Start has run.
enum : uint8_t { kLive = 1, kUpdateHook = 2, kFixedUpdateHook = 4, kLateUpdateHook = 8, kStarted = 16 };
constexpr uint8_t kCalled = kLive | kStarted;

// Lower execution order comes first, and creation breaks ties: (-10, 7) precedes (0, 2), which
// precedes (0, 5). Creation numbers come from a rising counter, so no two registered behaviours
// share a key, and a key finds exactly one place in a call list.
struct CallKey {
    int order;
    uint64_t creation;
    bool operator<(const CallKey& o) const { return order != o.order ? order < o.order : creation < o.creation; }
};
// The index here is also the index into Impl::callSlots and the `phase` worked out in
// ForBehaviours; the three must keep the same order.
constexpr uint8_t kPhaseHooks[3] = {kUpdateHook, kFixedUpdateHook, kLateUpdateHook};

template <typename F>
[[gnu::always_inline]] inline void Guard(Component* c, const char* hook, F&& f) {
    // An exception ends only the hook that threw it, and the caller goes on with the next
    // component. Callers set their flags before calling, so a hook that throws still counts as
    // delivered and is not tried again.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {}.{} on '{}': {}", typeid(*c).name(), hook, c->gameObject().Name(), e.what());
    } catch (...) {
        Log::Error("Exception in {}.{} on '{}'", typeid(*c).name(), hook, c->gameObject().Name());
    }
}
}  // namespace

struct World::Impl {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("", Scene::Kind::Regular);
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
    std::unique_ptr<Scene> templates = std::make_unique<Scene>("Templates", Scene::Kind::TemplateStore);
    // Set while LoadSceneNow runs its builder; null otherwise.
    Scene* building = nullptr;

    // Behaviours by slot. A behaviour keeps its slot from its first phase to its destruction (a
    // freed slot is taken again), so nothing is moved or renumbered as others come and go.
    std::vector<Component*> behaviours;
    // Per slot: enabled (kLive), started and the phase hooks its class has.
    std::vector<uint8_t> behaviourBits;
    // Per slot: where it comes in a phase, by execution order, then creation.
    std::vector<CallKey> behaviourKeys;
    // Slots whose behaviour is gone. Unregister clears their bits first, so a slot taken from here
    // starts with bits of 0 and is in no call list.
    std::vector<uint32_t> freeSlots;
    // Per phase hook (Update, FixedUpdate, LateUpdate): the slots to call, those started, live and
    // with the hook, in call order. A slot joins when it becomes so and leaves when it stops, so a
    // phase walks no pooled, disabled or dead behaviour.
    std::vector<uint32_t> callSlots[3];
    uint64_t callSlotsChanged = 0;  // bumped on every join and leave, for the phase walking a list
    // Registered behaviours waiting for a slot. An entry is set to null rather than erased when
    // its behaviour dies, because the others remember their index here.
    std::vector<Component*> newBehaviours;
    uint64_t nextCreation = 1;

    // Components registered during a build, for EndBuild. Weak, because a hook may destroy a
    // component that is still queued.
    std::vector<Weak<Component>> pendingAwake;
    // Enabled behaviours whose Start has not run. One disabled and enabled again before its Start
    // is queued twice; `started_` keeps the second entry from running it again.
    std::vector<Weak<Component>> pendingStart;

    // Held by pointer so that an entry keeps its address as the vector grows: coroutine promises
    // and ResumeRoutines hold raw pointers to it.
    std::vector<std::unique_ptr<detail::RoutineEntry>> routines;
    uint64_t nextRoutineId = 1;
    std::vector<InvokeEntry> invokes;
    std::vector<PendingDestroy> destroys;
    std::vector<std::function<void()>> frameEnd;
};

// Never destroyed by the exit handlers: a process ending without a reset (exit() called mid-frame,
// as when the display goes away) would tear the objects down after the statics they use. Held by a
// plain pointer, it stays reachable, so leak checks pass it by.
World* World::instance_ = nullptr;

// The clock is shared by all worlds, so a new world starts it from its defaults.
World::World() : impl_(std::make_unique<Impl>()) { detail::frameClock = detail::Clock{}; }

World::~World() {
    // Coroutine handles do not own their frames; without this the frames of unfinished routines
    // would leak.
    for (auto& e : impl_->routines)
        if (e->root) e->root.destroy();
    impl_->routines.clear();
}

World& World::Make() {
    instance_ = new World();
    return *instance_;
}

void World::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void World::Reset() {
    World*& w = instance_;
    if (w) {
        World& self = *w;
        // Hooks run while the old world and its objects are still whole. When there is no world
        // yet they are not run.
        for (auto& h : ResetHooks()) h();
        for (Scene* s : {self.impl_->active.get(), self.impl_->persistent.get()}) {
            for (auto& e : self.systems_) e.system->OnSceneUnloading(*s);
            // Taken as a list of its own, since DestroyNow removes objects from the scene during
            // the walk.
            auto roots = s->RootObjects();
            for (GameObject* r : roots) self.DestroyNow(r);
        }
        Templates::ClearPrototypes();
        // Systems go only after the objects, so destroy hooks still run with the systems in place.
        self.systems_.clear();
        World* old = w;
        // Cleared before the delete, so that instance_ does not point at a world that is half torn
        // down.
        w = nullptr;
        delete old;
    }
    SceneManager::ClearListeners();
    w = new World();
}

Scene& World::ActiveScene() { return *impl_->active; }
Scene& World::PersistentScene() { return *impl_->persistent; }
Scene& World::TemplateStore() { return *impl_->templates; }
Scene& World::TargetScene() { return impl_->building ? *impl_->building : *impl_->active; }

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // A whole hierarchy belongs to one scene, so a child given here takes its root, and everything
    // under it, along.
    GameObject* root = &go->transform().Root().gameObject();
    if (root != go) Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of {}", go->Name());
    if (root->GetScene() == impl_->templates.get()) return;
    impl_->persistent->Adopt(root);
}

// ---------------------------------------------------------------- systems

void World::InsertSystem(std::type_index type, std::unique_ptr<System> s) {
    int order = s->Order();
    // Inserting after all systems of equal order keeps them in the order they were added: with
    // orders 0, 10, 10 a new 10 goes to index 3, before any 20.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const SystemEntry& e) { return o < e.system->Order(); });
    systems_.insert(it, SystemEntry{type, std::move(s)});
}

// ---------------------------------------------------------------- components and hooks

void World::RegisterComponent(Component* c) {
    Scene* s = c->gameObject().GetScene();
    // Components of such scenes keep a creation number of 0, which ActiveChanged takes as a sign
    // to deliver no hooks.
    if (!s || !s->RunsHooks()) return;
    c->creation_ = impl_->nextCreation++;
    if (c->isBehaviour_) {
        c->phaseHooks_ = static_cast<uint8_t>((c->OverridesHook<&Component::Update>() ? kUpdateHook : 0) |
                                              (c->OverridesHook<&Component::FixedUpdate>() ? kFixedUpdateHook : 0) |
                                              (c->OverridesHook<&Component::LateUpdate>() ? kLateUpdateHook : 0));
        // regList_ says what regIndex_ points into: 2 is newBehaviours, 1 is a slot, 0 is neither.
        // The slot is given later by SyncBehaviours, so a phase being walked does not gain slots
        // under it.
        c->regList_ = 2;
        c->regIndex_ = impl_->newBehaviours.size();
        impl_->newBehaviours.push_back(c);
    }
    // Within a build the hooks wait, so that the first Awake finds everything that was built in
    // place.
    if (buildDepth_ > 0) {
        impl_->pendingAwake.emplace_back(c);
        return;
    }
    OnComponentActiveChanged(c);
}

// Inline in the component walk of an activation: most components need only these checks.
[[gnu::always_inline]] inline void World::ActiveChanged(GameObject& go, Component* c) {
    Scene* s = go.scene_;
    if (!s || !s->RunsHooks() || c->creation_ == 0) return;
    if (buildDepth_ > 0 && !c->awoken_) return;  // the build's end runs the hooks
    // Routines end when the object goes inactive, but not when only the behaviour is disabled.
    if (!go.activeInHierarchy_ && c->isBehaviour_) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->routineCount_ != 0) StopRoutines(b);
    }
    // Read after stopping: a routine's end may have changed the object.
    const bool should = go.activeInHierarchy_ && !c->destroyPending_ &&
                        (c->isBehaviour_ ? static_cast<Behaviour*>(c)->Enabled() : c->Enabled());
    if (should) {
        // Already delivered. This makes repeated calls harmless and keeps OnEnable and OnDisable
        // strictly alternating.
        if (c->enabledNotified_) return;
        if (!c->awoken_) {
            // Set before the call, so that a change made inside Awake, which leads back here, does
            // not call Awake again.
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
            // Awake may have disabled the component or its object, or a nested call may already
            // have delivered OnEnable; either way nothing is left to do.
            if (!c->IsActiveAndEnabled() || c->enabledNotified_) return;
        }
        // Recorded before the hook, so that an OnEnable which disables its own component gets the
        // matching OnDisable from the nested call.
        SetNotified(c, true);
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
        if (c->isBehaviour_ && !c->started_) impl_->pendingStart.emplace_back(c);
    } else if (c->enabledNotified_) {
        SetNotified(c, false);
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    } else if (!c->awoken_ && go.activeInHierarchy_ && !c->destroyPending_) {
        // A disabled behaviour on an active object is still created.
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
    }
}

void World::OnComponentActiveChanged(Component* c) {
    ActiveChanged(*c->owner_, c);
}

void World::ComponentsActiveChanged(GameObject& go) {
    // Each component lives in its own allocation: ask for them all before walking them.
    for (const auto& c : go.components_) __builtin_prefetch(c.get());
    // By index: a hook may add components to the object.
    for (size_t i = 0; i < go.components_.size(); ++i) ActiveChanged(go, go.components_[i].get());
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // An end without a begin is ignored, and only the outermost end of nested builds runs the
    // hooks.
    if (buildDepth_ <= 0) return;
    if (--buildDepth_ > 0) return;
    std::vector<Weak<Component>> list;
    // The list is taken away first, so a build begun by one of these hooks fills and finishes its
    // own.
    list.swap(impl_->pendingAwake);
    for (auto& w : list) {
        Component* c = w.Get();
        // Components on inactive objects are passed over here; ActiveChanged wakes them when their
        // object is first activated.
        if (!c || c->awoken_ || c->destroyPending_ || !c->gameObject().ActiveInHierarchy()) continue;
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
    }
    // A second pass, so that every Awake of the build comes before its first OnEnable. Everything
    // is tested again, as the Awakes may have destroyed, disabled or already enabled any of these.
    for (auto& w : list) {
        Component* c = w.Get();
        if (!c || c->enabledNotified_ || !c->IsActiveAndEnabled()) continue;
        SetNotified(c, true);
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
        if (c->isBehaviour_ && !c->started_) impl_->pendingStart.emplace_back(c);
    }
}

void World::RunStarts() {
    // A Start may enable or create further behaviours. They queue up anew and are handled in
    // another round, before the phase that follows.
    while (!impl_->pendingStart.empty()) {
        std::vector<Weak<Component>> list;
        list.swap(impl_->pendingStart);
        for (auto& w : list) {
            Component* c = w.Get();
            // One that is inactive now is dropped from the queue without harm: ActiveChanged
            // queues it again when it is next enabled.
            if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            // The started bit puts it into its phase call lists. A behaviour still without a slot
            // needs nothing here, since SyncBehaviours reads its flags when it gives the slot.
            if (c->regList_ == 1) SetSlotBits(*impl_, c->regIndex_, SlotBits(c));
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

namespace {
// The first slot of `list` that comes after `key` (at `key` too when `inclusive`).
size_t CallPosition(const World::Impl& im, const std::vector<uint32_t>& list, const CallKey& key, bool inclusive) {
    // The lists hold slots sorted by their keys, so both searches are binary. With creations 3, 5,
    // 8 at equal order, key 5 gives index 1 when inclusive and index 2 when not; key 6 gives 2
    // either way.
    const auto& keys = im.behaviourKeys;
    const auto it = inclusive ? std::lower_bound(list.begin(), list.end(), key,
                                                 [&](uint32_t s, const CallKey& k) { return keys[s] < k; })
                              : std::upper_bound(list.begin(), list.end(), key,
                                                 [&](const CallKey& k, uint32_t s) { return k < keys[s]; });
    return static_cast<size_t>(it - list.begin());
}
}  // namespace

// A slot's new bits; it joins or leaves the phases' call lists as they say.
void World::SetSlotBits(Impl& im, size_t slot, uint8_t bits) {
    // The slot's key must be set before this is called and must not change while the slot is in a
    // list, because joining and leaving both find their place by it.
    const uint8_t old = im.behaviourBits[slot];
    im.behaviourBits[slot] = bits;
    const bool was = (old & kCalled) == kCalled, is = (bits & kCalled) == kCalled;
    for (int h = 0; h < 3; ++h) {
        // Membership needs live, started and the hook bit together. A behaviour with only Update
        // that goes from live to live and started joins list 0; losing live later takes it out
        // again.
        const bool in = was && (old & kPhaseHooks[h]), stays = is && (bits & kPhaseHooks[h]);
        if (in == stays) continue;
        auto& list = im.callSlots[h];
        const auto it = list.begin() + static_cast<long>(CallPosition(im, list, im.behaviourKeys[slot], true));
        if (stays)
            list.insert(it, static_cast<uint32_t>(slot));
        else if (it != list.end() && *it == slot)
            list.erase(it);
        ++im.callSlotsChanged;
    }
}

// Gives new behaviours their slots; only between phases, never while iterating.
void World::SyncBehaviours(Impl& im) {
    if (im.newBehaviours.empty()) return;
    for (Component* c : im.newBehaviours) {
        // Destroyed before it got a slot; Unregister left the null.
        if (!c) continue;
        uint32_t slot;
        if (!im.freeSlots.empty()) {
            slot = im.freeSlots.back();
            im.freeSlots.pop_back();
            im.behaviours[slot] = c;
            im.behaviourKeys[slot] = {c->ExecutionOrder(), c->CreationIndex()};
        } else {
            slot = static_cast<uint32_t>(im.behaviours.size());
            im.behaviours.push_back(c);
            im.behaviourBits.push_back(0);
            im.behaviourKeys.push_back({c->ExecutionOrder(), c->CreationIndex()});
        }
        // From here on SetNotified, RunStarts and Unregister reach this slot through the
        // component.
        SetRegistrySlot(c, 1, slot);
        // Brings in whatever happened while it waited for a slot, such as an OnEnable already
        // delivered. The key was stored above, as the insertion needs it.
        SetSlotBits(im, slot, SlotBits(c));
    }
    im.newBehaviours.clear();
}

// Calls the started, active and enabled behaviours that have the phase's hook, in call order.
// The call lists follow every change as it happens (a hook may enable or disable others): after a
// change the walk goes on from the first behaviour due after the one it called.
template <typename F>
void World::ForBehaviours(Impl& im, uint8_t hookBit, const char* hook, F&& call) {
    SyncBehaviours(im);
    const uint8_t need = kCalled | hookBit;
    const int phase = hookBit == kUpdateHook ? 0 : hookBit == kFixedUpdateHook ? 1 : hookBit == kLateUpdateHook ? 2 : -1;
    // Hooks without a call list pass a bit of 0, so every started, live behaviour qualifies. Their
    // order is sorted afresh for each call, which suits notifications that come rarely.
    if (phase < 0) {
        std::vector<uint32_t> order;
        for (size_t i = 0; i < im.behaviours.size(); ++i)
            if ((im.behaviourBits[i] & need) == need) order.push_back(static_cast<uint32_t>(i));
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return im.behaviourKeys[a] < im.behaviourKeys[b]; });
        for (uint32_t i : order) {
            // The list is a snapshot, so one disabled or destroyed by an earlier call is caught by
            // its bits, which Unregister sets to 0.
            if ((im.behaviourBits[i] & need) != need) continue;
            Component* c = im.behaviours[i];
            assert(c && c->Started() && c->IsActiveAndEnabled());
            Guard(c, hook, [&] { call(c); });
        }
        return;
    }
    // Each behaviour lives in its own allocation: the ones a few calls ahead are asked for early.
    constexpr size_t kAhead = 4;
    const std::vector<uint32_t>& slots = im.callSlots[phase];
    for (size_t k = 0; k < slots.size();) {
        if (k + kAhead < slots.size()) __builtin_prefetch(im.behaviours[slots[k + kAhead]]);
        const uint32_t i = slots[k];
        Component* c = im.behaviours[i];
        assert(c && c->Started() && c->IsActiveAndEnabled() && (im.behaviourBits[i] & need) == need);
        // Copied before the call: the hook may destroy this behaviour, and the key alone is enough
        // to find where to go on.
        const CallKey key = im.behaviourKeys[i];
        const uint64_t changes = im.callSlotsChanged;
        Guard(c, hook, [&] { call(c); });
        // If creations 3, 5, 8 are listed and the call to 5 (k = 1) disables 3, the list becomes
        // 5, 8. Searching past key 5 gives index 1, which is 8; plain k + 1 would be 2 and miss
        // it. A behaviour that joins ahead of the key waits for the next walk, one that joins
        // after it is still called in this one.
        k = im.callSlotsChanged == changes ? k + 1 : CallPosition(im, slots, key, false);
    }
}

// ---------------------------------------------------------------- frame loop

void World::Frame(double realDt) {
    Impl& im = *impl_;
    detail::Clock& k = detail::frameClock;
    inFrame_ = true;
    if (realDt < 0) realDt = 0;
    k.unscaledDeltaTime = realDt;
    k.realtime += realDt;
    // Only game time is capped, so a long stall does not demand a flood of physics steps. With
    // realDt 0.5, a maximum of 0.1 and a scale of 2, game time moves 0.2 while realtime moves 0.5.
    double scaled = std::min(realDt, k.maximumDeltaTime) * k.timeScale;
    k.deltaTime = scaled;
    k.time += scaled;

    // Gives slots to what was created since the last phase.
    SyncBehaviours(im);
    RunStarts();

    // Physics steps catch up with game time; none while the time scale is 0.
    const double eps = 1e-9;
    while (k.fixedTime + k.fixedDeltaTime <= k.time + eps) FixedStep();
    // FixedStep left its own step length in deltaTime; the rest of the frame must see the frame's.
    k.deltaTime = scaled;

    // Covers behaviours enabled during the physics steps, so that Start precedes their first
    // Update.
    RunStarts();
    ForBehaviours(im, kUpdateHook, "Update", [](Component* c) { c->Update(); });
    ResumeRoutines(WaitKind::NextFrame);
    RunInvokes();
    SceneManager::AdvanceAsyncLoads();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnUpdate(scaled);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnAnimate(scaled);
    ForBehaviours(im, kLateUpdateHook, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnRender();
    ResumeRoutines(WaitKind::EndOfFrame);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFrameEnd();
    // Destruction waits until here, so objects destroyed during the frame stay in memory for the
    // code that still holds them.
    ProcessDestroys();
    LargePages::Follow();
    RunDelayedFrameEnd();
    // Raised last: waits begun during the frame record the old number, which is how they are kept
    // from ending in the same frame.
    ++k.frameCount;
    inFrame_ = false;
}

void World::FixedStep() {
    Impl& im = *impl_;
    detail::Clock& k = detail::frameClock;
    // Advanced first, so the hooks of a step read the time the step leads up to.
    k.fixedTime += k.fixedDeltaTime;
    k.inFixed = true;
    k.deltaTime = k.fixedDeltaTime;
    RunStarts();
    ForBehaviours(im, kFixedUpdateHook, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(k.fixedDeltaTime);
    ResumeRoutines(WaitKind::NextFixedStep);
    ++k.fixedStepCount;
    k.inFixed = false;
}

void World::ScheduleAtFrameEnd(std::function<void()> fn) { impl_->frameEnd.push_back(std::move(fn)); }

void World::RunDelayedFrameEnd() {
    // A function may schedule more; those run in a further round of the same frame. One that
    // always schedules itself again would keep this loop from ending.
    while (!impl_->frameEnd.empty()) {
        auto list = std::move(impl_->frameEnd);
        impl_->frameEnd.clear();
        for (auto& f : list) f();
    }
}

// ---------------------------------------------------------------- scene loading

void World::LoadSceneNow(const std::string& name, const std::function<void(Scene&)>& builder) {
    Impl& im = *impl_;
    // This reference holds until im.active is replaced below, so systems and listeners are told
    // while the old scene still has its objects.
    Scene& old = *im.active;
    for (auto& e : systems_) e.system->OnSceneUnloading(old);
    SceneManager::NotifyUnloaded(old);
    auto roots = old.RootObjects();
    for (GameObject* r : roots) DestroyNow(r);
    im.active = std::make_unique<Scene>(name, Scene::Kind::Regular);
    // Makes TargetScene return the scene under construction.
    im.building = im.active.get();
    BeginBuild();
    try {
        builder(*im.active);
    } catch (const std::exception& e) {
        // What was built before the failure is kept, and EndBuild still runs so that the build
        // depth stays balanced.
        Log::Error("Building scene {} failed: {}", name, e.what());
    }
    im.building = nullptr;
    EndBuild();
    detail::frameClock.levelLoadTime = detail::frameClock.time;
    SceneManager::NotifyLoaded(*im.active);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* go, double delay) {
    if (!go || !go->Alive()) return;
    if (go->IsTemplate()) {
        Log::Error("Destroying a template's prototype is not allowed: {}", go->Name());
        return;
    }
    if (delay > 0) {
        // The life token lets ProcessDestroys drop the request if the object has died by then.
        // Nothing else changes until it is due.
        impl_->destroys.push_back({go, go->LifeToken(), true, detail::frameClock.time + delay});
        return;
    }
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    // Detached now, so the parent no longer lists it as a child during the rest of the frame.
    if (go->transform().Parent()) go->transform().SetParent(nullptr, true);
    impl_->destroys.push_back({go, go->LifeToken(), true, -1});
    // Outside a frame there is no end of frame to wait for, so the request is carried out at once.
    if (!inFrame_) ProcessDestroys();
}

void World::Destroy(Component* c, double delay) {
    if (!c || !c->Alive()) return;
    if (delay > 0) {
        impl_->destroys.push_back({c, c->LifeToken(), false, detail::frameClock.time + delay});
        return;
    }
    if (c->destroyPending_) return;
    // Two requests in one frame may both be queued; after the first is carried out, the second
    // finds the life token dead and is skipped.
    impl_->destroys.push_back({c, c->LifeToken(), false, -1});
    if (!inFrame_) ProcessDestroys();
}

void World::DestroyImmediate(GameObject* go) {
    if (go && go->Alive()) DestroyNow(go);
}

void World::DestroyImmediate(Component* c) {
    if (c && c->Alive()) DestroyComponentNow(c);
}

void World::ProcessDestroys() {
    Impl& im = *impl_;
    double now = detail::frameClock.time;
    // Delayed ones that are due become immediate requests.
    for (size_t i = 0; i < im.destroys.size(); ++i) {
        auto& d = im.destroys[i];
        if (d.due >= 0 && d.due <= now + 1e-9 && d.life->alive) {
            d.due = -2;  // handled below
            if (d.isObject) {
                auto* go = static_cast<GameObject*>(d.target);
                if (!go->destroyPending_) {
                    go->destroyPending_ = true;
                    if (go->transform().Parent()) go->transform().SetParent(nullptr, true);
                }
            }
        }
    }
    // The queue is split and put back before anything is destroyed, because the destroy hooks may
    // call Destroy and add to im.destroys.
    std::vector<PendingDestroy> now_list, later;
    for (auto& d : im.destroys) {
        if (!d.life->alive) continue;
        if (d.due == -1 || d.due == -2)
            now_list.push_back(d);
        else
            later.push_back(d);
    }
    im.destroys = std::move(later);
    for (auto& d : now_list) {
        // Tested again: destroying an earlier entry may have taken this one along, as with a
        // component of a destroyed object.
        if (!d.life->alive) continue;
        if (d.isObject)
            DestroyNow(static_cast<GameObject*>(d.target));
        else
            DestroyComponentNow(static_cast<Component*>(d.target));
    }
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    // Parents come before their children; DestroyNow relies on this when it frees in reverse.
    out.push_back(go);
    for (Transform* c : go->transform().Children()) CollectSubtree(&c->gameObject(), out);
}
}  // namespace

// Disable hooks, routines and delayed calls end before any destroy hook runs.
void World::Quiesce(Component* c) {
    // Set first, so that no activation change during the hooks below can enable the component
    // again.
    c->destroyPending_ = true;
    c->owner_->ComponentsChanged();  // lookups that skip dying components change
    if (c->enabledNotified_) {
        SetNotified(c, false);
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->isBehaviour_) {
        StopRoutines(static_cast<Behaviour*>(c));
        CancelInvoke(static_cast<Behaviour*>(c), nullptr);
    }
}

void World::DestroyNow(GameObject* go) {
    // A hook of a dying object may destroy part of the same subtree again; the outer call frees it.
    if (go->destroying_) return;
    // Collected up front, so the passes below do not depend on hierarchy links that hooks may
    // change.
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    for (GameObject* g : all) {
        // The whole subtree is marked before any hook runs, so a nested DestroyNow or
        // DestroyComponentNow on any part of it returns at once.
        g->destroyPending_ = true;
        g->destroying_ = true;
    }
    // Finished for the whole subtree before the first OnDestroy. By index, since a hook may add
    // components.
    for (GameObject* g : all)
        for (size_t i = 0; i < g->components_.size(); ++i) Quiesce(g->components_[i].get());
    for (GameObject* g : all)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // OnDestroy pairs with Awake: a component that was never awake does not get it.
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    // Unregister and free, children first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            c->MarkDead();
            if (c->isBehaviour_) Unregister(c.get());
        }
        // The links are dropped before the object is freed, so no parent or child keeps a pointer
        // to it.
        g->transform().DropLinks();
        Scene* s = g->GetScene();
        std::unique_ptr<GameObject> owned = s ? s->Remove(g) : nullptr;
        owned.reset();
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c->Alive()) return;
    GameObject& g = c->gameObject();
    // The object is being destroyed as a whole, and DestroyNow still walks its components; it will
    // deal with this one.
    if (g.destroying_) return;
    Quiesce(c);
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->MarkDead();
    if (c->isBehaviour_) Unregister(c);
    auto& v = g.components_;
    // This frees the component, so `c` must not be used afterwards.
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
    // Quiesce reported the component as dying; this reports that it has left the list.
    g.ComponentsChanged();
}

void World::SetRegistrySlot(Component* c, int list, size_t index) {
    c->regList_ = list;
    c->regIndex_ = index;
}

uint8_t World::SlotBits(const Component* c) {
    return static_cast<uint8_t>((c->enabledNotified_ ? kLive : 0) | (c->started_ ? kStarted : 0) | c->phaseHooks_);
}

void World::SetNotified(Component* c, bool notified) {
    c->enabledNotified_ = notified;
    if (c->regList_ == 1) SetSlotBits(*impl_, c->regIndex_, SlotBits(c));
}

void World::Unregister(Component* c) {
    if (c->regList_ == 1 && c->regIndex_ < impl_->behaviours.size() && impl_->behaviours[c->regIndex_] == c) {
        // Leaves the call lists while the slot's key is still its own, and only then is the slot
        // offered for reuse.
        SetSlotBits(*impl_, c->regIndex_, 0);
        impl_->behaviours[c->regIndex_] = nullptr;
        impl_->freeSlots.push_back(static_cast<uint32_t>(c->regIndex_));
    } else if (c->regList_ == 2 && c->regIndex_ < impl_->newBehaviours.size() &&
               impl_->newBehaviours[c->regIndex_] == c) {
        impl_->newBehaviours[c->regIndex_] = nullptr;
    }
    c->regList_ = 0;
}

// ---------------------------------------------------------------- queries

void World::ForEachObject(const std::function<void(GameObject*)>& fn) {
    for (Scene* s : {impl_->active.get(), impl_->persistent.get()}) {
        size_t n = s->objects_.size();
        // Objects that `fn` adds to the scene being walked lie beyond `n` and are not visited; the
        // second test covers objects that it removes.
        for (size_t i = 0; i < n && i < s->objects_.size(); ++i) {
            GameObject* g = s->objects_[i].get();
            if (!g->destroyPending_) fn(g);
        }
    }
}

void World::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn) {
    for (Scene* s : {impl_->active.get(), impl_->persistent.get()}) {
        for (size_t i = 0; i < s->objects_.size(); ++i) {
            GameObject* g = s->objects_[i].get();
            if (g->destroyPending_ || (!includeInactive && !g->ActiveInHierarchy())) continue;
            // `fn` must not add or remove components of the object it is called for, as this walks
            // the list by iterator. Returning false ends the whole search, not only this object.
            for (auto& c : g->components_)
                if (!c->destroyPending_ && !fn(c.get())) return;
        }
    }
}

// ---------------------------------------------------------------- application notifications

void World::ApplicationPause(bool paused) {
    ForBehaviours(*impl_, 0, "OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::ApplicationFocus(bool focused) {
    ForBehaviours(*impl_, 0, "OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
}
void World::ApplicationQuit() {
    ForBehaviours(*impl_, 0, "OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || !owner->gameObject().ActiveInHierarchy()) {
        Log::Warning("A routine cannot start because the object '{}' is inactive",
                     owner ? owner->gameObject().Name() : std::string("?"));
        return {};
    }
    auto e = std::make_unique<detail::RoutineEntry>();
    detail::RoutineEntry* raw = e.get();
    raw->id = impl_->nextRoutineId++;
    raw->owner = owner;
    raw->ownerLife = owner->LifeToken();
    raw->root = routine.Release();
    // Waits inside the coroutine find their entry through the promise, so this must be set before
    // the first resume.
    raw->root.promise().entry = raw;
    raw->current = raw->root;
    impl_->routines.push_back(std::move(e));
    // Lets StopRoutines return early for behaviours without routines. It goes down only in the
    // sweep of ResumeRoutines, so it may count finished routines for a while.
    ++owner->routineCount_;
    RoutineId id{raw->id};
    raw->running = true;
    // The routine runs at once, inside this call, up to its first wait. It may even finish here;
    // the id returned then names a routine that is no longer running.
    raw->current.resume();
    raw->running = false;
    if (raw->done || raw->stop) {
        raw->root.destroy();
        raw->root = {};
        raw->done = true;
    }
    return id;
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : impl_->routines)
        if (e->id == id.value && !e->done) {
            e->stop = true;
            // A routine that stops itself is running, so it is only marked; it goes on to its next
            // suspension and is destroyed by the code that resumed it.
            if (!e->running && e->root) {
                e->root.destroy();
                e->root = {};
                e->done = true;
            }
        }
}

void World::StopRoutines(Behaviour* owner) {
    if (owner->routineCount_ == 0) return;
    // The token is compared as well as the address, since a new behaviour may be allocated where a
    // dead one was.
    for (auto& e : impl_->routines)
        if (e->owner == owner && !e->done && e->ownerLife && e->ownerLife == owner->LifeToken()) {
            e->stop = true;
            if (!e->running && e->root) {
                e->root.destroy();
                e->root = {};
                e->done = true;
            }
        }
}

bool World::RoutineRunning(RoutineId id) const {
    for (auto& e : impl_->routines)
        if (e->id == id.value) return !e->done && !e->stop;
    return false;
}

void World::ResumeRoutines(WaitKind phase) {
    Impl& im = *impl_;
    detail::Clock& k = detail::frameClock;
    // Routines started during this pass are appended beyond `n` and have already run to their
    // first wait; they are not considered until the next pass.
    size_t n = im.routines.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineEntry* e = im.routines[i].get();
        if (e->done || e->stop || !e->root) continue;
        if (!e->ownerLife->alive) {
            e->root.destroy();
            e->root = {};
            e->done = true;
            continue;
        }
        bool go = false;
        switch (phase) {
            case WaitKind::NextFrame:
                // A wait begun in Update of frame 5 records 5, is passed over in that frame and
                // can end in frame 6. One begun between frames, with the count already at 6,
                // records 5 and can also end in frame 6. Even a wait of zero seconds therefore
                // lasts until a later pass.
                if (k.frameCount <= e->setFrame && e->kind != WaitKind::None) break;
                if (e->kind == WaitKind::NextFrame)
                    go = true;
                else if (e->kind == WaitKind::GameSeconds)
                    go = k.time + 1e-9 >= e->until;
                else if (e->kind == WaitKind::RealSeconds)
                    go = k.realtime + 1e-9 >= e->until;
                else if (e->kind == WaitKind::Until) {
                    try {
                        go = e->pred && e->pred();
                    } catch (...) {
                        // A condition that throws ends the wait rather than being asked again each
                        // frame.
                        go = true;
                    }
                }
                break;
            case WaitKind::NextFixedStep:
                // fixedStepCount rises only after this pass, so a wait begun in FixedUpdate ends
                // within the same step.
                go = e->kind == WaitKind::NextFixedStep && k.fixedStepCount >= e->setFixed;
                break;
            case WaitKind::EndOfFrame:
                go = e->kind == WaitKind::EndOfFrame;
                break;
            default:
                break;
        }
        if (!go) continue;
        // Cleared before resuming, because the next wait the routine reaches writes its own kind
        // here.
        e->kind = WaitKind::None;
        e->running = true;
        // Goes to the innermost coroutine, which passes control back to its parents as it
        // finishes.
        e->current.resume();
        e->running = false;
        if (e->done || e->stop) {
            if (e->root) e->root.destroy();
            e->root = {};
            e->done = true;
        }
    }
    std::erase_if(im.routines, [](const auto& e) {
        // Entries are erased only here, after the walk, and one still running further up the call
        // stack is left alone.
        if (!e->done || e->running) return false;
        // The owner pointer may be read only while its life token says it is alive.
        if (e->ownerLife->alive) --e->owner->routineCount_;
        return true;
    });
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    // A coroutine that no StartRoutine call has given an entry stays suspended, with nothing here
    // to resume it.
    if (!e) return;
    auto& k = detail::frameClock;
    e->kind = kind;
    e->pred = std::move(pred);
    // Between frames, the wait belongs to the frame that just ended.
    e->setFrame = World::Get().InFrame() ? k.frameCount : k.frameCount - 1;
    e->setFixed = k.fixedStepCount;
    // Inside a physics step the wait counts from the step's own time, which can lie behind the
    // frame's: 0.1 seconds from a step at 2.00 ends at 2.10 even if the frame's time is 2.03.
    if (kind == WaitKind::GameSeconds) e->until = (k.inFixed ? k.fixedTime : k.time) + seconds;
    if (kind == WaitKind::RealSeconds) e->until = k.realtime + seconds;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& p = h_.promise();
    // The awaited routine shares its parent's entry, so its waits are recorded for the whole
    // chain.
    p.entry = parent.promise().entry;
    p.continuation = parent;
    if (p.entry) p.entry->current = h_;
    // Returning the handle starts the child in place of the parent, without nesting another resume
    // on the stack.
    return h_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The parent becomes the one to resume at the next wait, and it continues straight away.
        if (p.entry) p.entry->current = p.continuation;
        return p.continuation;
    }
    // The outermost coroutine has ended. The no-op handle returns control to StartRoutine or
    // ResumeRoutines, which destroys the frame.
    if (p.entry) p.entry->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in a routine: {}", e.what());
    } catch (...) {
        Log::Error("Exception in a routine");
    }
    // The whole routine ends, not only the failing part.
    continuation = {};
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Behaviour* owner, const std::string& name, double delay, std::function<void()> fn, double repeat) {
    if (!owner) return;
    // A negative delay counts as zero, and the call is made by a later RunInvokes, not here.
    impl_->invokes.push_back({owner, owner->LifeToken(), name, detail::frameClock.time + std::max(0.0, delay), repeat,
                              std::move(fn)});
}

void World::CancelInvoke(Behaviour* owner, const std::string* name) {
    // Only marked, since this may be called from a delayed call while RunInvokes walks the list. A
    // null name cancels all of the owner's calls.
    for (auto& e : impl_->invokes)
        if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool World::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto& e : impl_->invokes)
        if (e.owner == owner && e.name == name && !e.cancelled && e.life->alive) return true;
    return false;
}

void World::RunInvokes() {
    Impl& im = *impl_;
    double now = detail::frameClock.time;
    // Calls added by the functions run here are left for the next frame, even with no delay.
    size_t n = im.invokes.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = im.invokes[i];
        if (e.cancelled || !e.life->alive || now + 1e-9 < e.due) continue;
        // Copied because the function may add a delayed call, which can move the vector's contents
        // and leave `e` dangling. For the same reason `e` is updated before the call and not
        // touched after it.
        std::function<void()> fn = e.fn;
        // A repeating call runs at most once a frame. With due 1.0, repeat 0.1 and now 1.35, it
        // runs once and becomes due at 1.1, so it runs again in each following frame until it has
        // caught up.
        if (e.repeat > 0)
            e.due += e.repeat;
        else
            e.cancelled = true;
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Exception in delayed call: {}", ex.what());
        }
    }
    std::erase_if(im.invokes, [](const InvokeEntry& e) { return e.cancelled || !e.life->alive; });
}

// ---------------------------------------------------------------- Time

void Time::SetFixedDeltaTime(double dt) {
    // Zero or less is ignored: the catch-up loop in Frame advances by this amount and would not
    // end.
    if (dt > 0) detail::frameClock.fixedDeltaTime = dt;
}
// Negative scales become 0, which pauses game time, so it does not run backwards.
void Time::SetTimeScale(double s) { detail::frameClock.timeScale = s < 0 ? 0 : s; }
void Time::SetMaximumDeltaTime(double dt) {
    // Zero or less is ignored, as the cap would then stop game time or turn it back.
    if (dt > 0) detail::frameClock.maximumDeltaTime = dt;
}

}  // namespace engine
