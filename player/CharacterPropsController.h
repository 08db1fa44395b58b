#pragma once
// The hero's ride-on props. Walking into a prop lying in the city offers it (the props get-in
// button); mounting swaps the world prop for the one the body carries, switches the animation to
// riding, lifts the model onto the prop and pins hands and feet to it; the locomotion
// controller's ride step then drives the body. Dismounting drops the world prop behind the hero.
#include "combat/HumanoidBehaiviour.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

class CharacterPropsController : public engine::Behaviour {
public:
    using Kind = Game::Enemy::HumanoidBehaiviour;

    struct Prop {
        std::string name;
        Kind behaviour = Kind::SkateBoard;
        engine::Weak<engine::GameObject> propObject;  // carried by the body, hidden until ridden
        engine::Weak<engine::GameObject> mainModel;
        float speed = 8.f;
        engine::Vec3 RootPlayerPosition{0.f};
        engine::Vec3 rootPlayerRotation{0.f};
        bool hasIK = false;
        engine::Weak<engine::GameObject> leftHand, rightHand, leftLeg, rightLeg;
        std::vector<engine::Weak<engine::GameObject>> BtnOnOff;
    };

    // The button that mounts and dismounts: a press with a prop in reach, and a press while riding.
    static constexpr const char* PropButtonName = "PropAction";

    static CharacterPropsController* instance;

    bool isSkating = false;
    float speed = 0;
    Kind behaviour = Kind::Walk;
    engine::Weak<engine::Animator> anim;
    std::vector<Prop> props;
    engine::Weak<engine::GameObject> GetOffBtn;
    engine::Weak<engine::GameObject> GetInPropsButton;
    bool IsIk = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnAnimatorIK(int layer) override;

    // Mount (true) or dismount (false) the prop of the kind in reach or ridden.
    void PropHandles(bool value) { GetProp(behaviour, value); }
    void GetProp(Kind type, bool value);

    engine::GameObject* DummyProp() const { return dummyProp.Get(); }
    engine::GameObject* CurrentProp() const { return currentProp.Get(); }
    bool IsDelayWorking() const { return isDelayWorking; }
    bool Mounting() const { return mounting; }
    int Rides() const { return rides; }

private:
    static bool Boards(Kind k) { return k == Kind::SkateBoard || k == Kind::HoverBoard || k == Kind::Gyro; }
    void SetRidingBool(Kind k, bool on);
    void StartMount(float delay);
    void CancelMount();

    engine::Vec3 TempPos{0.f}, tempRot{0.f};
    engine::Vec3 CurrentPos{0.f}, currentRot{0.f};
    engine::Weak<engine::GameObject> propObject, mainModel;
    engine::Weak<engine::GameObject> leftHand, rightHand, leftLeg, rightLeg;
    engine::Weak<engine::GameObject> dummyProp, currentProp;
    bool isDelayWorking = false;
    bool mounting = false;
    float TempWeight = 0;
    int rides = 0;
};
