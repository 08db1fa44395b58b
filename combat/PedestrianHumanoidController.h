#pragma once
// The calm walker: a character that walks the sidewalk graph of the traffic, lane by lane,
// through its body's locomotion controller. It chooses its way twice a second and only steers
// in between; blocked for more than StayTimeout it turns back. A hit makes it fight.
#include "combat/SimpleHumanoidController.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "vehicles/ITrafficPedestrian.h"

#include <memory>

namespace Game::Enemy {

class PedestrianHumanoidController : public SimpleHumanoidController, public Game::Traffic::ITrafficPedestrian {
public:
    static constexpr float StayTimeout = 4.f;

    void Awake() override;
    void FixedUpdate() override;

    // Without a path yet it starts at the sidewalk point nearest to the body.
    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void InitPedestrianPath(const Game::Traffic::RoadPoint* fromPoint, const Game::Traffic::RoadPoint* toPoint,
                            int line) override;

    // Every half second: on to the next segment once there, back the other way when stuck.
    void SlowUpdate();

    const Game::Traffic::RoadPoint* FromPoint() const { return currentFromPoint_; }
    const Game::Traffic::RoadPoint* ToPoint() const { return currentToPoint_; }
    float StayingTime() const { return stayingTime_; }

private:
    void RecalcMovePoint();

    std::unique_ptr<SlowUpdateProc> slowUpdateProc_;
    const Game::Traffic::RoadPoint* currentFromPoint_ = nullptr;
    const Game::Traffic::RoadPoint* currentToPoint_ = nullptr;
    int currentLine_ = 1;
    float stayingTime_ = 0.f;
    engine::Vec3 lastCheckPosition_{0.f};
};

}  // namespace Game::Enemy
