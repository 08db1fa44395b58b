#pragma once
// The traffic service of a level: reads the road and sidewalk graphs when the level starts, files
// their points by sector, and answers the lane geometry and route questions of the drivers and
// walkers. Instance: found in the scene on first use and cached; fails with
// "TrafficManager is not initialized" when the scene has none.
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/PrefabDistribution.h"
#include "vehicles/RoadMap.h"
#include "vehicles/SpawnVehicleList.h"

#include <functional>
#include <memory>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Game::Vehicle {
class DrivableVehicle;
}
namespace Game::Enemy {
class BaseNPC;
}

namespace Game::Traffic {

class TrafficDriver;
class VehicleDriversWeight;

class TrafficManager : public engine::Behaviour {
public:
    static constexpr const char* kNotInitializedMessage = "TrafficManager is not initialized";
    static constexpr float LinePointUpShift = 0.5f;
    // Longest link the road tools leave unsplit.
    static constexpr float NodesMaxDistance = 50.f;

    // --- tuning ---
    // What a spawn place must be free of.
    uint32_t CollisionDetectionLayes = 0;
    float RoadLineSize = 3.f;
    float OffsetFromCrossRoadPoint = 0.f;
    float SideWalkLineSize = 0.3f;
    bool AllowTraffic = true;
    bool AllowCivilians = true;
    // The two road map texts; empty means missing.
    std::string SerializedMapForVehicle;
    std::string SerializedMapForPedestrian;
    SpawnVehicleList m_CitizenSpawnVehicles;
    CopsSpawnLists m_CopsSpawnList;
    std::vector<engine::Weak<engine::GameObject>> TransformerVehiclesPrefab;
    engine::Weak<engine::GameObject> TransformerAutopilotPrefab;
    engine::Weak<Game::Traffic::VehicleDriversWeight> m_VehicleDriversWeight;
    // Parent of the pedestrian weight markers.
    engine::Weak<engine::GameObject> CiviliansWeightPoints;
    int MaxCountVehicles = 5;
    int MaxCountPedestrians = 5;
    float CopsSpawnCooldown = 1.f;
    int CopsPerStar = 1;
    float TransformerSpawnCooldown = 0.f;
    bool DebugShowLines = false;
    // Spawns happen at graph points closer than this to the camera.
    float SpawnDistance = 45.f;

    static constexpr int TransformersMaxCount = 3;

    // Game time of the last transforming-robot spawn.
    double lastTransformerSpawnTime = 0;

    // Live units: vehicles count every car, police and transformer cars are counted besides.
    int currentVehicleCount = 0;
    int currentCopsVehicleCount = 0;
    int currentTransformersCount = 0;
    int currentPedestrianCount = 0;

    // What the bounded run reports.
    struct RunStats {
        int redLightStops = 0;
        int stuckOver30s = 0;
        // The police: the most wanted stars seen, police cars and tanks sent, tank gun shots.
        int peakStars = 0;
        int policeCars = 0;
        int policeTanks = 0;
        int tankShots = 0;
        int motorcycles = 0;
    };
    static RunStats& Stats();
    static std::string SummaryLine();
    // "police: peak <n> stars, <n> cars, <n> tanks, <n> tank shots, <n> cooled down"
    static std::string PoliceSummaryLine();
    // "drivers: <n> pulled out, <n> got out, <n> thrown off, <n> motorcycles ridden"
    static std::string DriversSummaryLine();

    static TrafficManager* Instance();
    // The scene's manager or none (no error).
    static TrafficManager* TryInstance();
    bool Awaked() const { return awaked_; }

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // --- spawning ---
    void SlowUpdate();
    using SpawnAtPoint = std::function<int(const RoadPoint*)>;
    int SpawnTraffic(int count, const std::unordered_map<int, std::vector<RoadPoint*>>& sectors,
                     const SpawnAtPoint& spawn);
    int SpawnVehicleAtPoint(const RoadPoint* point);
    int SpawnPedestrtianAtPoint(const RoadPoint* point);
    bool CheckCopsSpawn();
    void BuildPedestrianDistributions();
    const PrefabDistribution* PedestrianDistribution(int sector) const;

    // A one-shot callback just before `go` goes back to its pool; `receiver` and `operation`
    // name it, so the same pair registers once per object.
    static void BeforeReturn(engine::GameObject* go, const void* receiver, const char* operation,
                             std::function<void()> fn);

    void TakePedestrianSlot(Game::Enemy::BaseNPC* npc);
    void FreePedestrianSlot() { --currentPedestrianCount; }
    void TakeCopVehicleSlot() { ++currentCopsVehicleCount; }
    void FreeCopVehicleSlot() { --currentCopsVehicleCount; }
    void TakeTransformerVehicleSlot() { ++currentTransformersCount; }
    void FreeTransformerVehicleSlot() { --currentTransformersCount; }
    // Both caps become `value` cut to an integer.
    void ChangeTrafficDensity(float value);
    // Police characters calm down and police cars go back to the pool.
    void CalmDownCops();
    void UpdateTransformerSpawnRate();
    // The traffic driver's despawn: the car goes back to the pool.
    void TrafficVehicleOutOfRange(Game::Vehicle::DrivableVehicle* vehicle, TrafficDriver* trafficDriver);

    const std::vector<engine::Weak<Game::Vehicle::DrivableVehicle>>& SpawnedVehicles() const { return spawnedVehicle_; }
    const std::vector<engine::Weak<Game::Enemy::BaseNPC>>& SpawnedNpcs() const { return spawnedNpcs_; }
    // Totals since start-up, for checks that spawned = returned + alive.
    int SpawnedCarsTotal() const { return spawnedCarsTotal_; }
    int ReturnedCarsTotal() const { return returnedCarsTotal_; }
    int SpawnedPedestriansTotal() const { return spawnedPedestriansTotal_; }
    int ReturnedPedestriansTotal() const { return returnedPedestriansTotal_; }
    // People counted who were not spawned here (drivers out of their vehicles), and of them those
    // gone back to the pool.
    int TakenPedestrianSlotsTotal() const { return takenPedestrianSlotsTotal_; }
    int ReturnedTakenPedestriansTotal() const { return returnedTakenPedestriansTotal_; }
    int SpawnedTransformersTotal() const { return spawnedTransformersTotal_; }
    int currStarsCount() const { return currStarsCount_; }
    // Police and transformer cars alive (those driven by an autopilot).
    int PoliceCars() const;
    int maxCopsVehicle() const { return maxCopsVehicle_; }

    // The robot spawn timer restarts from now (the player's resurrection).
    void ResetTransformersSpawnTime();

    // --- lane geometry and route choice ---
    // Road lane `line` (1-based, 1 nearest the middle line) of the segment from -> to.
    void CalcTargetPoint(const RoadPoint* from, const RoadPoint* to, int line, engine::Vec3& startLine,
                         engine::Vec3& endLine) const;
    void CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line, engine::Vec3& startLine,
                                 engine::Vec3& endLine) const;
    // The lane of width w pulled back by v at crossings.
    static void CalcLine(const RoadPoint* from, const RoadPoint* to, int line, float w, float v,
                         engine::Vec3& startLine, engine::Vec3& endLine);
    static engine::Vec3 CrossRoadShift(const RoadPoint* atPoint, const engine::Vec3& lineDirection, float shiftValue);
    static engine::Vec3 LineNormal(const RoadPoint* normalPoint, const RoadPoint* oppositePoint, float& turnRadius);
    static float CalculateSpacerLineWidth(const RoadPoint* firstPoint, const RoadPoint* secondPoint);
    // Moves a mover that reached `to` onto its next segment and lane; false (nothing changed)
    // when `to` has no links.
    static bool GetNextRoute(const RoadPoint*& from, const RoadPoint*& to, int& line);
    static const RoadPoint* BestDestinationPoint(const RoadPoint* point);

    // --- graphs ---
    const RoadMap& RoadGraph() const { return roads_; }
    const RoadMap& SidewalkGraph() const { return sidewalks_; }
    const std::vector<RoadPoint*>& RoadPointsInSector(int sector) const;
    const std::vector<RoadPoint*>& SidewalkPointsInSector(int sector) const;
    // Nearest point of the whole graph (the first of equal distances), none for an empty graph.
    const RoadPoint* FindClosestRoadPointFullSearch(const engine::Vec3& pos) const;
    const RoadPoint* FindClosestPedestrianPointFullSearch(const engine::Vec3& pos) const;
    // Nearest sidewalk point filed under the sector of `pos`, none when it has none.
    const RoadPoint* FindClosestPedestrianPoint(const engine::Vec3& pos) const;

    // Reads a road map text into `into` and files its points; false (logged) when unreadable.
    bool LoadMap(const std::string& text, RoadMap& into,
                 std::unordered_map<int, std::vector<RoadPoint*>>& sectors, const char* what);

private:
    bool FreePlace(const engine::Vec3& p, float radius) const;
    // The first lane, from a random one on, whose start is free within `radius`; 0 for none.
    int FirstFreeLane(const RoadPoint* point, const RoadPoint* to, bool sidewalk, float radius, engine::Vec3& start,
                      engine::Vec3& end) const;
    void AddPoints(const std::vector<RoadPoint*>& points, std::unordered_map<int, std::vector<RoadPoint*>>& sectors);

    bool awaked_ = false;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc_;
    int maxCopsVehicle_ = 0, currStarsCount_ = 0;
    double lastCopsSpawnTime_ = -1e9;
    float deffTransformerSpawnTime_ = 0.f;
    uint64_t qualityHandle_ = 0;
    std::vector<int> currentActiveSectors_;
    std::vector<engine::Weak<Game::Vehicle::DrivableVehicle>> spawnedVehicle_;
    std::vector<engine::Weak<Game::Enemy::BaseNPC>> spawnedNpcs_;
    std::unordered_map<int, PrefabDistribution> sectorToPedestrianDestribution_;
    int spawnedCarsTotal_ = 0, returnedCarsTotal_ = 0, spawnedPedestriansTotal_ = 0, returnedPedestriansTotal_ = 0;
    int spawnedTransformersTotal_ = 0;
    int takenPedestrianSlotsTotal_ = 0, returnedTakenPedestriansTotal_ = 0;
    RoadMap roads_, sidewalks_;
    std::unordered_map<int, std::vector<RoadPoint*>> sectorToRoadPoints_, sectorToSidewalkPoints_;
};

}  // namespace Game::Traffic
