#pragma once
// The traffic service of a level: reads the road and sidewalk graphs when the level starts, files
// their points by sector, and answers the lane geometry and route questions of the drivers and
// walkers. Instance: found in the scene on first use and cached; fails with
// "TrafficManager is not initialized" when the scene has none.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "vehicles/RoadMap.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Game::Traffic {

class TrafficManager : public engine::Behaviour {
public:
    static constexpr const char* kNotInitializedMessage = "TrafficManager is not initialized";
    static constexpr float LinePointUpShift = 0.5f;
    // Longest link the road tools leave unsplit.
    static constexpr float NodesMaxDistance = 50.f;

    // --- tuning ---
    float RoadLineSize = 3.f;
    float OffsetFromCrossRoadPoint = 0.f;
    float SideWalkLineSize = 0.3f;
    bool AllowTraffic = true;
    bool AllowCivilians = true;
    // The two road map texts; empty means missing.
    std::string SerializedMapForVehicle;
    std::string SerializedMapForPedestrian;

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
    };
    static RunStats& Stats();
    static std::string SummaryLine();

    static TrafficManager* Instance();
    // The scene's manager or none (no error).
    static TrafficManager* TryInstance();
    bool Awaked() const { return awaked_; }

    void Start() override;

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
    void AddPoints(const std::vector<RoadPoint*>& points, std::unordered_map<int, std::vector<RoadPoint*>>& sectors);

    bool awaked_ = false;
    RoadMap roads_, sidewalks_;
    std::unordered_map<int, std::vector<RoadPoint*>> sectorToRoadPoints_, sectorToSidewalkPoints_;
};

}  // namespace Game::Traffic
