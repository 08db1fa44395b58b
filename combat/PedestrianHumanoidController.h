#pragma once
// The calm walker: a character that walks the sidewalk graph of the traffic, lane by lane,
// through its body's locomotion controller, or rides it on a skateboard, a hoverboard, a gyro
// board or a small bicycle (the ride shown under it, hands and feet on the ride's grips where it
// has them). It chooses its way twice a second and only steers in between; blocked for more than
// StayTimeout it turns back. A hit makes it fight, and a rider's ride is left lying.
#include "combat/SimpleHumanoidController.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "vehicles/ITrafficPedestrian.h"

#include <memory>
#include <optional>

namespace Game::Enemy {

class PedestrianHumanoidController : public SimpleHumanoidController, public Game::Traffic::ITrafficPedestrian {
public:
    static constexpr float StayTimeout = 4.f;
    // A ride left lying goes back after this long.
    static constexpr float DroppedPropTime = 20.f;

    // The ride's grips, pedals and the feet's turn, for the body's limb placement.
    bool isIK = false;
    engine::Weak<engine::GameObject> leftHand, rightHand, leftFoot, rightFoot, footRotation;
    // How high the model stands on the ride.
    float RideLift = 0.f;

    void Awake() override;
    void FixedUpdate() override;

    // Without a path yet it starts at the sidewalk point nearest to the body.
    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void InitPedestrianPath(const Game::Traffic::RoadPoint* fromPoint, const Game::Traffic::RoadPoint* toPoint,
                            int line) override;

    // Rides mounted and rides left lying in this run, for the summary.
    static int Mounted();
    static int Dropped();
    static void ResetCounts();

    // Every half second: on to the next segment once there, back the other way when stuck.
    void SlowUpdate();

    const Game::Traffic::RoadPoint* FromPoint() const { return currentFromPoint_; }
    const Game::Traffic::RoadPoint* ToPoint() const { return currentToPoint_; }
    float StayingTime() const { return stayingTime_; }

private:
    void RecalcMovePoint();
    void MountRide(BaseNPC& npc);
    void DismountRide();

    std::optional<SlowUpdateProc> slowUpdateProc_;
    const Game::Traffic::RoadPoint* currentFromPoint_ = nullptr;
    const Game::Traffic::RoadPoint* currentToPoint_ = nullptr;
    int currentLine_ = 1;
    float stayingTime_ = 0.f;
    engine::Vec3 lastCheckPosition_{0.f};
    engine::Weak<engine::GameObject> model_;
    engine::Vec3 modelPosition_{0.f};
    engine::Quat modelRotation_{1.f, 0.f, 0.f, 0.f};
    int64_t mountedFrame_ = 0;
};

}  // namespace Game::Enemy
