#include "hud/LightMapsManager.h"

#include "engine/render/RenderSettings.h"

void LightMapsManager::Switch(int index) {
    if (index < 0 || index >= static_cast<int>(Infos.size())) return;
    const LightMapInfo& info = Infos[static_cast<size_t>(index)];
    engine::RenderSettingsState& scene = engine::RenderSettings::Get();
    scene.ambientLight = info.ambientLight;
    scene.skyTopColor = info.skyTopColor;
    scene.skyHorizonColor = info.skyHorizonColor;
    scene.skyGroundColor = info.skyGroundColor;
    applied_ = index;
}

void LightMapsManager::Switch() {
    int next = static_cast<int>(LightingMode) + 1;
    if (next >= static_cast<int>(Infos.size()) || next > static_cast<int>(LightingModes::DawnDusk)) next = 0;
    LightingMode = static_cast<LightingModes>(next);
    Switch(next);
}
