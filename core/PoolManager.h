#pragma once
// The scene's object pool. Every object the game spawns and removes while it runs is taken from
// here and given back; pools are made on first use per template and keyed by the template's name.
#include "core/PoolEventProcessor.h"
#include "core/SingletonFound.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class IInitable;

class PoolManager : public FoundSingleton<PoolManager> {
public:
    struct PoolConfig {
        engine::Weak<engine::GameObject> Prefab;
        int InitialCount = 2;
        int MaximumCount = 100;
        // Types of the template's own components that are IInitable, in component order.
        std::vector<std::type_index> InitableComponents;
        engine::Weak<engine::GameObject> Wrapper;
        int ItemsInUse = 0;
    };
    struct PoolFillRequest {
        std::string PoolName;
        int ToFillCount = 0;
    };

    bool IsDebug = false;
    std::vector<engine::Weak<engine::GameObject>> DebugArray;
    int TotalItemsCount = 0;
    int ItemInUseCount = 0;

    PoolManager();

    // The scene's manager, found on first use; fails with "PoolManager is not initialized".
    static PoolManager* Instance();

    engine::GameObject* GetFromPool(engine::GameObject* prefab,
                                    const engine::Vec3& position = engine::Vec3(0.f),
                                    const engine::Quat& rotation = engine::Quat(1.f, 0.f, 0.f, 0.f));
    engine::GameObject* GetFromPool(engine::Component* prefab,
                                    const engine::Vec3& position = engine::Vec3(0.f),
                                    const engine::Quat& rotation = engine::Quat(1.f, 0.f, 0.f, 0.f));
    // The component T of the taken object. A copy without one goes straight back to its pool and
    // none is returned, so no object stays in use without a user.
    template <typename T, typename P>
    T* GetFromPool(P* prefab, const engine::Vec3& position = engine::Vec3(0.f),
                   const engine::Quat& rotation = engine::Quat(1.f, 0.f, 0.f, 0.f)) {
        return ComponentOrReturn<T>(GetFromPool(prefab, position, rotation));
    }
    // Takes from an existing pool; runs Init like the others.
    engine::GameObject* GetFromPoolNotInitable(const std::string& poolName, const engine::Vec3& position,
                                               const engine::Quat& rotation);
    template <typename T>
    T* GetFromPoolNotInitable(const std::string& poolName, const engine::Vec3& position,
                              const engine::Quat& rotation) {
        return ComponentOrReturn<T>(GetFromPoolNotInitable(poolName, position, rotation));
    }

    void InitPoolingPrefab(engine::GameObject* prefab, int initialCount = 2);
    void InitPoolingPrefab(engine::Component* prefab, int initialCount = 2);

    bool ReturnToPool(engine::GameObject* go);
    bool ReturnToPool(engine::Component* c);
    // Returns the object after `delay` seconds of game time, unless it has gone back and been
    // taken again meanwhile: a delay belongs to the use it was asked for.
    bool ReturnToPoolWithDelay(engine::GameObject* go, float delay);
    bool ReturnToPoolWithDelay(engine::Component* c, float delay);

    bool AddBeforeReturnEvent(engine::GameObject* go, PoolEventProcessor::PoolEvent event);
    bool AddBeforeReturnEvent(engine::Component* c, PoolEventProcessor::PoolEvent event);

    // The template of the pool an object in use belongs to; none for an object not in use.
    engine::GameObject* PrefabOf(const engine::GameObject* go) const;
    bool IsInUse(const engine::GameObject* go) const;

    // Writes the component T of each object in use, in taking order, until `out` is full.
    template <typename T>
    int GetItemInUse(std::vector<T*>& out) const {
        size_t n = 0;
        for (uint64_t id : activeItems_) {
            if (n >= out.size()) break;
            auto it = itemsInUse_.find(id);
            if (it == itemsInUse_.end()) continue;
            if (engine::GameObject* go = it->second.item.object.Get())
                if (T* t = go->template GetComponent<T>()) out[n++] = t;
        }
        return static_cast<int>(n);
    }

    // Read access for tools and tests.
    const PoolConfig* Config(const std::string& poolName) const;
    int VacantCount(const std::string& poolName) const;
    const std::deque<PoolFillRequest>& FillRequests() const { return fillRequests_; }

    void FixedUpdate() override;

    static constexpr float kAutoFillPeriod = 0.6f;
    static constexpr float kDebugPeriod = 10.f;

private:
    // What set-up, tear-down and re-parenting look up on a pooled copy, kept while the copy's
    // component list stays the same. Held by pointer so it stays put while hooks move its item.
    struct Lookups {
        struct Initable {
            size_t type = 0;   // index into the pool's InitableComponents
            size_t index = 0;  // position in the object's component list
            IInitable* initable = nullptr;
        };
        std::vector<Initable> initables;
        bool keepsWorldPose = true;
        bool valid = false;
        uint32_t componentsVersion = 0;
    };
    struct Item {
        Item() = default;
        explicit Item(engine::GameObject* go) : object(go), lookups(std::make_unique<Lookups>()) {}
        engine::Weak<engine::GameObject> object;
        std::unique_ptr<Lookups> lookups;
    };
    struct Pool {
        PoolConfig config;
        std::vector<Item> vacant;
    };
    struct InUse {
        Item item;
        // Pools live as long as the manager and their map never drops an entry.
        Pool* pool = nullptr;
        uint64_t use = 0;
    };

    template <typename T>
    T* ComponentOrReturn(engine::GameObject* go) {
        if (!go) return nullptr;
        if (T* t = go->template GetComponent<T>()) return t;
        ReturnToPool(go);
        return nullptr;
    }

    Pool* FindPool(const std::string& poolName);
    engine::GameObject* Take(Pool& pool, const std::string& poolName, const engine::Vec3& position,
                             const engine::Quat& rotation);
    static void Refresh(Lookups& lookups, engine::GameObject* go, const Pool& pool);
    template <typename F>
    static void ForEachInitable(Lookups& lookups, engine::GameObject* go, const Pool& pool, F&& f);
    void InitObject(Pool& pool);
    int CompleteRequest(Pool& pool);
    void AutoFillSlowUpdate();
    void DebugSlowUpdate();
    void PlaceUnder(engine::GameObject* go, bool keepsWorldPose, engine::GameObject* holder);
    engine::Routine DelayedReturn(engine::Weak<engine::GameObject> go, uint64_t use, float delay);

    std::unordered_map<std::string, Pool> pools_;
    std::unordered_map<uint64_t, InUse> itemsInUse_;
    // A node of itemsInUse_ kept from the last return, so taking allocates nothing.
    std::unordered_map<uint64_t, InUse>::node_type spareNode_;
    // The pool found last, so taking again from it skips hashing its name.
    const std::string* lastPoolName_ = nullptr;
    Pool* lastPool_ = nullptr;
    std::vector<uint64_t> activeItems_;
    std::unordered_map<uint64_t, double> debugItemsInUse_;
    std::deque<PoolFillRequest> fillRequests_;
    PoolEventProcessor eventProcessor_;
    uint64_t useCounter_ = 0;
    // Counts takes and returns: while it holds, iterators into itemsInUse_ stay valid.
    uint64_t booksChanges_ = 0;
    SlowUpdateProc debugTimer_;
    SlowUpdateProc autoFillTimer_;
};
