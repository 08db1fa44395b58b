/*
 * Turns a chosen quality level into stored profile values, traffic caps, fog and the main camera's
 * far clip plane. The presets, the numeric overload and Start all meet in SetQuality, which can
 * hand the engine's part to the waiting panel, then sets the caps, stores level and plane, and
 * raises updateQuality. Listeners read the stored values back, so storing has to come before the
 * announcement. Caps are clamped before they are stored and passed to the live traffic, which may
 * be null.
 */
#include "app/QualityManager.h"
#include "vehicles/TrafficSlider.h"

#include "app/WaitingPanelController.h"
#include "core/BaseProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace Game::GlobalComponent::Quality {

int QualityManager::QualityLevel() {
    return core::BaseProfile::ResolveValue<int32_t>("QualityLevel", 6);
}
void QualityManager::SetQualityLevel(int level) {
    core::BaseProfile::StoreValue<int32_t>(level, "QualityLevel");
}

int QualityManager::FarClipPlane() {
    // The fallback 300 is none of the preset planes (200, 250, 450, 650), so a fresh profile pairs
    // the Low level with a farther plane until something is chosen.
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

void QualityManager::ChangeQuality(QualityLvls lvl, bool setNow) {
    switch (lvl) {
        case QualityLvls::Low:
            SetQuality(LowQualityLevelIndex, LowQualityClipPlane, setNow);
            break;
        case QualityLvls::Mid:
            SetQuality(MidQualityLevelIndex, MidQualityClipPlane, setNow);
            break;
        case QualityLvls::High:
            SetQuality(HighQualityLevelIndex, HighQualityClipPlane, setNow);
            break;
        case QualityLvls::Ultra:
            SetQuality(UltraQualityLevelIndex, UltraQualityClipPlane, setNow);
            break;
    }
}

void QualityManager::ChangeQuality(int level, bool setNow) {
    // The formula gives the preset planes: 200 * 7 - 1150 = 250, then 450 for 8 and 650 for 9.
    if (level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex)
        SetQuality(level, 200 * level - 1150, setNow);
    else
        SetQuality(LowQualityLevelIndex, LowQualityClipPlane, setNow);
}

void QualityManager::Apply(int level, int farClip) {
    engineLevel_ = level;
    ChangeFog(false);
    if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = static_cast<float>(farClip);
}

void QualityManager::SetQuality(int level, int farClip, bool change) {
    if (change) {
        if (WaitingPanelController* waiting = WaitingPanelController::Instance())
            waiting->StartWaiting([level, farClip] { Apply(level, farClip); });
        else
            Apply(level, farClip);
    }
    ChangeTrafficDensity(level);
    SetQualityLevel(level);
    SetFarClipPlane(farClip);
    updateQuality();
}

void QualityManager::ChangeFog(bool disable) {
    if (disable || QualityLevel() == LowQualityLevelIndex) engine::RenderSettings::Get().fog = false;
}

void QualityManager::ChangeCameraCliping(float farClip) {
    // The camera gets the same whole number that is stored: 449.9 becomes 449 in both.
    const int clip = static_cast<int>(std::trunc(farClip));
    if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = static_cast<float>(clip);
    SetFarClipPlane(clip);
    ChangeFog(false);
}

void QualityManager::ChangeTrafficDensity(int qualityLevel) {
    if (qualityLevel == LowQualityLevelIndex) {
        SetCountPedestrians(MinCountPedestrians);
        SetCountVehicles(MinCountVehicles);
    } else {
        // Storing the caps again clamps an out-of-range value and hands it to the live traffic. It
        // does not raise them: after Low has stored 3, a higher level keeps 3.
        SetCountPedestrians(CountPedestrians());
        SetCountVehicles(CountVehicles());
    }
}

void QualityManager::SetCountVehicles(int value) {
    const int cap = std::clamp(value, MinCountVehicles, MaxCountVehicles);
    core::BaseProfile::StoreValue<int32_t>(cap, "MaxCountVehicles");
    Game::Traffic::TrafficSlider::UpdteValue();
    if (traffic_) traffic_->SetMaxCountVehicles(cap);
}

void QualityManager::SetCountPedestrians(int value) {
    const int cap = std::clamp(value, MinCountPedestrians, MaxCountPedestrians);
    core::BaseProfile::StoreValue<int32_t>(cap, "MaxCountPedestrians");
    Game::Traffic::TrafficSlider::UpdteValue();
    if (traffic_) traffic_->SetMaxCountPedestrians(cap);
}

void QualityManager::Start() {
    // A manager that is not the registered instance leaves the settings alone.
    if (!IsRegisteredInstance()) return;
    // The stored plane is used rather than the level's preset, so a distance set on the slider
    // carries over to the next scene.
    SetQuality(QualityLevel(), FarClipPlane(), true);
}

}  // namespace Game::GlobalComponent::Quality
