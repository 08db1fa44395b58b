#pragma once
// The city of the game scene as plain data: what the scene builder turns into geometry, and what
// the road-map tools, the sector streaming and the respawn logic read. Units are metres, y up;
// the street surface is at y = 0 and sidewalks stand a kerb higher.
#include "content/city/Footprint.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace content::city {

// The default sector grid: 10 by 10 sectors of 100 units centred on the origin.
inline constexpr int kSectorLines = 10;
inline constexpr float kSectorSize = 100.f;
inline constexpr float kCityHalfSize = kSectorLines * kSectorSize * 0.5f;

inline constexpr float kKerbHeight = 0.15f;
inline constexpr float kLaneWidth = 3.f;
// Gap between the middle line and the first lane of each direction.
inline constexpr float kSpacerLineWidth = 0.5f;
inline constexpr float kShoulder = 0.5f;
inline constexpr float kSidewalkWidth = 4.f;
// Sidewalk lanes the pedestrians walk on, per direction.
inline constexpr int kSidewalkLineCount = 2;

// Sector id of a ground position: column + row * lines, -1 outside the grid (the far edges too).
int SectorOf(engine::Vec2 p);
inline int SectorOf(const engine::Vec3& p) { return SectorOf(engine::Vec2{p.x, p.z}); }

// Half width of a carriageway with the given lanes per direction.
inline constexpr float RoadHalfWidth(int lineCount) {
    return kSpacerLineWidth + lineCount * kLaneWidth + kShoulder;
}

// --- road and sidewalk graphs, as the road-map texts hold them ---
struct RoadLink {
    int target = -1;  // index into the graph's points
    float spacerLineWidth = kSpacerLineWidth;
    bool operator==(const RoadLink&) const = default;
};

struct RoadPoint {
    engine::Vec3 point{0.f};
    std::vector<RoadLink> links;  // outgoing, directed
    int lineCount = 1;            // lanes per direction
    float speedLimit = 50.f;      // km/h
    bool operator==(const RoadPoint&) const = default;
};

struct RoadGraph {
    std::vector<RoadPoint> points;
    bool operator==(const RoadGraph&) const = default;
};

// --- streets ---
enum class RoadKind : uint8_t { Street, Avenue, Ring };

// One carriageway between two nodes of the street network.
struct RoadSegment {
    Strip strip;
    RoadKind kind = RoadKind::Street;
    int lineCount = 1;
    bool bridge = false;
    bool operator==(const RoadSegment&) const = default;
};

struct Junction {
    engine::Vec2 position{0.f};
    Rect area;  // the carriageway square shared by the crossing roads
    int armCount = 0;
    bool trafficLights = false;  // a place for traffic lights (crossings of four arms)
    bool operator==(const Junction&) const = default;
};

// A zebra crossing from one sidewalk corner to the next.
struct Crossing {
    Strip area;
    bool operator==(const Crossing&) const = default;
};

// --- ground ---
enum class Surface : uint8_t { Ground, Sidewalk, Lot, Grass, Parking, BridgeDeck };

// A solid slab of ground along a strip, from bottom to top.
struct Slab {
    Strip area;
    float bottom = 0.f;
    float top = 0.f;
    Surface surface = Surface::Ground;
    bool operator==(const Slab&) const = default;
};

enum class WallKind : uint8_t { Border, Railing, Pier };

struct Wall {
    Strip area;
    float bottom = 0.f;
    float top = 0.f;
    WallKind kind = WallKind::Border;
    bool operator==(const Wall&) const = default;
};

struct WaterBody {
    Rect area;
    float surface = 0.f;
    float bottom = 0.f;
    bool operator==(const WaterBody&) const = default;
};

// A trigger volume of the water; its object sits at the surface, which is how swimmers read the
// water height.
struct WaterTrigger {
    Rect area;
    float surface = 0.f;
    float bottom = 0.f;
    bool operator==(const WaterTrigger&) const = default;
};

// A slipway down a river bank: a slope from the bank's edge into the water, so a swimmer can
// walk out. The strip runs from its low end `a` (under water) to its high end `b` (the edge).
struct Ramp {
    Strip area;
    float low = 0.f;
    float high = 0.f;
    bool operator==(const Ramp&) const = default;
};

struct Bridge {
    Strip deck;  // carriageway, sidewalks and railings
    float roadHalfWidth = 0.f;
    bool operator==(const Bridge&) const = default;
};

// --- blocks ---
enum class BuildingUse : uint8_t { Plain, Hospital, PoliceStation, Warehouse };

struct Building {
    Rect footprint;
    float height = 0.f;
    BuildingUse use = BuildingUse::Plain;
    int style = 0;  // facade colour and window pattern
    bool operator==(const Building&) const = default;
};

struct Park {
    Rect area;
    bool operator==(const Park&) const = default;
};

struct Tree {
    engine::Vec3 position{0.f};
    float height = 0.f;
    float crownRadius = 0.f;
    int sector = -1;
    bool operator==(const Tree&) const = default;
};

enum class PropKind : uint8_t { Lamp, Bench, Hydrant, Bin };

struct Prop {
    PropKind kind = PropKind::Lamp;
    engine::Vec3 position{0.f};
    float yaw = 0.f;  // degrees
    int sector = -1;
    bool operator==(const Prop&) const = default;
};

struct ParkingPlace {
    engine::Vec3 position{0.f};
    float yaw = 0.f;
    int sector = -1;
    bool operator==(const ParkingPlace&) const = default;
};

struct MetroEntrance {
    Rect footprint;
    engine::Vec3 position{0.f};  // where a walker stands to enter
    float yaw = 0.f;
    int sector = -1;
    bool operator==(const MetroEntrance&) const = default;
};

enum class RespawnKind : uint8_t { Hospital, PoliceStation, Port };

struct RespawnPlace {
    RespawnKind kind = RespawnKind::Hospital;
    engine::Vec3 position{0.f};
    float yaw = 0.f;
    bool operator==(const RespawnPlace&) const = default;
};

struct CityLayout {
    uint64_t seed = 0;
    Rect bounds;

    std::vector<RoadSegment> roads;
    std::vector<Junction> junctions;
    std::vector<Crossing> crossings;
    RoadGraph roadGraph;
    RoadGraph sidewalkGraph;

    std::vector<Slab> slabs;
    std::vector<Wall> walls;
    std::vector<WaterBody> water;
    std::vector<WaterTrigger> waterTriggers;
    std::vector<Bridge> bridges;
    std::vector<Ramp> ramps;

    std::vector<Building> buildings;
    std::vector<Park> parks;
    std::vector<Tree> trees;
    std::vector<Prop> props;
    std::vector<ParkingPlace> parking;
    std::vector<MetroEntrance> metroEntrances;
    std::vector<RespawnPlace> respawns;

    bool operator==(const CityLayout&) const = default;
};

}  // namespace content::city
