#pragma once
// The stored quality settings: the engine quality level, the camera's far clip plane, and the
// caps on citizen vehicles and pedestrians that traffic obeys. Every scene holding a manager
// applies them when it starts; the settings screen and the performance test change them.
#include "core/SingletonRegistered.h"
#include "player/Multicast.h"

namespace Game::GlobalComponent::Quality {

enum class QualityLvls { Low = 0, Mid = 1, High = 2, Ultra = 3 };

// What the live traffic takes its caps from; the traffic manager registers itself while it runs.
class ITrafficCaps {
public:
    virtual ~ITrafficCaps() = default;
    virtual void SetMaxCountVehicles(int count) = 0;
    virtual void SetMaxCountPedestrians(int count) = 0;
};

class QualityManager : public RegisteredSingleton<QualityManager> {
public:
    static constexpr const char* kNotInitializedMessage = "QualityManager is not initialized";
    static constexpr int LowQualityLevelIndex = 6;
    static constexpr int MidQualityLevelIndex = 7;
    static constexpr int HighQualityLevelIndex = 8;
    static constexpr int UltraQualityLevelIndex = 9;
    static constexpr int LowQualityClipPlane = 200;
    static constexpr int MidQualityClipPlane = 250;
    static constexpr int HighQualityClipPlane = 450;
    static constexpr int UltraQualityClipPlane = 650;
    static constexpr int MinFarClipPlane = 100;
    static constexpr int MaxFarClipPlane = 650;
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

    static void ChangeQuality(QualityLvls lvl, bool setNow);
    // 7..9 keep their level with the clip plane 200 * level - 1150; anything else is level 6 at 200.
    static void ChangeQuality(int level, bool setNow);
    // Stores and announces at once; with `change` the level and clip plane reach the engine and
    // the camera two frame ends later, behind the waiting panel (at once in a scene without one).
    static void SetQuality(int level, int farClip, bool change);
    // Switches the scene fog off when asked or at the lowest level; never switches it on.
    static void ChangeFog(bool disable);
    static void ChangeCameraCliping(float farClip);
    static void ChangeTrafficDensity(int qualityLevel);
    // Store the cap within 3..10 and hand the same clamped cap to the live traffic.
    static void SetCountVehicles(int value);
    static void SetCountPedestrians(int value);

    // The live traffic, or none.
    static void SetTrafficCaps(ITrafficCaps* traffic) { traffic_ = traffic; }
    // The quality level the engine runs at (the last one applied).
    static int EngineQualityLevel() { return engineLevel_; }

    void Start() override;

private:
    static void Apply(int level, int farClip);

    static inline ITrafficCaps* traffic_ = nullptr;
    static inline int engineLevel_ = LowQualityLevelIndex;
};

}  // namespace Game::GlobalComponent::Quality
