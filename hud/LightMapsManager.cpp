/*
 * Copies a chosen light set into the scene-wide render settings and restores the earlier values on
 * destruction. The mode is static, so it carries over between instances and each enable moves it
 * on by one.
 */
#include "hud/LightMapsManager.h"

#include "engine/render/RenderSettings.h"

void LightMapsManager::Switch(int index) {
    if (index < 0 || index >= static_cast<int>(Infos.size())) return;
    const LightMapInfo& info = Infos[static_cast<size_t>(index)];
    engine::RenderSettingsState& scene = engine::RenderSettings::Get();
    // Saved on the first switch only; later the settings already hold one of these sets.
    if (applied_ < 0) before_ = {scene.ambientLight, scene.skyTopColor, scene.skyHorizonColor, scene.skyGroundColor};
    scene.ambientLight = info.ambientLight;
    scene.skyTopColor = info.skyTopColor;
    scene.skyHorizonColor = info.skyHorizonColor;
    scene.skyGroundColor = info.skyGroundColor;
    applied_ = index;
}

void LightMapsManager::Switch() {
    int next = static_cast<int>(LightingMode) + 1;
    // With three sets the mode runs 0, 1, 2, 0; with two it runs 0, 1, 0.
    if (next >= static_cast<int>(Infos.size()) || next > static_cast<int>(LightingModes::DawnDusk)) next = 0;
    LightingMode = static_cast<LightingModes>(next);
    Switch(next);
}

void LightMapsManager::OnDestroy() {
    if (applied_ < 0) return;
    engine::RenderSettingsState& scene = engine::RenderSettings::Get();
    scene.ambientLight = before_.ambientLight;
    scene.skyTopColor = before_.skyTopColor;
    scene.skyHorizonColor = before_.skyHorizonColor;
    scene.skyGroundColor = before_.skyGroundColor;
    applied_ = -1;
}
