/*
 * Builds achievement rows when a list is enabled, for two kinds of list that share TakeRow. The
 * in-game panel reads live achievements from the event manager, remembers its rows in items_ and
 * gives them up in OnDisable. The menu list reads achievements from a template, merges in the
 * profile's records through GenerateInfo, and clears its old rows at the start of the next
 * OnEnable.
 */
#include "hud/AchievmentPanel.h"

#include "core/BaseProfile.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "missions/Achievement.h"
#include "missions/GameEventManager.h"

namespace Game::GameAchievements {

namespace {

// A row under the holder at scale 1, from the pool when the scene has one.
AchievementPanelItem* TakeRow(engine::GameObject* prefab, engine::GameObject* holder, bool pooled) {
    // Null when the prefab or holder is missing, when no object could be made, or when the object
    // has no AchievementPanelItem; callers skip the row.
    if (!prefab || !holder) return nullptr;
    PoolManager* pool = pooled ? PoolManager::FindInstance() : nullptr;
    engine::GameObject* go = pool ? pool->GetFromPool(prefab) : engine::Instantiate(prefab);
    if (!go) return nullptr;
    go->transform().SetParent(&holder->transform(), false);
    go->transform().SetLocalScale(engine::Vec3(1.f));
    // A pooled object may arrive inactive, so it is switched on explicitly.
    go->SetActive(true);
    return go->GetComponent<AchievementPanelItem>();
}

}  // namespace

void AchievmentPanel::OnEnable() {
    auto* hub = Game::GlobalComponent::Qwest::GameEventManager::Instance();
    if (!hub) return;
    for (const auto& w : hub->AllAchievements()) {
        const Achievement* achievement = w.Get();
        if (!achievement) continue;
        if (AchievementPanelItem* row = TakeRow(itemPrefab.Get(), achievHolder.Get(), true)) {
            row->Init(*achievement);
            // Only rows recorded here are given back in OnDisable; other children of the holder
            // stay.
            items_.emplace_back(&row->gameObject());
        }
    }
}

void AchievmentPanel::OnDisable() {
    PoolManager* pool = PoolManager::FindInstance();
    // A row goes back to the pool if one exists and accepts it, and is destroyed otherwise. Rows
    // already gone are skipped.
    for (const auto& w : items_)
        if (engine::GameObject* go = w.Get())
            if (!pool || !pool->ReturnToPool(go)) engine::World::Get().Destroy(go);
    items_.clear();
}

AchievmentInfo AchievmentsViewController::GenerateInfo(const Achievement& achievement) {
    AchievmentInfo info;
    info.id = achievement.achievementName;
    info.description = achievement.achievementDiscription;
    info.icon = achievement.achievementPicture;
    // The achievement's name is also its profile key. With no such key the early return leaves
    // showFullInfo false, so the row shows no progress.
    if (!core::BaseProfile::HasKey(achievement.achievementName)) return info;
    core::TypeOf<Achievement::SaveLoadAchievmentStruct>();  // so that the stored text can name the record
    try {
        const auto stored =
            core::BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>(achievement.achievementName);
        // Reached only once the whole record has been read; if GetValue throws, info keeps its
        // defaults and showFullInfo stays false.
        info.isDone = stored.isDone;
        info.currentProgress = stored.achiveCounter;
        info.targetValue = stored.achiveTarget;
        info.showFullInfo = true;
    } catch (const core::BaseProfile::NullValueStoredExeption&) {
        // An unreadable record shows as one never started.
    }
    return info;
}

void AchievmentsViewController::OnEnable() {
    engine::GameObject* holder = achievHolder.Get();
    if (!holder) return;
    // Destroying detaches at once, so walk a copy.
    const std::vector<engine::Transform*> children = holder->transform().Children();
    for (engine::Transform* child : children) engine::World::Get().Destroy(&child->gameObject());
    const engine::GameObject* hub = MissionHubTemplate.Get();
    if (!hub) return;
    // These rows are created outside the pool, because the next OnEnable destroys them instead of
    // returning them.
    for (const Achievement* achievement : hub->GetComponentsInChildren<Achievement>(true))
        if (AchievementPanelItem* row = TakeRow(itemPrefab.Get(), holder, false)) row->InitInfo(GenerateInfo(*achievement));
}

}  // namespace Game::GameAchievements
