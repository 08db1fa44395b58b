#pragma once
// Marks on the nearest objects of one kind: a fixed number of screen marks, refreshed a few times
// a second from the pool's objects in use that carry the kind and pass the finder's test, nearest
// to the player first. A small component runs the refresh on the finder's object.
#include "core/PoolManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Behaviour.h"
#include "hud/UIMarkManager.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerInteractionsManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game::GlobalComponent {

class ISeachProcess {
public:
    virtual ~ISeachProcess() = default;
    virtual void Initialize() = 0;
    virtual void Processing() = 0;
    virtual void Release() = 0;
};

template <typename T>
class SearchProcess : public ISeachProcess {
public:
    static constexpr size_t kCandidates = 200;

    int countMarks = 10;
    std::string markType = "Kill";
    std::function<bool(T*)> Condition = DefaultCondition;

    SearchProcess() = default;
    explicit SearchProcess(std::function<bool(T*)> condition) : Condition(std::move(condition)) {}

    static bool DefaultCondition(T*) { return true; }

    void Initialize() override {
        m_Founded.assign(kCandidates, nullptr);
        containersMarks.clear();
        UIMarkManager* marks = UIMarkManager::Instance();
        if (!marks) return;
        for (int i = 0; i < countMarks; ++i)
            if (auto mark = marks->AddDinamicMark(nullptr, markType)) containersMarks.push_back(std::move(mark));
    }

    void Processing() override {
        int n = 0;
        if (PoolManager* pool = PoolManager::FindInstance()) n = pool->GetItemInUse(m_Founded);
        if (n > 0) {
            engine::Vec3 player(0.f);
            if (auto* interactions = Character::PlayerInteractionsManager::Instance())
                if (engine::GameObject* body = interactions->PlayerObject()) player = body->transform().Position();
            auto distance2 = [&player](const T* t) {
                const engine::Vec3 d = t->transform().Position() - player;
                return glm::dot(d, d);
            };
            std::sort(m_Founded.begin(), m_Founded.begin() + n,
                      [&distance2](const T* a, const T* b) { return distance2(a) < distance2(b); });
        }
        size_t mark = 0;
        for (int i = 0; i < n && mark < containersMarks.size(); ++i)
            if (Condition(m_Founded[static_cast<size_t>(i)]))
                containersMarks[mark++]->target = &m_Founded[static_cast<size_t>(i)]->gameObject();
        for (; mark < containersMarks.size(); ++mark) containersMarks[mark]->target.Reset();
    }

    void Release() override {
        if (UIMarkManager* marks = UIMarkManager::Instance())
            for (const auto& mark : containersMarks) marks->RemoveDinamicMarks(mark);
        containersMarks.clear();
    }

    const std::vector<std::shared_ptr<MarkContainer>>& Marks() const { return containersMarks; }

private:
    std::vector<T*> m_Founded;
    std::vector<std::shared_ptr<MarkContainer>> containersMarks;
};

// Runs a search's refresh every 0.3 s of physics steps once initialised; the marks go back when
// the object is destroyed.
class SearchProcessing : public engine::Behaviour {
public:
    std::unique_ptr<ISeachProcess> process;

    void Init();
    void FixedUpdate() override;
    void OnDestroy() override;
    bool IsInit() const { return isInit_; }

private:
    std::unique_ptr<SlowUpdateProc> updateProcess_;
    bool isInit_ = false;
};

}  // namespace Game::GlobalComponent
