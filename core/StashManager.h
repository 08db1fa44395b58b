#pragma once
// Files the static objects that need not exist far from the camera (props, spawn points, traffic
// lights, damage areas) under their sectors and switches whole sectors of them on and off.
#include "core/SingletonFound.h"
#include "engine/scene/Object.h"

#include <unordered_map>
#include <vector>

class StashManager : public FoundSingleton<StashManager> {
public:
    engine::Weak<engine::GameObject> RootCity;
    // Filled by UpdateObjects (or by the scene builder); dropped after start.
    std::vector<engine::Weak<engine::GameObject>> ObjectsToManage;

    // The scene's manager or none (no error).
    static StashManager* Instance();

    void Start() override;

    // Collects the props below RootCity and every active spawn point, traffic light and damage
    // area; keeps the listed objects that still exist and appends the new ones.
    void UpdateObjects();

    const std::vector<engine::Weak<engine::GameObject>>* ObjectsOf(int sector) const;

private:
    void Switch(const std::vector<int>& sectors, bool on);
    std::unordered_map<int, std::vector<engine::Weak<engine::GameObject>>> objectsBySector_;
};
