/*
 * Keeps a level populated with cars and walkers near the moving world centre, and answers lane and
 * route questions on two point graphs. Start loads both graphs, files their points by sector and
 * works out which walkers suit each sector. From then on FixedUpdate drives SlowUpdate, which adds
 * at most one car and one walker per pass while the caps leave room. Units come from the pool, and
 * the one-shot callbacks registered at spawn undo the counts and lists when a unit goes back. Any
 * new counter raised at spawn therefore needs its own matching step in a return callback.
 */
#include "vehicles/TrafficManager.h"

#include "app/QualityManager.h"
#include "combat/BaseControllerNPC.h"
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "combat/SmartHumanoidController.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/Autopilot.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/TransformerAutopilot.h"
#include "vehicles/CivilianWeightObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/FastSpawnArea.h"
#include "vehicles/ITrafficPedestrian.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/VehicleDriversWeight.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"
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


// Stands in for a sector with no points, so the two lookups can return a reference without adding
// an entry to their maps.
const std::vector<RoadPoint*> kNoPoints;

// Takes one item off a list of weak references and sweeps out the expired entries in the same
// pass. With a null item it does just the sweep.
template <typename T>
void Forget(std::vector<engine::Weak<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& w) { return !w || w.Get() == item; }),
               list.end());
}

// A unit hung under the car goes back with it; one that has left the car stays out.
template <typename T>
std::function<void()> ReturnWithCar(engine::Weak<Game::Vehicle::DrivableVehicle> car, engine::Weak<T> unit) {
    // Both references are weak, so the stored callback neither keeps the units alive nor touches
    // one already destroyed.
    return [car, unit] {
        T* u = unit.Get();
        Game::Vehicle::DrivableVehicle* c = car.Get();
        // The parent check tells a unit still riding from one that got out: the latter hangs
        // elsewhere in the scene and has to outlive the car's return. An empty unit reference
        // makes the callback do nothing.
        if (u && c && u->transform().Parent() == &c->transform()) PoolManager::Instance()->ReturnToPool(u);
    };
}

const RoadPoint* Closest(const std::vector<RoadPoint*>& points, const Vec3& pos) {
    const RoadPoint* best = nullptr;
    float bestD = 0.f;
    // A linear scan on squared distances, which order the points the same way without a square
    // root. The strict comparison keeps the earlier of two equally near points.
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
    // The weak cache empties when its manager is destroyed, so the next call searches the scene
    // again and can pick up a new level's manager. While the scene has none, each call repeats the
    // search.
    if (!cached) cached = engine::World::Get().FindObjectOfType<TrafficManager>(true);
    return cached.Get();
}

TrafficManager* TrafficManager::Instance() {
    if (TrafficManager* m = TryInstance()) return m;
    throw std::runtime_error(kNotInitializedMessage);
}

TrafficManager::RunStats& TrafficManager::Stats() {
    // Held outside any manager, so the totals carry on when one manager is destroyed and another
    // takes over.
    static RunStats stats;
    return stats;
}

std::string TrafficManager::PoliceSummaryLine() {
    const RunStats& s = Stats();
    return "police: peak " + std::to_string(s.peakStars) + " stars, " + std::to_string(s.policeCars) + " cars, " +
           std::to_string(s.policeTanks) + " tanks, " + std::to_string(s.tankShots) + " tank shots, " +
           std::to_string(Game::Factions::FactionsManager::CooledDowns()) + " cooled down";
}

std::string TrafficManager::DriversSummaryLine() {
    const auto& d = Game::Vehicle::DummyDriver::Stats();
    return "drivers: " + std::to_string(d.pulledOut) + " pulled out, " + std::to_string(d.gotOut) + " got out, " +
           std::to_string(d.thrown) + " thrown off, " + std::to_string(Stats().motorcycles) + " motorcycles ridden";
}

std::string TrafficManager::SummaryLine() {
    // The live counts print as 0 without a manager, while the run totals are still reported.
    const TrafficManager* m = TryInstance();
    const RunStats& s = Stats();
    return "traffic: " + std::to_string(m ? m->currentVehicleCount : 0) + " cars, " +
           std::to_string(m ? m->currentPedestrianCount : 0) + " pedestrians, " +
           std::to_string(m ? m->PoliceCars() : 0) + " police, " + std::to_string(s.redLightStops) +
           " red-light stops, " + std::to_string(s.stuckOver30s) + " stuck over 30 s";
}

void TrafficManager::ResetTransformersSpawnTime() {
    // Outside a fast spawn area, SpawnVehicleAtPoint opens its robot window only when more than
    // TransformerSpawnCooldown has passed since this time.
    lastTransformerSpawnTime = engine::Time::Now();
}

// --- lane geometry ---

Vec3 TrafficManager::CrossRoadShift(const RoadPoint* atPoint, const Vec3& lineDirection, float shiftValue) {
    // Three or more links make a crossing, and the pull-back grows with the lanes of that point:
    // shiftValue 3 with LineCount 2 gives 6 units along the direction. Bends and dead ends get no
    // shift.
    if (atPoint->RoadLinks.size() >= 3) return lineDirection * shiftValue * static_cast<float>(atPoint->LineCount);
    return Vec3(0.f);
}

// Gives the sideways direction at P for the segment O to P, and in turnRadius the factor by which
// lane offsets stretch there. Seen from the other neighbour of a two-link point, the normal comes
// out exactly opposite with the same factor. CalcLine subtracts it at a segment's end and adds it
// at a start, so equal lanes of two joined segments meet at one spot when their spacers match.
Vec3 TrafficManager::LineNormal(const RoadPoint* P, const RoadPoint* O, float& turnRadius) {
    const Vec3 a = engine::math::Normalized(P->Point - O->Point);
    if (P->RoadLinks.size() == 2) {
        const RoadPoint* L = P->RoadLinks[0].Link;
        if (L == O) L = P->RoadLinks[1].Link;
        const Vec3 b = engine::math::Normalized(L->Point - P->Point);
        // On a straight road a equals b, the length is 0 and the floor of 1 applies. At a right
        // angle it is about 1.41, which is how far a lane's corner moves out along the bisector.
        turnRadius = std::max(1.f, glm::length(a - b));
        // The sum of the two unit directions bisects the bend, so the normal is shared by the
        // segments on both sides of it.
        return Side(engine::math::Normalized(a + b));
    }
    turnRadius = 1.f;
    return Side(a);
}

// The spacer is stored on the link of each direction. When both exist they are averaged, so widths
// 2 and 4 give 3 whichever way the road is asked about. With one link its value is used alone, and
// with none the result is 0.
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
    // Both ends are shifted along the same travel direction, the end backwards and the start
    // forwards, so the lane is shortened from each side where it meets a crossing.
    const Vec3 d = engine::math::Normalized(B->Point - A->Point);
    const Vec3 shiftB = CrossRoadShift(B, d, v);
    const Vec3 shiftA = CrossRoadShift(A, d, v);
    float tB = 1.f, tA = 1.f;
    const Vec3 nB = LineNormal(B, A, tB);
    const Vec3 nA = LineNormal(A, B, tA);
    const float s = CalculateSpacerLineWidth(A, B);
    // Puts the lane in the middle of its strip: with w = 3, lane 1 runs 1.5 and lane 2 runs 4.5
    // beyond the spacer. The turn factor stretches this part but not the spacer.
    const float k = static_cast<float>(line) - 0.5f;
    // nB is the left of the travel direction, while nA is taken looking back from B to A and
    // points to the right of it. Subtracting one and adding the other puts both ends on the right,
    // so lanes of B to A fall on the opposite side of the road.
    end = B->Point - shiftB - nB * (s + w * k * tB);
    start = A->Point + shiftA + nA * (s + w * k * tA);
}

void TrafficManager::CalcTargetPoint(const RoadPoint* from, const RoadPoint* to, int line, Vec3& startLine,
                                     Vec3& endLine) const {
    // At a crossing the road lane is cut by one lane width plus the offset for each lane of that
    // point. The lift applied afterwards raises both ends alike, so the slope of the lane stays
    // the same.
    CalcLine(from, to, line, RoadLineSize, RoadLineSize + OffsetFromCrossRoadPoint, startLine, endLine);
    startLine.y += LinePointUpShift;
    endLine.y += LinePointUpShift;
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line, Vec3& startLine,
                                             Vec3& endLine) const {
    // The lane width serves as the pull-back too, and the ends stay at the height of the graph
    // points.
    CalcLine(from, to, line, SideWalkLineSize, SideWalkLineSize, startLine, endLine);
}

// All three arguments are updated in place: they go in as the segment just finished and come out
// as the one to follow, ready for CalcTargetPoint or CalcTargetSidewalkPoint.
bool TrafficManager::GetNextRoute(const RoadPoint*& from, const RoadPoint*& to, int& line) {
    const int n = static_cast<int>(to->RoadLinks.size());
    if (n == 0) return false;
    const int r = engine::Random::Range(0, n);
    const RoadPoint* next = to->RoadLinks[r].Link;
    // Turning back is avoided by stepping to the following link. With one link the step wraps to
    // the same index, so a dead end sends the mover back the way it came. With three links and the
    // old point at index 1, rolls 1 and 2 both lead to index 2.
    if (next == from) next = to->RoadLinks[(r + 1) % n].Link;
    from = to;
    to = next;
    // By now from is the point just reached. A fresh lane is drawn when the road widens or the
    // point is not a plain two-link one. Otherwise the mover keeps its lane, cut to what the next
    // point has: lane 3 becomes 2 where LineCount is 2.
    if (from->LineCount < to->LineCount || from->RoadLinks.size() != 2) {
        line = to->LineCount >= 1 ? engine::Random::RangeInclusive(1, to->LineCount) : 1;
    } else {
        line = std::min(line, to->LineCount);
    }
    return true;
}

// A random neighbour, with no ranking by distance or direction. A point without links gives null,
// which both spawners treat as no spawn.
const RoadPoint* TrafficManager::BestDestinationPoint(const RoadPoint* point) {
    if (point->RoadLinks.empty()) return nullptr;
    if (point->RoadLinks.size() < 2) return point->RoadLinks[0].Link;
    return point->RoadLinks[engine::Random::Range(0, static_cast<int>(point->RoadLinks.size()))].Link;
}

// --- graphs ---

void TrafficManager::Start() {
    // When the switch is off or the text is empty, the graph and its sector index stay empty, and
    // SpawnTraffic finds no point to offer.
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
    slowUpdateProc_ = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 0.5f);
    // Has to follow the sidewalk load, because a distribution is built just for sectors that
    // already have sidewalk points filed.
    BuildPedestrianDistributions();
    // Saves the configured cooldown before the first slow pass, since UpdateTransformerSpawnRate
    // overwrites TransformerSpawnCooldown on each pass.
    deffTransformerSpawnTime_ = TransformerSpawnCooldown;
    using Game::GlobalComponent::Quality::QualityManager;
    // The quality settings replace the caps set in the tuning fields, here and again at each
    // quality change.
    MaxCountVehicles = QualityManager::CountVehicles();
    MaxCountPedestrians = QualityManager::CountPedestrians();
    // The subscription lives in a static event, so it holds the manager weakly and does nothing if
    // it is called after the manager is gone.
    engine::Weak<TrafficManager> self(this);
    qualityHandle_ = QualityManager::updateQuality.Add([self] {
        if (TrafficManager* m = self.Get()) {
            m->MaxCountVehicles = QualityManager::CountVehicles();
            m->MaxCountPedestrians = QualityManager::CountPedestrians();
        }
    });
}

void TrafficManager::OnDestroy() {
    // A handle of 0 means not subscribed, which covers a manager destroyed before its Start ran.
    // Clearing it afterwards makes a second call harmless.
    if (qualityHandle_) Game::GlobalComponent::Quality::QualityManager::updateQuality.Remove(qualityHandle_);
    qualityHandle_ = 0;
}

void TrafficManager::FixedUpdate() {
    // Nothing is spawned until Start has loaded the graphs and created the timer.
    if (awaked_ && slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

// --- spawning ---

void TrafficManager::SlowUpdate() {
    // FreePedestrianSlot has no floor of its own, and a count below zero would let more walkers in
    // than the cap allows.
    if (currentPedestrianCount < 0) currentPedestrianCount = 0;
    // Records the highest wanted level seen, using the same halving as CheckCopsSpawn: a relation
    // of -5 counts as 2 stars.
    if (auto* factions = Game::Factions::FactionsManager::TryInstance())
        Stats().peakStars = std::max(Stats().peakStars, static_cast<int>(std::abs(factions->GetPlayerRelationsValue(
                                                                              Game::Factions::Faction::Police)) * 0.5f));
    // The count rises by what the spawner reports, so a failed attempt costs nothing and is tried
    // again on the next pass. Lowering the cap sends no car back; it stops new ones until enough
    // have left.
    if (MaxCountVehicles - currentVehicleCount >= 1)
        currentVehicleCount +=
            SpawnTraffic(1, sectorToRoadPoints_, [this](const RoadPoint* p) { return SpawnVehicleAtPoint(p); });
    if (MaxCountPedestrians - currentPedestrianCount >= 1)
        currentPedestrianCount += SpawnTraffic(1, sectorToSidewalkPoints_,
                                               [this](const RoadPoint* p) { return SpawnPedestrtianAtPoint(p); });
    UpdateTransformerSpawnRate();
}

void TrafficManager::UpdateTransformerSpawnRate() {
    // Runs after the spawns of a pass, so entering or leaving a fast spawn area changes the
    // cooldown from the next pass on.
    TransformerSpawnCooldown = FastSpawnArea::PlayerInArea() ? 1.f : deffTransformerSpawnTime_;
}

// Offers points in the active sectors to the spawn function until it has produced count units, and
// returns how many it made. The function must return 0 for a place it could not use, which moves
// the search on to the next point.
int TrafficManager::SpawnTraffic(int count, const std::unordered_map<int, std::vector<RoadPoint*>>& sectors,
                                 const SpawnAtPoint& spawn) {
    if (count <= 0) return 0;
    SectorManager* sm = SectorManager::TryInstance();
    if (!sm) return 0;
    // The list is a member so that its storage is reused from pass to pass; it has to be emptied
    // before it is filled again.
    currentActiveSectors_.clear();
    sm->GetAllActiveSectorsNonAlloc(currentActiveSectors_);
    if (currentActiveSectors_.empty()) return 0;
    const Vec3 c = sm->DynamicWorldCenter();
    const float maxSq = SpawnDistance * SpawnDistance;
    int sum = 0;
    const int n = static_cast<int>(currentActiveSectors_.size());
    // A random start with wrap-around visits each sector once without shuffling: with n = 4 and
    // start 2 the order is 2, 3, 0, 1. The points within a sector are walked the same way.
    const int start = engine::Random::Range(0, n);
    for (int i = 0; i < n; ++i) {
        auto it = sectors.find(currentActiveSectors_[(start + i) % n]);
        if (it == sectors.end() || it->second.empty()) continue;
        const auto& points = it->second;
        const int m = static_cast<int>(points.size());
        const int first = engine::Random::Range(0, m);
        for (int k = 0; k < m; ++k) {
            const RoadPoint* p = points[(first + k) % m];
            const Vec3 d = p->Point - c;
            // Compared as squares: with SpawnDistance 45 a point is skipped once its squared
            // distance reaches 2025. A sector can be active and still hold points too far away.
            if (glm::dot(d, d) >= maxSq) continue;
            sum += spawn(p);
            if (sum >= count) return sum;
        }
    }
    return sum;
}

// Besides the answer it refreshes currStarsCount_ and maxCopsVehicle_, even when the answer is no.
// SpawnVehicleAtPoint reads both afterwards, so it must call this first.
bool TrafficManager::CheckCopsSpawn() {
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    const float v = factions ? factions->GetPlayerRelationsValue(Game::Factions::Faction::Police) : 0.f;
    // Two points of relation make a star and the fraction is dropped: -5 gives 2 stars, and with
    // CopsPerStar 1 up to 2 police cars.
    currStarsCount_ = static_cast<int>(std::abs(v) * 0.5f);
    maxCopsVehicle_ = CopsPerStar * currStarsCount_;
    // The relation must be -2 or lower, which is the first full star on the hostile side. Police
    // also wait while the transformer slots are full.
    return v <= -2.f && engine::Time::Now() - lastCopsSpawnTime_ >= CopsSpawnCooldown &&
           currentCopsVehicleCount < maxCopsVehicle_ && currentTransformersCount < TransformersMaxCount;
}

bool TrafficManager::FreePlace(const Vec3& p, float radius) const {
    return !engine::Physics::CheckSphere(p, radius, CollisionDetectionLayes, engine::QueryTriggerInteraction::Ignore);
}

// On success start and end hold the ends of the returned lane, so the caller can place the unit
// without computing them again. With 0 they must not be used, as they may hold a lane that was
// blocked.
int TrafficManager::FirstFreeLane(const RoadPoint* point, const RoadPoint* to, bool sidewalk, float radius,
                                  Vec3& start, Vec3& end) const {
    const int lines = point->LineCount;
    if (lines <= 0) return 0;
    const int first = engine::Random::RangeInclusive(1, lines);
    for (int k = 0; k < lines; ++k) {
        // Lanes count from 1, so the index is shifted to 0 for the wrap and back. With 3 lanes and
        // first = 3 the order is 3, 1, 2.
        const int l = (first - 1 + k) % lines + 1;
        if (sidewalk) {
            CalcTargetSidewalkPoint(point, to, l, start, end);
        } else {
            CalcTargetPoint(point, to, l, start, end);
        }
        if (FreePlace(start, radius)) return l;
    }
    return 0;
}

// Chooses a car and driver template, finds a free lane, takes both units from the pool and wires
// their return. It then sets up one of three drivers: robot pilot, police autopilot or ordinary
// traffic driver. The result is 1 or 0, and currentVehicleCount is left to the caller. A direct
// caller has to add the result itself, because the return callback lowers the count in any case.
int TrafficManager::SpawnVehicleAtPoint(const RoadPoint* point) {
    if (point->RoadLinks.empty()) return 0;
    const RoadPoint* to = BestDestinationPoint(point);
    if (!to) return 0;
    // The transformer window: always inside a fast spawn area, else once the cooldown has run
    // (a cooldown under 1 s keeps transformer cars to the fast spawn areas).
    const double now = engine::Time::Now();
    const bool window = FastSpawnArea::PlayerInArea() ||
                        (deffTransformerSpawnTime_ >= 1.f && now - lastTransformerSpawnTime > TransformerSpawnCooldown);
    const bool cop = CheckCopsSpawn();
    engine::GameObject* carTemplate = nullptr;
    engine::GameObject* driverTemplate = nullptr;
    bool transformerSpawn = false;
    if (window && currentTransformersCount <= TransformersMaxCount - 1 && !TransformerVehiclesPrefab.empty() &&
        TransformerAutopilotPrefab) {
        carTemplate =
            TransformerVehiclesPrefab[engine::Random::Range(0, static_cast<int>(TransformerVehiclesPrefab.size()))].Get();
        driverTemplate = TransformerAutopilotPrefab.Get();
        // An expired template in the list leaves this false, and the choice falls through to the
        // police or citizen list.
        transformerSpawn = carTemplate != nullptr;
    }
    if (!transformerSpawn) {
        const SpawnVehicleList* list = &m_CitizenSpawnVehicles;
        // A star level with no list, no vehicles or no autopilot keeps the citizen list, so the
        // attempt can still produce a car.
        if (cop) {
            if (const SpawnVehicleList* cops = m_CopsSpawnList.GetListByStar(currStarsCount_);
                cops && cops->m_VehicleList.Count() > 0 && cops->m_AutoPilotPrefab)
                list = cops;
        }
        carTemplate = list->m_VehicleList.GetRandomVehicle();
        driverTemplate = list->m_AutoPilotPrefab.Get();
    }
    if (!carTemplate || !driverTemplate) return 0;
    // Clear of other cars by the car's length.
    const auto* carProto = carTemplate->GetComponent<Game::Vehicle::DrivableVehicle>();
    // Read from the template, so the place can be tested before anything is taken from the pool.
    // MaxLength is used as the radius of the free sphere, and 4.5 stands in when the template has
    // no such data.
    const Game::Vehicle::VehicleSpecific* interior = carProto ? carProto->VehicleSpecificPrefab.Get() : nullptr;
    const float r = interior ? interior->MaxLength : 4.5f;
    Vec3 start(0.f), end(0.f);
    const int lane = FirstFreeLane(point, to, false, r, start, end);
    if (!lane) return 0;
    PoolManager* pool = PoolManager::Instance();
    auto* car = pool->GetFromPool<Game::Vehicle::DrivableVehicle>(carTemplate, start);
    if (!car) return 0;
    engine::GameObject* driverGo = pool->GetFromPool(driverTemplate, start);
    auto* driver = driverGo ? driverGo->GetComponent<TrafficDriver>() : nullptr;
    auto* autopilot = driverGo ? driverGo->GetComponent<Game::Vehicle::Autopilot>() : nullptr;
    // A driver object must carry one of the two components. This check comes before any callback
    // or counter, so both units can go back without anything to undo.
    if (!driverGo || (!driver && !autopilot)) {
        if (driverGo) pool->ReturnToPool(driverGo);
        pool->ReturnToPool(car);
        return 0;
    }
    car->transform().SetParent(&transform());
    // Faces the car down its lane, from the lane's start towards its end.
    car->transform().SetPositionAndRotation(start, engine::math::LookRotation(end - start));
    // A car back from the pool would otherwise keep the motion it went back with.
    if (engine::Rigidbody* body = car->MainRigidbody()) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
    }
    spawnedVehicle_.emplace_back(car);
    // A total that only grows, in step with the list entry; the return callback raises the
    // matching returned total.
    ++spawnedCarsTotal_;
    engine::Weak<TrafficManager> self(this);
    engine::Weak<Game::Vehicle::DrivableVehicle> carRef(car);
    // Before-return callbacks run last registered first: the count goes last.
    BeforeReturn(&car->gameObject(), this, "car count", [self, carRef] {
        TrafficManager* m = self.Get();
        if (!m) return;
        --m->currentVehicleCount;
        ++m->returnedCarsTotal_;
        Forget(m->spawnedVehicle_, carRef.Get());
    });
    engine::Weak<Game::Vehicle::DummyDriver> dummyRef;
    // Robot pilots drive without a visible person in the seat, so the dummy is skipped for them.
    const bool seatsDummy = !dynamic_cast<Game::Vehicle::TransformerAutopilot*>(autopilot);
    if (auto* weights = seatsDummy ? m_VehicleDriversWeight.Get() : nullptr) {
        if (engine::GameObject* dummyTemplate = weights->GetVehicleDriver(carTemplate)) {
            if (auto* dummy = pool->GetFromPool<Game::Vehicle::DummyDriver>(dummyTemplate, car->transform().Position(),
                                                                          car->transform().Rotation())) {
                // Parenting to the car is also what ReturnWithCar checks later: a dummy still
                // under the car goes back with it, and one moved elsewhere stays.
                dummy->transform().SetParent(&car->transform());
                dummy->InitDriver(car);
                dummyRef = dummy;
                BeforeReturn(&dummy->gameObject(), this, "dummy back", [dummyRef] {
                    if (auto* d = dummyRef.Get()) d->DeInitDriver();
                });
            }
        }
    }
    // A robot pilot was also found as an Autopilot, so this branch has to come before the police
    // one, which would otherwise take it and count it as police.
    if (auto* robotPilot = dynamic_cast<Game::Vehicle::TransformerAutopilot*>(autopilot)) {
        // A transformer car: no seated driver, the robot's full health, a transformer slot.
        ++currentTransformersCount;
        engine::Weak<Game::Vehicle::TransformerAutopilot> pilotRef(robotPilot);
        // A car that drowned with its driver gave its slot back then.
        BeforeReturn(driverGo, this, "transformer back", [pilotRef] {
            auto* a = pilotRef.Get();
            if (auto* m = TrafficManager::TryInstance(); m && !(a && a->DriverWasKilled)) m->FreeTransformerVehicleSlot();
            if (a) a->DeInit();
        });
        BeforeReturn(&car->gameObject(), this, "driver with car", ReturnWithCar(carRef, pilotRef));
        Game::Vehicle::VehicleStatus* status = car->GetVehicleStatus();
        if (const auto* link = car->GetComponent<CarTransformer>(); link && status) {
            status->Health.Max = status->Health.Current = link->RobotMaxHealth();
        }
        if (status) status->Faction = cop ? Game::Factions::Faction::Police : Game::Factions::Faction::Transformer;
        robotPilot->transform().SetParent(&car->transform());
        robotPilot->transform().SetLocalPositionAndRotation(Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
        robotPilot->InitChase(car->MainRigidbody());
        // The cooldown starts when the last slot is filled, not at each robot. With 3 slots, one
        // open window can therefore bring three robots on separate passes before the wait begins.
        if (transformerSpawn && currentTransformersCount >= TransformersMaxCount) lastTransformerSpawnTime = now;
        ++spawnedTransformersTotal_;
        return 1;
    }
    // If no dummy was seated the reference is empty and this callback does nothing.
    BeforeReturn(&car->gameObject(), this, "dummy with car", ReturnWithCar(carRef, dummyRef));
    if (autopilot) {
        // Taken here and given back once, by the autopilot's callback or by whoever took over the
        // crew. InitChase comes after the slot, the callbacks and the parenting are in place.
        ++currentCopsVehicleCount;
        engine::Weak<Game::Vehicle::Autopilot> pilotRef(autopilot);
        // Unless its driver was killed, the police slot is freed here, or by the crew that got out.
        BeforeReturn(driverGo, this, "autopilot back", [pilotRef] {
            Game::Vehicle::Autopilot* a = pilotRef.Get();
            if (!a) return;
            if (!a->DriverWasKilled) {
                if (a->DriverExit && a->InstanceDriver()) {
                    a->ChangeDropedCopKillEvent();
                } else if (auto* m = TrafficManager::TryInstance()) {
                    m->FreeCopVehicleSlot();
                }
            }
            a->DeInit();
        });
        BeforeReturn(&car->gameObject(), this, "driver with car", ReturnWithCar(carRef, pilotRef));
        autopilot->transform().SetParent(&car->transform());
        autopilot->transform().SetLocalPositionAndRotation(Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
        autopilot->InitChase(car->MainRigidbody());
        // The pause begins when the quota is full. At 2 stars with CopsPerStar 1 the first car
        // leaves the time alone and the second sets it.
        if (currentCopsVehicleCount >= maxCopsVehicle_) lastCopsSpawnTime_ = engine::Time::Now();
        // The conditional picks which of the two counters is raised, so a tank is not counted as a
        // police car as well.
        ++(car->GetVehicleType() == Game::Vehicle::VehicleType::Tank ? Stats().policeTanks : Stats().policeCars);
        return 1;
    }
    engine::Weak<TrafficDriver> driverRef(driver);
    BeforeReturn(&driver->gameObject(), this, "driver back", [driverRef] {
        if (auto* t = driverRef.Get()) t->DeInit();
    });
    BeforeReturn(&car->gameObject(), this, "driver with car", ReturnWithCar(carRef, driverRef));
    driver->transform().SetParent(&car->transform());
    engine::GameObject* seat = car->VehiclePoints.TrafficDriverPosition.Get();
    // Gets the same segment and lane the start position was computed from, so the driver sets off
    // along the lane the car already stands on.
    driver->Init(car->MainRigidbody(), seat, point, to, lane);
    if (car->GetVehicleType() == Game::Vehicle::VehicleType::Motorbike) ++Stats().motorcycles;
    return 1;
}

int TrafficManager::SpawnPedestrtianAtPoint(const RoadPoint* point) {
    if (point->RoadLinks.empty()) return 0;
    const RoadPoint* to = BestDestinationPoint(point);
    if (!to) return 0;
    SectorManager* sm = SectorManager::TryInstance();
    // The mix of characters belongs to the sector of the point. A sector without one gets no
    // walkers, even if it has sidewalk points.
    const PrefabDistribution* distribution = PedestrianDistribution(sm ? sm->GetSector(point->Point) : -1);
    if (!distribution) return 0;
    Vec3 start(0.f), end(0.f);
    const int lane = FirstFreeLane(point, to, true, 2.f, start, end);
    if (!lane) return 0;
    engine::GameObject* npcTemplate = distribution->GetRandomPrefab();
    if (!npcTemplate) return 0;
    PoolManager* pool = PoolManager::Instance();
    auto* npc = pool->GetFromPool<Game::Enemy::BaseNPC>(npcTemplate, start);
    if (!npc) return 0;
    spawnedNpcs_.emplace_back(npc);
    ++spawnedPedestriansTotal_;
    engine::Weak<TrafficManager> self(this);
    engine::Weak<Game::Enemy::BaseNPC> npcRef(npc);
    // Unlike the car's callback, this one frees the slot through FreePedestrianSlot. It is
    // registered before the controller is chosen, so the count is balanced even if that step
    // throws.
    BeforeReturn(&npc->gameObject(), this, "pedestrian count", [self, npcRef] {
        TrafficManager* m = self.Get();
        if (!m) return;
        Forget(m->spawnedNpcs_, npcRef.Get());
        ++m->returnedPedestriansTotal_;
        m->FreePedestrianSlot();
    });
    npc->transform().SetParent(&transform());
    npc->transform().SetRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    using Type = Game::Enemy::BaseNPC::NPCControllerType;
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    const Game::Enemy::BaseStatusNPC* status = npc->StatusNpc.Get();
    // Without a factions service or a status the character counts as not hostile and becomes an
    // ordinary walker.
    const bool hostile = factions && status &&
                         factions->GetPlayerRelations(status->Faction) == Game::Factions::Relations::Hostile;
    try {
        if (hostile) {
            // The character goes for the player at once, and calms down once it lost the player.
            if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(npc->ChangeController(Type::Smart))) {
                auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
                smart->AddTarget(interactions ? interactions->PlayerEntity() : nullptr, false);
                smart->InitBackToDummyLogic();
            }
        } else {
            // CalmDownCops switches a police character back to this type, so it is recorded along
            // with the first controller.
            npc->QuietControllerType = Type::Pedestrian;
            auto* controller = npc->ChangeController(Type::Pedestrian);
            if (auto* walker = dynamic_cast<ITrafficPedestrian*>(controller)) walker->InitPedestrianPath(point, to, lane);
        }
    } catch (const std::exception& e) {
        // A template without the behaviour still counts; it stands where it was placed.
        engine::Log::Error("{}", e.what());
    }
    // Reached after a logged failure too. The character is already in the list and its callback
    // will lower the count, so it has to be counted here.
    return 1;
}

void TrafficManager::BeforeReturn(engine::GameObject* go, const void* receiver, const char* operation,
                                  std::function<void()> fn) {
    if (!go) return;
    // With no pool in the scene nothing is registered and the function is dropped. The wrapper
    // discards the object the pool passes in, so fn must capture what it needs.
    if (PoolManager* pool = PoolManager::FindInstance())
        pool->AddBeforeReturnEvent(go, PoolEventProcessor::PoolEvent(receiver, operation,
                                                                     [fn = std::move(fn)](engine::GameObject*) { fn(); }));
}

// Counts a character that appeared by other means against the pedestrian cap, which holds back new
// walkers. With a null npc just the counters move. The callback here takes the character off the
// list but leaves currentPedestrianCount alone, so the slot is given back separately through
// FreePedestrianSlot.
void TrafficManager::TakePedestrianSlot(Game::Enemy::BaseNPC* npc) {
    ++currentPedestrianCount;
    ++takenPedestrianSlotsTotal_;
    if (!npc) return;
    spawnedNpcs_.emplace_back(npc);
    engine::Weak<TrafficManager> self(this);
    engine::Weak<Game::Enemy::BaseNPC> npcRef(npc);
    BeforeReturn(&npc->gameObject(), this, "pedestrian list", [self, npcRef] {
        TrafficManager* m = self.Get();
        if (!m) return;
        Forget(m->spawnedNpcs_, npcRef.Get());
        ++m->returnedTakenPedestriansTotal_;
    });
}

void TrafficManager::ChangeTrafficDensity(float value) {
    // The fraction is cut, so 7.9 gives 7 for both caps. The next quality update overwrites them.
    MaxCountVehicles = MaxCountPedestrians = engine::math::TruncateToInt(value);
}

void TrafficManager::CalmDownCops() {
    // Works on a copy, so a controller change that alters spawnedNpcs_ cannot upset the loop. The
    // weak references are checked again at each step because an earlier one may have removed a
    // character.
    for (const auto& w : std::vector<engine::Weak<Game::Enemy::BaseNPC>>(spawnedNpcs_)) {
        Game::Enemy::BaseNPC* npc = w.Get();
        if (!npc || !npc->StatusNpc || npc->StatusNpc->Faction != Game::Factions::Faction::Police) continue;
        try {
            npc->ChangeController(npc->QuietControllerType);
        } catch (const std::exception& e) {
            engine::Log::Error("{}", e.what());
        }
    }
    // Over a snapshot: the return callbacks take the cars off the list.
    PoolManager* pool = PoolManager::FindInstance();
    for (const auto& w : std::vector<engine::Weak<Game::Vehicle::DrivableVehicle>>(spawnedVehicle_)) {
        Game::Vehicle::DrivableVehicle* car = w.Get();
        // The search also finds robot pilots, so transformer cars leave together with the police.
        // Each return runs the callbacks set at spawn, which fix the counts and bring the driver
        // back.
        if (car && pool && car->GetComponentInChildren<Game::Vehicle::Autopilot>(true)) pool->ReturnToPool(car);
    }
}

int TrafficManager::PoliceCars() const {
    int n = 0;
    // Counts from the live list rather than from currentCopsVehicleCount, so a car whose autopilot
    // has left it is not included.
    for (const auto& w : spawnedVehicle_)
        if (const Game::Vehicle::DrivableVehicle* car = w.Get())
            if (car->GetComponentInChildren<Game::Vehicle::Autopilot>(true)) ++n;
    return n;
}

void TrafficManager::TrafficVehicleOutOfRange(Game::Vehicle::DrivableVehicle* vehicle, TrafficDriver*) {
    // The counters are not touched here, because the car's own return callback lowers them; doing
    // it in both places would count the car twice.
    if (vehicle) PoolManager::Instance()->ReturnToPool(vehicle);
}

// Decides which characters walk in which sector, in two passes. First each marker claims the
// sectors around it, then the sectors left over get a blend of the markers nearest to them.
void TrafficManager::BuildPedestrianDistributions() {
    sectorToPedestrianDestribution_.clear();
    std::vector<CivilianWeightObject*> markers;
    if (engine::GameObject* root = CiviliansWeightPoints.Get())
        markers = root->GetComponentsInChildren<CivilianWeightObject>(true);
    // Without markers no sector has a mix, and SpawnPedestrtianAtPoint then places nobody.
    if (markers.empty()) return;
    SectorManager* sm = SectorManager::TryInstance();
    if (!sm) return;
    PoolManager* pool = PoolManager::FindInstance();
    std::vector<int> markerSectors;
    for (CivilianWeightObject* m : markers) {
        const int ms = sm->GetSector(m->transform().Position());
        // One entry per marker, in the same order as markers, because the second pass uses one
        // index for both.
        markerSectors.push_back(ms);
        for (const auto& c : m->Distribution.Chances) {
            engine::GameObject* t = c.Prefab.Get();
            if (!t || !t->GetComponent<Game::Enemy::BaseNPC>()) {
                engine::Log::Error("Weight marker {} names a template without a character: {}", m->gameObject().Name(),
                                   t ? t->Name() : std::string("None"));
            } else if (pool) {
                pool->InitPoolingPrefab(t, 2);
            }
        }
        for (int s : sm->GetAroundSectors(ms)) {
            if (SidewalkPointsInSector(s).empty()) continue;
            auto it = sectorToPedestrianDestribution_.find(s);
            if (it == sectorToPedestrianDestribution_.end()) {
                sectorToPedestrianDestribution_.emplace(s, m->Distribution);
            } else {
                // Where the areas of several markers overlap, each further marker is averaged into
                // the mix built so far.
                it->second = PrefabDistribution::AverageDistribution({&it->second, &m->Distribution});
            }
        }
    }
    for (const auto& [sector, points] : sectorToSidewalkPoints_) {
        // Skips points outside any sector and sectors the first pass has settled, so a marker's
        // own surroundings are not diluted by distant ones.
        if (sector < 0 || points.empty() || sectorToPedestrianDestribution_.count(sector)) continue;
        std::vector<float> d;
        // 1e9 marks a marker that lies in no sector; the filter below drops it.
        for (int ms : markerSectors) d.push_back(ms < 0 ? 1e9f : sm->DistanceInSectors(sector, ms));
        float limit = 1e30f;
        if (d.size() > 2) {
            std::vector<float> sorted = d;
            std::nth_element(sorted.begin(), sorted.begin() + 2, sorted.end());
            // The third smallest distance becomes the limit. For distances 4, 1, 3, 2 it is 3, so
            // the markers at 1, 2 and 3 are kept. Ties at the limit all pass, so more than three
            // can take part. With one or two markers there is no limit.
            limit = sorted[2];
        }
        std::vector<std::pair<const PrefabDistribution*, float>> near;
        for (size_t i = 0; i < markers.size(); ++i)
            if (d[i] <= limit && d[i] > 0.f && d[i] < 1e9f) near.emplace_back(&markers[i]->Distribution, d[i]);
        // With no usable marker the sector is left without an entry, which the lookup reports as
        // null.
        if (near.empty()) continue;
        PrefabDistribution blended = PrefabDistribution::AverageDistanceDistribution(near);
        if (DebugShowLines) engine::Log::Info("Sector #{0}\n{1}", sector, blended.GetStatusForLog());
        sectorToPedestrianDestribution_.emplace(sector, std::move(blended));
    }
}

const PrefabDistribution* TrafficManager::PedestrianDistribution(int sector) const {
    auto it = sectorToPedestrianDestribution_.find(sector);
    // A mix without any chances is reported as none, so callers need a single null check before
    // they draw from it.
    return it == sectorToPedestrianDestribution_.end() || it->second.Chances.empty() ? nullptr : &it->second;
}

bool TrafficManager::LoadMap(const std::string& text, RoadMap& into,
                             std::unordered_map<int, std::vector<RoadPoint*>>& sectors, const char* what) {
    auto map = RoadMapText::Read(text, nullptr, what);
    // An unreadable text leaves the earlier graph and its index as they were, still matching each
    // other.
    if (!map) return false;
    into = std::move(*map);
    // The index holds plain pointers into the graph just replaced, so it must be emptied and
    // filled again from the new points.
    sectors.clear();
    AddPoints(into.points, sectors);
    return true;
}

void TrafficManager::AddPoints(const std::vector<RoadPoint*>& points,
                               std::unordered_map<int, std::vector<RoadPoint*>>& sectors) {
    SectorManager* sm = SectorManager::TryInstance();
    // Without a sector service all points land under -1, the same key FindClosestPedestrianPoint
    // falls back to, so that lookup still works.
    for (RoadPoint* p : points) sectors[sm ? sm->GetSector(p->Point) : -1].push_back(p);
}

const std::vector<RoadPoint*>& TrafficManager::RoadPointsInSector(int sector) const {
    // Uses find because the method is const and a query should not add sectors. The reference
    // stays valid until the map is loaded again.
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
    // Looks in one sector only, so it is cheaper than the full search but can miss a nearer point
    // just across a sector border.
    return Closest(SidewalkPointsInSector(sm ? sm->GetSector(pos) : -1), pos);
}

}  // namespace Game::Traffic
