/*
 * Moves copies of templates between their pool's vacant list and itemsInUse_. Taking finds or
 * makes the pool, places a copy, settles the counts and then runs Init; returning runs the
 * before-return callbacks, settles the counts, runs DeInit and puts the copy back under its
 * holder. Those hooks may call the manager again, so returning compares booksChanges_ and the use
 * number after foreign code has run. FixedUpdate drives a slow refill that makes copies ahead of
 * demand for pools that ran empty.
 */
#include "core/PoolManager.h"

#include "core/IInitable.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "missions/GameManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <typeinfo>

namespace {
const engine::Quat kIdentity(1.f, 0.f, 0.f, 0.f);

// UI boxes keep their local layout values when re-parented; everything else keeps its world pose.
bool KeepsWorldPose(const engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>() == nullptr;
}

[[noreturn]] void NoSuchPool(const std::string& name) {
    throw std::runtime_error("No such pool named " + name);
}

void CheckPrefab(const engine::GameObject* prefab) {
    // Only template objects can be copied, so anything else is refused like a copy.
    if (!prefab || !prefab->Alive() || prefab->TemplateName().empty())
        throw std::runtime_error("Prefab based objects are only allowed");
}

// Every component on the object itself whose type is exactly one of `types`, type by type, from
// component `k` of type `t` on.
template <typename F>
void WalkInitables(engine::GameObject* go, const std::vector<std::type_index>& types, size_t t, size_t k,
                   F& f) {
    // The given `k` applies to the first type only. Starting from type 1, slot 3, the walk visits
    // type 1 from slot 3 and then type 2 from slot 0.
    for (; t < types.size(); ++t, k = 0) {
        const auto& all = go->AllComponents();
        // By index: a hook may add components to the object.
        for (; k < all.size(); ++k) {
            engine::Component* c = all[k].get();
            if (c->Alive() && std::type_index(typeid(*c)) == types[t])
                if (auto* i = dynamic_cast<IInitable*>(c)) f(*i);
        }
    }
}
}  // namespace

PoolManager::PoolManager()
    : debugTimer_([this] { DebugSlowUpdate(); }, kDebugPeriod),
      autoFillTimer_([this] { AutoFillSlowUpdate(); }, kAutoFillPeriod) {}

PoolManager* PoolManager::Instance() {
    if (PoolManager* m = FindInstance()) return m;
    throw std::runtime_error("PoolManager is not initialized");
}

// --- making pools ---

void PoolManager::InitPoolingPrefab(engine::Component* prefab, int initialCount) {
    InitPoolingPrefab(prefab ? &prefab->gameObject() : nullptr, initialCount);
}

void PoolManager::InitPoolingPrefab(engine::GameObject* prefab, int initialCount) {
    CheckPrefab(prefab);
    const std::string& name = prefab->Name();
    // A pool that already exists is left as it is, so `initialCount` has no effect on a second
    // call.
    if (FindPool(name)) return;
    if (name.find("(Clone)") != std::string::npos)
        throw std::runtime_error("Prefab based objects are only allowed");

    Pool pool;
    pool.config.Prefab = prefab;
    pool.config.InitialCount = initialCount;
    for (engine::Component* c : prefab->GetComponents<engine::Component>())
        if (dynamic_cast<IInitable*>(c)) pool.config.InitableComponents.emplace_back(typeid(*c));

    engine::GameObject* holder = engine::GameObject::Create(name + "_Pool", &transform());
    holder->transform().SetPosition(engine::Vec3(0.f));
    pool.config.Wrapper = holder;
    // A negative count would turn into a huge size_t in the cast, so it is raised to 0 first.
    pool.vacant.reserve(static_cast<size_t>(std::max(initialCount, 0)));

    // The pool is filled as the map's own element, because unordered_map does not move elements
    // when it grows. In-use entries and lastPool_ keep pointers to it on the same ground.
    Pool& stored = pools_.emplace(name, std::move(pool)).first->second;
    for (int i = 0; i < initialCount; ++i) InitObject(stored);
}

void PoolManager::InitObject(Pool& pool) {
    engine::GameObject* holder = pool.config.Wrapper.Get();
    engine::GameObject* go = engine::Templates::Instantiate(
        pool.config.Prefab.Get(), engine::Vec3(0.f), kIdentity, holder ? &holder->transform() : nullptr);
    // A failed copy leaves TotalItemsCount alone, which is how CompleteRequest notices that
    // nothing was made.
    if (!go) return;
    go->SetActive(false);
    pool.vacant.emplace_back(go);
    ++TotalItemsCount;
}

// Asks for one more copy at most and returns how far TotalItemsCount rose. With 98 in use and 1
// vacant, `have` is 99 and the target 100, so one is made; with 60 in use and 40 vacant the target
// equals `have` and none is.
int PoolManager::CompleteRequest(Pool& pool) {
    PoolConfig& cfg = pool.config;
    if (cfg.ItemsInUse >= cfg.MaximumCount) {
        engine::Log::Warning("PoolManager: pool, named {} exceed maximum object count {}",
                             cfg.Prefab ? cfg.Prefab->Name() : "", cfg.MaximumCount);
        return 0;
    }
    const int have = cfg.ItemsInUse + static_cast<int>(pool.vacant.size());
    const int target = std::min(cfg.MaximumCount, have + 1);
    const int before = TotalItemsCount;
    for (int i = have; i < target; ++i) InitObject(pool);
    return TotalItemsCount - before;
}

PoolManager::Pool* PoolManager::FindPool(const std::string& poolName) {
    // Only hits are remembered. A miss is searched again next time, so a pool made in between is
    // found.
    if (lastPool_ && *lastPoolName_ == poolName) return lastPool_;
    auto it = pools_.find(poolName);
    if (it == pools_.end()) return nullptr;
    lastPoolName_ = &it->first;
    lastPool_ = &it->second;
    return lastPool_;
}

void PoolManager::Refresh(Lookups& lookups, engine::GameObject* go, const Pool& pool) {
    if (lookups.valid && lookups.componentsVersion == go->ComponentsVersion()) return;
    lookups.initables.clear();
    const auto& types = pool.config.InitableComponents;
    const auto& all = go->AllComponents();
    // Types outside, slots inside: the same order as WalkInitables. ForEachInitable may switch
    // from this cache to that walk halfway, and a different order would then skip or repeat
    // components.
    for (size_t t = 0; t < types.size(); ++t)
        for (size_t k = 0; k < all.size(); ++k) {
            engine::Component* c = all[k].get();
            if (c->Alive() && std::type_index(typeid(*c)) == types[t])
                if (auto* i = dynamic_cast<IInitable*>(c)) lookups.initables.push_back({t, k, i});
        }
    lookups.keepsWorldPose = KeepsWorldPose(go);
    lookups.componentsVersion = go->ComponentsVersion();
    lookups.valid = true;
}

// The same visits as WalkInitables over the whole list, from the cache while the list holds.
template <typename F>
void PoolManager::ForEachInitable(Lookups& lookups, engine::GameObject* go, const Pool& pool, F&& f) {
    Refresh(lookups, go, pool);
    const uint32_t version = lookups.componentsVersion;
    for (size_t e = 0; e < lookups.initables.size(); ++e) {
        // Copied, because the hook may return or take this very object, and the Refresh in there
        // can clear the vector.
        const Lookups::Initable entry = lookups.initables[e];
        f(*entry.initable);
        if (go->ComponentsVersion() != version) {
            // A hook changed the list: carry on as the plain walk would, from the next slot.
            WalkInitables(go, pool.config.InitableComponents, entry.type, entry.index + 1, f);
            return;
        }
    }
}

// --- taking ---

engine::GameObject* PoolManager::GetFromPool(engine::Component* prefab, const engine::Vec3& position,
                                             const engine::Quat& rotation) {
    return GetFromPool(prefab ? &prefab->gameObject() : nullptr, position, rotation);
}

engine::GameObject* PoolManager::GetFromPool(engine::GameObject* prefab, const engine::Vec3& position,
                                             const engine::Quat& rotation) {
    CheckPrefab(prefab);
    // The name alone picks the pool, so a second template with the same name yields copies of the
    // first.
    Pool* pool = FindPool(prefab->Name());
    if (!pool) {
        InitPoolingPrefab(prefab, 2);
        pool = FindPool(prefab->Name());
        if (!pool) NoSuchPool(prefab->Name());
    }
    return Take(*pool, prefab->Name(), position, rotation);
}

engine::GameObject* PoolManager::GetFromPoolNotInitable(const std::string& poolName,
                                                        const engine::Vec3& position,
                                                        const engine::Quat& rotation) {
    Pool* pool = FindPool(poolName);
    // Without a template there is nothing to build a pool from, so a missing one is an error here.
    if (!pool) NoSuchPool(poolName);
    return Take(*pool, poolName, position, rotation);
}

engine::GameObject* PoolManager::Take(Pool& pool, const std::string& poolName, const engine::Vec3& position,
                                      const engine::Quat& rotation) {
    // A vacant copy destroyed by someone else is dropped, so the pool does not fail for good.
    while (!pool.vacant.empty() && !pool.vacant.back().object) pool.vacant.pop_back();
    if (pool.vacant.empty()) CompleteRequest(pool);
    // Also reached when the pool has hit its maximum or the copy could not be made, so callers get
    // an exception and not null.
    if (pool.vacant.empty() || !pool.vacant.back().object) NoSuchPool(poolName);

    // Taken from the back, so the copy returned last is reused first.
    Item taken = std::move(pool.vacant.back());
    pool.vacant.pop_back();
    engine::GameObject* go = taken.object.Get();
    Lookups* lookups = taken.lookups.get();
    // Must come before the placement, which depends on keepsWorldPose.
    Refresh(*lookups, go, pool);
    go->transform().SetParentAndPlace(nullptr, lookups->keepsWorldPose, position, &rotation);

    const uint64_t id = go->InstanceId();
    // Each take gets a new number, which tells this use from earlier and later uses of the same
    // object.
    InUse entry{std::move(taken), &pool, ++useCounter_};
    if (spareNode_.empty()) {
        itemsInUse_.insert_or_assign(id, std::move(entry));
    } else {
        spareNode_.key() = id;
        spareNode_.mapped() = std::move(entry);
        auto placed = itemsInUse_.insert(std::move(spareNode_));
        // An entry for this id was already there, so insert handed the node back: its contents
        // replace the old entry and the node stays spare.
        if (!placed.inserted) {
            placed.position->second = std::move(placed.node.mapped());
            spareNode_ = std::move(placed.node);
        }
    }
    ++booksChanges_;
    activeItems_.push_back(id);
    if (IsDebug) debugItemsInUse_[id] = engine::Time::TimeSinceLevelLoad();
    // Taking the last vacant copy orders three more. AutoFillSlowUpdate makes them one per call,
    // which spreads the cost of instantiating.
    if (pool.vacant.empty()) fillRequests_.push_back(PoolFillRequest{poolName, 3});

    // The books are complete before any hook runs, so an error in set-up cannot leave them half done.
    ++pool.config.ItemsInUse;
    ++ItemInUseCount;
    // Activated only after placement, so enable hooks see the final position, and before Init, so
    // Init runs on an active object.
    go->SetActive(true);

    try {
        ForEachInitable(*lookups, go, pool, [](IInitable& i) { i.Init(); });
    } catch (...) {
        // The caller never gets the object, so it goes back instead of staying in use unowned.
        try {
            // This runs DeInit on the initables as usual, including those whose Init was not
            // reached, so a DeInit must cope with that.
            ReturnToPool(go);
        } catch (const std::exception& e) {
            engine::Log::Error("PoolManager: tear-down after a failed set-up failed: {}", e.what());
        }
        // Passes on the set-up error; a tear-down error caught above has only been logged.
        throw;
    }
    return go;
}

// --- returning ---

bool PoolManager::ReturnToPool(engine::Component* c) {
    return ReturnToPool(c ? &c->gameObject() : nullptr);
}

bool PoolManager::ReturnToPool(engine::GameObject* go) {
    if (!go || !go->Alive()) return false;
    auto it = itemsInUse_.find(go->InstanceId());
    // An object not in use counts as returned if it already sits below the manager, so returning a
    // vacant copy again gives true. A foreign object gives false.
    if (it == itemsInUse_.end()) return go->transform().IsChildOf(transform());
    const uint64_t use = it->second.use;
    uint64_t books = booksChanges_;

    // The callbacks run while the object is still active and listed as in use, so they can still
    // query it through the manager.
    eventProcessor_.InvokeBeforeReturnToPoolEvents(go);
    // A callback may already have sent the object back (and it may have been taken again).
    if (booksChanges_ != books) {
        it = itemsInUse_.find(go->InstanceId());
        if (it == itemsInUse_.end() || it->second.use != use) return true;
        // The entry was found anew, so the count is read again; the next comparison then covers
        // only what SetActive sets off.
        books = booksChanges_;
    }
    if (!go->Alive()) return true;
    Pool& pool = *it->second.pool;

    // Disable hooks can take and return objects as well, so the entry is checked once more
    // afterwards.
    go->SetActive(false);
    if (booksChanges_ != books) {
        it = itemsInUse_.find(go->InstanceId());
        if (it == itemsInUse_.end() || it->second.use != use) return true;
    }

    const uint64_t id = go->InstanceId();
    // The item leaves before its node becomes the spare one, whose key and contents the next take
    // overwrites.
    Item item = std::move(it->second.item);
    spareNode_ = itemsInUse_.extract(it);
    ++booksChanges_;
    // Erased without disturbing the order of the rest, since GetItemInUse promises taking order.
    activeItems_.erase(std::remove(activeItems_.begin(), activeItems_.end(), id), activeItems_.end());
    // Tested by content and not by IsDebug, so records made before debugging was turned off are
    // removed too.
    if (!debugItemsInUse_.empty()) debugItemsInUse_.erase(id);
    --ItemInUseCount;
    --pool.config.ItemsInUse;

    // Tear-down runs with the books already settled; the first error is passed on afterwards.
    std::exception_ptr failure;
    Lookups* lookups = item.lookups.get();
    try {
        ForEachInitable(*lookups, go, pool, [](IInitable& i) { i.DeInit(); });
    } catch (...) {
        // A throwing DeInit ends the pass, so later initables are not torn down, but the object
        // still goes back.
        failure = std::current_exception();
    }

    // Made vacant only after DeInit, so a hook that takes from this pool cannot receive the object
    // being torn down.
    pool.vacant.push_back(std::move(item));
    // DeInit may have changed the component list, and with it the way the object must be
    // re-parented.
    Refresh(*lookups, go, pool);
    PlaceUnder(go, lookups->keepsWorldPose, pool.config.Wrapper.Get());
    if (failure) std::rethrow_exception(failure);
    return true;
}

// Falls back to the manager itself when the holder is gone. Either way the object ends up below
// the manager, which the check for objects not in use in ReturnToPool relies on.
void PoolManager::PlaceUnder(engine::GameObject* go, bool keepsWorldPose, engine::GameObject* holder) {
    go->transform().SetParentAndPlace(holder ? &holder->transform() : &transform(), keepsWorldPose,
                                      engine::Vec3(0.f));
}

bool PoolManager::ReturnToPoolWithDelay(engine::Component* c, float delay) {
    return ReturnToPoolWithDelay(c ? &c->gameObject() : nullptr, delay);
}

bool PoolManager::ReturnToPoolWithDelay(engine::GameObject* go, float delay) {
    if (!go || !go->Alive()) return false;
    auto it = itemsInUse_.find(go->InstanceId());
    // Unlike ReturnToPool, this gives false for a vacant copy as well.
    if (it == itemsInUse_.end()) return false;
    StartRoutine(DelayedReturn(go, it->second.use, delay));
    return true;
}

engine::Routine PoolManager::DelayedReturn(engine::Weak<engine::GameObject> go, uint64_t use, float delay) {
    co_await engine::WaitSeconds(delay);
    engine::GameObject* obj = go.Get();
    if (!obj) co_return;
    auto it = itemsInUse_.find(obj->InstanceId());
    // With a delay asked for in use 7, an object returned early and taken again as use 8 no longer
    // matches and is left alone.
    if (it == itemsInUse_.end() || it->second.use != use) co_return;
    ReturnToPool(obj);
}

// --- callbacks and queries ---

bool PoolManager::AddBeforeReturnEvent(engine::Component* c, PoolEventProcessor::PoolEvent event) {
    return AddBeforeReturnEvent(c ? &c->gameObject() : nullptr, std::move(event));
}

bool PoolManager::AddBeforeReturnEvent(engine::GameObject* go, PoolEventProcessor::PoolEvent event) {
    // Callbacks run on the way out of use, so one accepted for a vacant copy would fire at the end
    // of somebody else's use.
    if (!go || !go->Alive() || !IsInUse(go)) return false;
    // The result is ignored: an equal callback already registered still counts as success.
    eventProcessor_.AddEvent(go, std::move(event));
    return true;
}

bool PoolManager::IsInUse(const engine::GameObject* go) const {
    return go && itemsInUse_.count(go->InstanceId()) > 0;
}

engine::GameObject* PoolManager::PrefabOf(const engine::GameObject* go) const {
    if (!go) return nullptr;
    auto it = itemsInUse_.find(go->InstanceId());
    if (it == itemsInUse_.end()) return nullptr;
    return it->second.pool->config.Prefab.Get();
}

const PoolManager::PoolConfig* PoolManager::Config(const std::string& poolName) const {
    // Searches the map directly, because FindPool writes the last-pool cache and cannot be called
    // from a const method.
    auto it = pools_.find(poolName);
    return it == pools_.end() ? nullptr : &it->second.config;
}

int PoolManager::VacantCount(const std::string& poolName) const {
    auto it = pools_.find(poolName);
    return it == pools_.end() ? 0 : static_cast<int>(it->second.vacant.size());
}

// --- timers ---

void PoolManager::FixedUpdate() {
    debugTimer_.ProceedOnFixedUpdate();
    autoFillTimer_.ProceedOnFixedUpdate();
}

void PoolManager::AutoFillSlowUpdate() {
    // Requests of pools that have made all the objects they may are dropped: they can never be
    // served, and left at the head they would hold back every request behind them.
    while (!fillRequests_.empty()) {
        auto it = pools_.find(fillRequests_.front().PoolName);
        if (it != pools_.end()) {
            const Pool& pool = it->second;
            // Vacant copies count towards the maximum too: 60 in use and 40 vacant reach 100, and
            // the request is dropped.
            if (pool.config.ItemsInUse + static_cast<int>(pool.vacant.size()) < pool.config.MaximumCount)
                break;
        }
        fillRequests_.pop_front();
    }
    if (fillRequests_.empty()) return;
    PoolFillRequest& request = fillRequests_.front();
    // The loop above has just found this pool, so `at` does not throw. `request` stays valid even
    // if instantiating leads to a take that queues another request, as push_back on a deque moves
    // no elements.
    request.ToFillCount -= CompleteRequest(pools_.at(request.PoolName));
    // If no copy was made the count is unchanged, and the request stays at the head for the next
    // call.
    if (request.ToFillCount <= 0) fillRequests_.pop_front();
}

void PoolManager::DebugSlowUpdate() {
    if (!IsDebug) return;
    DebugArray.clear();
    std::string text;
    // Covers only objects taken while IsDebug was on, since Take records the time only then.
    for (const auto& [id, takenAt] : debugItemsInUse_) {
        auto it = itemsInUse_.find(id);
        if (it == itemsInUse_.end()) continue;
        engine::GameObject* go = it->second.item.object.Get();
        if (!go) continue;
        DebugArray.emplace_back(go);
        text += fmt::format("{} {}\n", takenAt, go->DebugString());
    }
    if (Game::Managers::GameManager::ShowDebugs) engine::Log::Info("{}", text);
}
