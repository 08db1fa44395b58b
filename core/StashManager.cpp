/*
 * Files the listed objects by the grid sector they stand in at start, then lets the sector grid's
 * activate and deactivate notices switch whole sectors of them. UpdateObjects gathers the list
 * beforehand; Start turns it into the sector map, sets the first on or off state and drops it. An
 * object keeps the sector it was filed under, even if it moves later.
 */
#include "core/StashManager.h"

#include "combat/EffectArea.h"
#include "core/ObjectRespawner.h"
#include "core/PseudoDynamicObject.h"
#include "core/SectorManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "vehicles/TrafficLight.h"

#include <algorithm>

StashManager* StashManager::Instance() { return FindInstance(); }

void StashManager::Start() {
    SectorManager* grid = SectorManager::TryInstance();
    std::vector<int> active = grid ? grid->GetAllActiveSectors() : std::vector<int>{};
    for (auto& w : ObjectsToManage) {
        engine::GameObject* go = w.Get();
        if (!go) continue;
        // Without a grid every object is filed under -1 and switched off, as is one whose sector
        // is negative.
        int sector = grid ? grid->GetSector(go->transform().Position()) : -1;
        objectsBySector_[sector].push_back(go);
        bool on = sector >= 0 && std::find(active.begin(), active.end(), sector) != active.end();
        go->SetActive(on);
    }
    if (grid) {
        // The listeners hold a weak handle, so a notice that comes after the manager is destroyed
        // does nothing.
        engine::Weak<StashManager> self = this;
        grid->AddOnActivateListener([self](const std::vector<int>& s) {
            if (StashManager* m = self.Get()) m->Switch(s, true);
        });
        grid->AddOnDeactivateListener([self](const std::vector<int>& s) {
            if (StashManager* m = self.Get()) m->Switch(s, false);
        });
    }
    ObjectsToManage.clear();
}

void StashManager::Switch(const std::vector<int>& sectors, bool on) {
    for (int s : sectors) {
        if (s < 0) continue;  // objects outside the grid stay off
        auto it = objectsBySector_.find(s);
        if (it == objectsBySector_.end()) continue;
        for (auto& w : it->second)
            if (engine::GameObject* go = w.Get()) go->SetActive(on);
    }
}

// The pointer leads into the sector map; null means that nothing was filed under the sector.
const std::vector<engine::Weak<engine::GameObject>>* StashManager::ObjectsOf(int sector) const {
    auto it = objectsBySector_.find(sector);
    return it == objectsBySector_.end() ? nullptr : &it->second;
}

void StashManager::UpdateObjects() {
    std::vector<engine::GameObject*> found;
    int props = 0;
    if (RootCity) {
        for (PseudoDynamicObject* p : RootCity->GetComponentsInChildren<PseudoDynamicObject>(true)) {
            found.push_back(&p->gameObject());
            ++props;
        }
    }
    for (auto* r : engine::FindObjectsOfType<ObjectRespawner>()) found.push_back(&r->gameObject());
    for (auto* t : engine::FindObjectsOfType<Game::Traffic::TrafficLight>()) found.push_back(&t->gameObject());
    for (auto* e : engine::FindObjectsOfType<Game::Effects::EffectArea>()) found.push_back(&e->gameObject());

    std::vector<engine::Weak<engine::GameObject>> kept;
    for (auto& w : ObjectsToManage)
        if (w) kept.push_back(w);
    int added = 0;
    for (engine::GameObject* go : found) {
        // Compares with the new entries too, so an object found twice, say as a spawn point and as
        // a prop, is listed once.
        bool listed = std::any_of(kept.begin(), kept.end(), [go](const auto& w) { return w.Get() == go; });
        if (listed) continue;
        kept.emplace_back(go);
        ++added;
    }
    ObjectsToManage = std::move(kept);
    engine::Log::Info("Added {}/{} Managing objects found. \nManaging objects: {}", added, props,
                      ObjectsToManage.size());
}
