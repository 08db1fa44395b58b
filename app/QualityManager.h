#pragma once
// The stored quality settings: the engine quality level, the camera's far clip plane, and the
// caps on citizen vehicles and pedestrians that traffic obeys.
#include "core/SingletonRegistered.h"
#include "player/Multicast.h"

namespace Game::GlobalComponent::Quality {

enum class QualityLvls { Low = 0, Mid = 1, High = 2, Ultra = 3 };

class QualityManager : public RegisteredSingleton<QualityManager> {
public:
    static constexpr const char* kNotInitializedMessage = "QualityManager is not initialized";
    static constexpr int LowQualityLevelIndex = 6;
    static constexpr int MinCountVehicles = 3;
    static constexpr int MaxCountVehicles = 10;
    static constexpr int MinCountPedestrians = 3;
    static constexpr int MaxCountPedestrians = 10;

    // Raised after a change of the settings.
    static inline Game::Character::Multicast<> updateQuality;

    static int QualityLevel();
    static void SetQualityLevel(int level);
    static int FarClipPlane();
    static void SetFarClipPlane(int farClip);
    static int CountVehicles();
    static int CountPedestrians();
    // 7, 8 and 9 are Mid, High and Ultra; every other stored level is Low.
    static QualityLvls QualityLvl();

    // Switches the scene fog off when asked or at the lowest level; never switches it on.
    static void ChangeFog(bool disable);
};

}  // namespace Game::GlobalComponent::Quality
