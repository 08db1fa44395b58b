#pragma once
// The square sector grid that follows the viewer (the main camera) and tells listeners which
// sectors became active or inactive. Static objects, spawn points, characters, traffic and
// pickups stream by it.
#include "core/SingletonRegistered.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <memory>
#include <vector>

class SectorManager : public RegisteredSingleton<SectorManager> {
public:
    static constexpr const char* kNotInitializedMessage = "SectorManager is not initialized";
    static constexpr float VelocityEpsilon = 0.1f;
    static constexpr float ExtraSectorsAtVelocity = 15.f;

    using SectorStatusChange = std::function<void(const std::vector<int>&)>;

    // Editor settings.
    float SectorUpdateTime = 2.f;
    float SectorUpdateTimeSpeedFactor = 0.2f;
    float SectorSize = 100.f;
    int SectorLineCount = 10;
    bool IsDebug = false;

    void Awake() override;
    void FixedUpdate() override;

    int GetSector(const engine::Vec3& position) const;
    bool IsInActiveSector(const engine::Vec3& position) const;
    std::vector<int> GetAllActiveSectors() const;
    void GetAllActiveSectorsNonAlloc(std::vector<int>& out) const;
    std::vector<int> GetAroundSectors(int sector) const;
    float DistanceInSectors(int a, int b) const;
    int SectorByCoords(int column, int row) const;
    void GetSectorCoords(int sector, int& column, int& row) const;
    engine::Vec3 GetSectorCenter(int sector) const;
    engine::Vec3 StartPoint() const;
    engine::Vec3 EndPoint() const;
    float SectorCount() const { return static_cast<float>(SectorLineCount * SectorLineCount); }
    engine::Vec3 DynamicWorldCenter();
    float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2.f : SectorSize; }
    bool IsExtraSectors() const { return glm::length(viewerVelocity_) > ExtraSectorsAtVelocity; }

    void AddOnActivateListener(SectorStatusChange listener) { onActivate_.push_back(std::move(listener)); }
    void AddOnDeactivateListener(SectorStatusChange listener) { onDeactivate_.push_back(std::move(listener)); }

    // The viewer defaults to the main camera (the object tagged "MainCamera"); tests and
    // demonstrations can bind another.
    void SetViewer(engine::Transform* viewer);
    int ViewerSector() const { return viewerSector_; }
    const std::vector<int>& ActiveSectors() const { return activeSectors_; }
    const engine::Vec3& ViewerVelocity() const { return viewerVelocity_; }
    float UpdatePeriod() const { return timer_ ? timer_->UpdateTime() : 0.f; }
    bool Idle() const { return idle_; }
    const std::vector<int>& LastActivated() const { return lastActivated_; }
    const std::vector<int>& LastDeactivated() const { return lastDeactivated_; }

    // One sector update (normally run by the low-rate timer).
    void SectorUpdate(float deltaTime);

private:
    void BindViewer();
    // Column/row of a position, or false when the position is outside the grid or not finite.
    bool Coords(const engine::Vec3& position, int& column, int& row) const;
    // The viewer's sector: the nearest one while it is past the grid's edge.
    int ViewerSectorOf(const engine::Vec3& position);

    engine::Weak<engine::GameObject> viewerObject_;
    engine::Transform* viewer_ = nullptr;
    bool idle_ = false;
    std::unique_ptr<SlowUpdateProc> timer_;
    int viewerSector_ = -1;
    std::vector<int> activeSectors_;
    engine::Vec3 viewerVelocity_{0.f};
    engine::Vec3 viewerOldPosition_{0.f};
    std::vector<SectorStatusChange> onActivate_, onDeactivate_;
    std::vector<int> lastActivated_, lastDeactivated_;
    bool viewerOutside_ = false;         // warned once per time out
    mutable bool outsideWarned_ = false;  // an object asked about outside the grid
};
