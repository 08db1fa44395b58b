#include "vehicles/TrafficManager.h"

#include "core/SectorManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "vehicles/RoadMapText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game::Traffic {

using engine::Vec3;

namespace {

// Horizontal, perpendicular to d and as long as d's horizontal part: the left of d.
Vec3 Side(const Vec3& d) { return {-d.z, 0.f, d.x}; }

Vec3 SafeNormalize(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : Vec3(0.f);
}

const std::vector<RoadPoint*> kNoPoints;

const RoadPoint* Closest(const std::vector<RoadPoint*>& points, const Vec3& pos) {
    const RoadPoint* best = nullptr;
    float bestD = 0.f;
    for (const RoadPoint* p : points) {
        const Vec3 d = p->Point - pos;
        const float sq = glm::dot(d, d);
        if (!best || sq < bestD) {
            best = p;
            bestD = sq;
        }
    }
    return best;
}

}  // namespace

TrafficManager* TrafficManager::TryInstance() {
    static engine::Weak<TrafficManager> cached;
    if (!cached) cached = engine::World::Get().FindObjectOfType<TrafficManager>(true);
    return cached.Get();
}

TrafficManager* TrafficManager::Instance() {
    if (TrafficManager* m = TryInstance()) return m;
    throw std::runtime_error(kNotInitializedMessage);
}

TrafficManager::RunStats& TrafficManager::Stats() {
    static RunStats stats;
    return stats;
}

std::string TrafficManager::SummaryLine() {
    const TrafficManager* m = TryInstance();
    const RunStats& s = Stats();
    return "traffic: " + std::to_string(m ? m->currentVehicleCount : 0) + " cars, " +
           std::to_string(m ? m->currentPedestrianCount : 0) + " pedestrians, " +
           std::to_string(m ? m->currentCopsVehicleCount : 0) + " police, " + std::to_string(s.redLightStops) +
           " red-light stops, " + std::to_string(s.stuckOver30s) + " stuck over 30 s";
}

void TrafficManager::ResetTransformersSpawnTime() {
    lastTransformerSpawnTime = engine::Time::Now();
}

// --- lane geometry ---

Vec3 TrafficManager::CrossRoadShift(const RoadPoint* atPoint, const Vec3& lineDirection, float shiftValue) {
    if (atPoint->RoadLinks.size() >= 3) return lineDirection * shiftValue * static_cast<float>(atPoint->LineCount);
    return Vec3(0.f);
}

Vec3 TrafficManager::LineNormal(const RoadPoint* P, const RoadPoint* O, float& turnRadius) {
    const Vec3 a = SafeNormalize(P->Point - O->Point);
    if (P->RoadLinks.size() == 2) {
        const RoadPoint* L = P->RoadLinks[0].Link;
        if (L == O) L = P->RoadLinks[1].Link;
        const Vec3 b = SafeNormalize(L->Point - P->Point);
        turnRadius = std::max(1.f, glm::length(a - b));
        return Side(SafeNormalize(a + b));
    }
    turnRadius = 1.f;
    return Side(a);
}

float TrafficManager::CalculateSpacerLineWidth(const RoadPoint* A, const RoadPoint* B) {
    const RoadLink* la = nullptr;
    const RoadLink* lb = nullptr;
    for (const RoadLink& l : A->RoadLinks)
        if (l.Link == B) {
            la = &l;
            break;
        }
    for (const RoadLink& l : B->RoadLinks)
        if (l.Link == A) {
            lb = &l;
            break;
        }
    if (la && lb) return (la->SpacerLineWidth + lb->SpacerLineWidth) * 0.5f;
    if (la) return la->SpacerLineWidth;
    if (lb) return lb->SpacerLineWidth;
    return 0.f;
}

void TrafficManager::CalcLine(const RoadPoint* A, const RoadPoint* B, int line, float w, float v, Vec3& start,
                              Vec3& end) {
    const Vec3 d = SafeNormalize(B->Point - A->Point);
    const Vec3 shiftB = CrossRoadShift(B, d, v);
    const Vec3 shiftA = CrossRoadShift(A, d, v);
    float tB = 1.f, tA = 1.f;
    const Vec3 nB = LineNormal(B, A, tB);
    const Vec3 nA = LineNormal(A, B, tA);
    const float s = CalculateSpacerLineWidth(A, B);
    const float k = static_cast<float>(line) - 0.5f;
    end = B->Point - shiftB - nB * (s + w * k * tB);
    start = A->Point + shiftA + nA * (s + w * k * tA);
}

void TrafficManager::CalcTargetPoint(const RoadPoint* from, const RoadPoint* to, int line, Vec3& startLine,
                                     Vec3& endLine) const {
    CalcLine(from, to, line, RoadLineSize, RoadLineSize + OffsetFromCrossRoadPoint, startLine, endLine);
    startLine.y += LinePointUpShift;
    endLine.y += LinePointUpShift;
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line, Vec3& startLine,
                                             Vec3& endLine) const {
    CalcLine(from, to, line, SideWalkLineSize, SideWalkLineSize, startLine, endLine);
}

bool TrafficManager::GetNextRoute(const RoadPoint*& from, const RoadPoint*& to, int& line) {
    const int n = static_cast<int>(to->RoadLinks.size());
    if (n == 0) return false;
    const int r = engine::Random::Range(0, n);
    const RoadPoint* next = to->RoadLinks[r].Link;
    if (next == from) next = to->RoadLinks[(r + 1) % n].Link;
    from = to;
    to = next;
    if (from->LineCount < to->LineCount || from->RoadLinks.size() != 2) {
        line = to->LineCount >= 1 ? engine::Random::RangeInclusive(1, to->LineCount) : 1;
    } else {
        line = std::min(line, to->LineCount);
    }
    return true;
}

const RoadPoint* TrafficManager::BestDestinationPoint(const RoadPoint* point) {
    if (point->RoadLinks.empty()) return nullptr;
    if (point->RoadLinks.size() < 2) return point->RoadLinks[0].Link;
    return point->RoadLinks[engine::Random::Range(0, static_cast<int>(point->RoadLinks.size()))].Link;
}

// --- graphs ---

void TrafficManager::Start() {
    if (AllowTraffic && !SerializedMapForVehicle.empty()) {
        LoadMap(SerializedMapForVehicle, roads_, sectorToRoadPoints_, "SerializedMapForVehicle");
    } else {
        engine::Log::Error("Missing SerializedMapForVehicle");
    }
    if (AllowCivilians && !SerializedMapForPedestrian.empty()) {
        LoadMap(SerializedMapForPedestrian, sidewalks_, sectorToSidewalkPoints_, "SerializedMapForPedestrian");
    } else {
        engine::Log::Error("Missing SerializedMapForPedestrian");
    }
    awaked_ = true;
}

bool TrafficManager::LoadMap(const std::string& text, RoadMap& into,
                             std::unordered_map<int, std::vector<RoadPoint*>>& sectors, const char* what) {
    auto map = RoadMapText::Read(text, nullptr, what);
    if (!map) return false;
    into = std::move(*map);
    sectors.clear();
    AddPoints(into.points, sectors);
    return true;
}

void TrafficManager::AddPoints(const std::vector<RoadPoint*>& points,
                               std::unordered_map<int, std::vector<RoadPoint*>>& sectors) {
    SectorManager* sm = SectorManager::TryInstance();
    for (RoadPoint* p : points) sectors[sm ? sm->GetSector(p->Point) : -1].push_back(p);
}

const std::vector<RoadPoint*>& TrafficManager::RoadPointsInSector(int sector) const {
    auto it = sectorToRoadPoints_.find(sector);
    return it == sectorToRoadPoints_.end() ? kNoPoints : it->second;
}

const std::vector<RoadPoint*>& TrafficManager::SidewalkPointsInSector(int sector) const {
    auto it = sectorToSidewalkPoints_.find(sector);
    return it == sectorToSidewalkPoints_.end() ? kNoPoints : it->second;
}

const RoadPoint* TrafficManager::FindClosestRoadPointFullSearch(const Vec3& pos) const {
    return Closest(roads_.points, pos);
}

const RoadPoint* TrafficManager::FindClosestPedestrianPointFullSearch(const Vec3& pos) const {
    return Closest(sidewalks_.points, pos);
}

const RoadPoint* TrafficManager::FindClosestPedestrianPoint(const Vec3& pos) const {
    SectorManager* sm = SectorManager::TryInstance();
    return Closest(SidewalkPointsInSector(sm ? sm->GetSector(pos) : -1), pos);
}

}  // namespace Game::Traffic
