#pragma once
// A robot that folds into a car and back. Folding (robot to car): a short wait in the T-pose, then
// the transformation plays while a box collider grows from nothing to the car's size; at the end
// the robot hides under a pooled car placed at its offset, moving with the robot's velocity, its
// status taking the robot's health, defence and faction. Unfolding (car to robot): the robot
// stands where the car was, the car goes back to the pool, and once the transformation has played
// the robot moves again and, given a target, fights it. One attempt a second at most.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

enum class TransformerForm : int { Robot = 0, Car = 1 };

class Transformer : public engine::Behaviour {
public:
    bool DebugLog = false;
    TransformerForm currentForm = TransformerForm::Robot;
    engine::Weak<engine::GameObject> robotModel;
    engine::Weak<engine::GameObject> transformationModel;
    float timeToTPose = 0.3f;
    float timeToTransformation = 3.54f;
    // Template of the car form, and where the car stands in the robot's own axes.
    engine::Weak<engine::GameObject> carPrefab;
    engine::Vec3 carOffset{0.f};
    engine::Weak<engine::BoxCollider> transformationCollider;
    bool isPlayer = false;
    uint32_t SpaceCheckMask = 0;
    float transformationTryCD = 1.f;

    bool Transformating() const { return transformating_; }
    engine::GameObject* Car() const { return car_.Get(); }

    void Start() override { Init(TransformerForm::Robot); }
    void Init(TransformerForm form);
    void DeInit();
    void FixedUpdate() override;

    // Tries to change form: from a car form into the robot, standing at `existingCar`, fighting
    // `target` once up.
    void Transform(engine::GameObject* existingCar = nullptr, Game::Character::HitEntity* target = nullptr);
    // At once, without the transformation: the robot stands where its car (or `existingCar`) was,
    // the car goes back to the pool, and given a target the robot fights it.
    void ResetToRobotForm(engine::GameObject* existingCar = nullptr, Game::Character::HitEntity* target = nullptr);
    bool EnoughSpaceForCar() const;
    bool EnoughSpaceForRobot() const;

private:
    engine::Routine ToCar();
    engine::Routine ToRobot(engine::Weak<engine::GameObject> existingCar, engine::Weak<Game::Character::HitEntity> target);
    engine::Vec3 CarOffsetWorld() const;
    // Out of the car: placed beside it, the car returned; the robot's own car form hands back the
    // health it carried.
    void LeaveCar(bool takeHealth);
    void Fight(Game::Character::HitEntity* target);

    bool inited_ = false;
    bool transformating_ = false;
    double transformationStartTime_ = 0.0;
    double transformationTryTime_ = -1e9;
    engine::Vec3 trColSize_{0.f}, trColCenter_{0.f};
    engine::Weak<engine::GameObject> car_;
    engine::Weak<engine::Rigidbody> rb_;
    engine::Weak<Game::Character::HitEntity> owner_;
    engine::RoutineId routine_{};
};
