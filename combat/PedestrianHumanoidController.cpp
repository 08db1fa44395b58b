/*
 * Leads a body along the sidewalk graph and looks after the ride under it. Init mounts the ride
 * and picks a first segment if none was given; SlowUpdate then moves on to the next segment, turns
 * back or lets the waiting time grow, and RecalcMovePoint turns segment and lane into the
 * inherited movePoint_. DeInit drops the path and dismounts before calling the base class, because
 * DismountRide still reads CurrentControlledNpc.
 */
#include "combat/PedestrianHumanoidController.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "vehicles/RoadPoint.h"
#include "vehicles/TrafficManager.h"

#include <cmath>
#include <string>

namespace Game::Enemy {

using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;

namespace {
// A walker that covered less than this in a half-second check is held up.
constexpr float kBlockedDistance = 0.1f;

struct RideCounts {
    int mounted = 0, dropped = 0;
};
// One set of counts shared by all walkers, created at first use.
RideCounts& Counts() {
    static RideCounts counts;
    return counts;
}

// Height is left out, so a point above or below the body's origin can still be reached.
float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

void PedestrianHumanoidController::Awake() {
    SimpleHumanoidController::Awake();
    slowUpdateProc_.emplace([this] { SlowUpdate(); }, 0.5f);
}

void PedestrianHumanoidController::FixedUpdate() {
    if (IsInited && slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::Init(BaseNPC* controlledNPC) {
    SimpleHumanoidController::Init(controlledNPC);
    lastCheckPosition_ = movePoint_;
    stayingTime_ = 0.f;
    if (controlledNPC) MountRide(*controlledNPC);
    // A path set through InitPedestrianPath before Init is kept; the search below is only for a
    // walker without one.
    if (currentFromPoint_ || !controlledNPC) return;
    TrafficManager* traffic = TrafficManager::TryInstance();
    if (!traffic) return;
    const RoadPoint* from = traffic->FindClosestPedestrianPoint(controlledNPC->transform().Position());
    const RoadPoint* to = from ? TrafficManager::BestDestinationPoint(from) : nullptr;
    if (!to) return;
    // The lane is drawn from 1 to LineCount; the max keeps the range valid when a point has no
    // lanes.
    InitPedestrianPath(from, to, engine::Random::RangeInclusive(1, std::max(1, from->LineCount)));
}

void PedestrianHumanoidController::DeInit() {
    // Init searches for a start only while currentFromPoint_ is null, so without this the next
    // body would take over the old path.
    currentFromPoint_ = currentToPoint_ = nullptr;
    DismountRide();
    SimpleHumanoidController::DeInit();
}

int PedestrianHumanoidController::Mounted() { return Counts().mounted; }
int PedestrianHumanoidController::Dropped() { return Counts().dropped; }
void PedestrianHumanoidController::ResetCounts() { Counts() = RideCounts{}; }

void PedestrianHumanoidController::MountRide(BaseNPC& npc) {
    isIK = false;
    if (!Riding()) return;
    // The visible model stands on the deck (sideways on a skateboard).
    if (engine::Transform* rig = npc.transform().Find(std::string(engine::kSkeletonRootName))) {
        model_ = &rig->gameObject();
        // Saved before the lift and the turn, so that DismountRide can put the model back exactly.
        modelPosition_ = rig->LocalPosition();
        modelRotation_ = rig->LocalRotation();
        rig->SetLocalPosition(modelPosition_ + engine::Vec3{0.f, RideLift, 0.f});
        if (behaiviour == HumanoidBehaiviour::SkateBoard)
            rig->SetLocalRotation(engine::math::AngleAxis(90.f, {0.f, 1.f, 0.f}) * modelRotation_);
    }
    if (engine::GameObject* ride = behvObject.Get()) ride->SetActive(true);
    mountedFrame_ = engine::Time::FrameCount();
    ++Counts().mounted;
    isIK = behaiviour == HumanoidBehaiviour::Gyro || behaiviour == HumanoidBehaiviour::SmallBicycle;
    if (behaiviour == HumanoidBehaiviour::SmallBicycle)
        if (auto* animator = npc.GetComponent<engine::Animator>()) animator->SetBool("BiCycle", true);
}

void PedestrianHumanoidController::DismountRide() {
    if (!Riding()) return;
    isIK = false;
    if (engine::GameObject* model = model_.Get()) {
        model->transform().SetLocalPosition(modelPosition_);
        model->transform().SetLocalRotation(modelRotation_);
    }
    model_.Reset();
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (npc)
        if (auto* animator = npc->GetComponent<engine::Animator>()) animator->SetBool("BiCycle", false);
    engine::GameObject* ride = behvObject.Get();
    // Alarmed or killed, the rider's ride falls off where it was: a pooled copy, back after a
    // while, so rides left behind never pile up. A rider leaving with its sector takes it along,
    // and one handed another calm behaviour as it was set up never rode at all.
    const bool rode = engine::Time::FrameCount() > mountedFrame_;
    // Mounted and dismounted both in frame 100, the ride is taken off the count again; from frame
    // 101 on it stays counted.
    if (!rode) --Counts().mounted;
    // Leaving alone drops nothing, while Leaving together with Dead still does.
    const bool inPlay = npc && (!npc->Leaving() || (npc->StatusNpc && npc->StatusNpc->Dead)) && rode;
    // The ride itself stays with the character and is only hidden below; what is left lying is a
    // copy of dummyPropObject, placed where the ride is now.
    if (ride && ride->ActiveSelf() && inPlay)
        if (PoolManager* pool = PoolManager::FindInstance(); pool && dummyPropObject)
            if (engine::GameObject* dropped =
                    pool->GetFromPool(dummyPropObject.Get(), ride->transform().Position(), ride->transform().Rotation())) {
                pool->ReturnToPoolWithDelay(dropped, DroppedPropTime);
                ++Counts().dropped;
            }
    if (ride) ride->SetActive(false);
}

void PedestrianHumanoidController::InitPedestrianPath(const RoadPoint* fromPoint, const RoadPoint* toPoint, int line) {
    currentFromPoint_ = fromPoint;
    currentToPoint_ = toPoint;
    currentLine_ = line;
    RecalcMovePoint();
}

// Only the end of the segment becomes the target; start is there because the call fills both.
// Without a traffic manager or a full path the old target stays, but the waiting time is still
// reset.
void PedestrianHumanoidController::RecalcMovePoint() {
    stayingTime_ = 0.f;
    TrafficManager* traffic = TrafficManager::TryInstance();
    if (!traffic || !currentFromPoint_ || !currentToPoint_) return;
    engine::Vec3 start{0.f}, end{0.f};
    traffic->CalcTargetSidewalkPoint(currentFromPoint_, currentToPoint_, currentLine_, start, end);
    movePoint_ = end;
}

void PedestrianHumanoidController::SlowUpdate() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!npc || !currentFromPoint_ || !currentToPoint_) return;
    const engine::Vec3 pos = npc->transform().Position();
    const bool arrived = FlatDistance(pos, movePoint_) <= StoppingDistance;
    const bool free = WayAheadFree();
    // Held up by what stands ahead, or by something the sensor does not see (it made no way).
    const bool blocked = !free || FlatDistance(pos, lastCheckPosition_) < kBlockedDistance;
    // Stored at every check, so the distance covers one period: less than 0.1 in half a second, a
    // pace below 0.2 per second, counts as blocked.
    lastCheckPosition_ = pos;
    if (arrived && free) {
        if (TrafficManager::GetNextRoute(currentFromPoint_, currentToPoint_, currentLine_)) RecalcMovePoint();
    } else if (stayingTime_ > StayTimeout) {
        // Swapping the ends sends the walker back along the same segment with the same lane
        // number. The time is tested before this check adds its own: at exactly 0.5 per check,
        // nine blocked checks in a row bring it to 4.5, and the tenth turns round.
        std::swap(currentFromPoint_, currentToPoint_);
        RecalcMovePoint();
    }
    // A check that has just moved on to a new segment also counts as arrived, so the time starts
    // there at one period and falls back to 0 at the next check that is neither arrived nor
    // blocked.
    if (arrived || blocked)
        stayingTime_ += slowUpdateProc_ ? slowUpdateProc_->DeltaTime() : 0.5f;
    else
        stayingTime_ = 0.f;
}

}  // namespace Game::Enemy
