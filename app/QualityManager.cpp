#include "app/QualityManager.h"

#include "core/BaseProfile.h"
#include "engine/render/RenderSettings.h"

namespace Game::GlobalComponent::Quality {

int QualityManager::QualityLevel() {
    return core::BaseProfile::ResolveValue<int32_t>("QualityLevel", 6);
}
void QualityManager::SetQualityLevel(int level) {
    core::BaseProfile::StoreValue<int32_t>(level, "QualityLevel");
}

int QualityManager::FarClipPlane() {
    return core::BaseProfile::ResolveValue<int32_t>("FarClipPlane", 300);
}
void QualityManager::SetFarClipPlane(int farClip) {
    core::BaseProfile::StoreValue<int32_t>(farClip, "FarClipPlane");
}

int QualityManager::CountVehicles() {
    return core::BaseProfile::ResolveValue<int32_t>("MaxCountVehicles", 5);
}

int QualityManager::CountPedestrians() {
    return core::BaseProfile::ResolveValue<int32_t>("MaxCountPedestrians", 5);
}

QualityLvls QualityManager::QualityLvl() {
    switch (QualityLevel()) {
        case 7:
            return QualityLvls::Mid;
        case 8:
            return QualityLvls::High;
        case 9:
            return QualityLvls::Ultra;
        default:
            return QualityLvls::Low;
    }
}

void QualityManager::ChangeFog(bool disable) {
    if (disable || QualityLevel() == LowQualityLevelIndex) engine::RenderSettings::Get().fog = false;
}

}  // namespace Game::GlobalComponent::Quality
