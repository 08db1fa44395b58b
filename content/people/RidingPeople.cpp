#include "content/people/RidingPeople.h"

#include "combat/BaseNPC.h"
#include "combat/DummyNPCSensor.h"
#include "combat/PedestrianHumanoidController.h"
#include "content/Mannequin.h"
#include "content/abilities/RideProps.h"
#include "content/people/PeopleContent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace content::people {

namespace {

using engine::GameObject;
using engine::Vec3;
using Kind = Game::Enemy::HumanoidBehaiviour;

GameObject* Point(GameObject& ride, const char* name, const Vec3& at) {
    auto* p = GameObject::Create(name, &ride.transform());
    p->transform().SetLocalPosition(at);
    return p;
}

// The walker's behaviour on a ride: the ride under the body (hidden until mounted) with the
// points its feet and hands hold.
void BuildRideBehaviour(GameObject& root, const Rider& r) {
    root.AddComponent<Game::Enemy::DummyNPCSensor>();
    auto* walker = root.AddComponent<Game::Enemy::PedestrianHumanoidController>();
    walker->behaiviour = r.ride;
    walker->speed = r.speed;
    // Turning on a ride is a slow lean.
    walker->RotateSpeed = 0.6f;
    const float deck = abilities::RideDeckHeight(r.ride);
    // The pedalling pose sits the body high enough by itself: a little lower, the hands reach the bar.
    walker->RideLift = r.ride == Kind::SmallBicycle ? -0.1f : deck;
    auto* ride = GameObject::Create("Ride", &root.transform());
    abilities::BuildRideLook(*ride, r.ride);
    walker->leftFoot = Point(*ride, "LeftFoot", {-0.12f, deck + 0.05f, 0.1f});
    walker->rightFoot = Point(*ride, "RightFoot", {0.12f, deck + 0.05f, -0.1f});
    walker->footRotation = ride;
    if (r.ride == Kind::SmallBicycle) {
        // Astride the frame: feet on the pedals either side, hands on the bar.
        walker->leftFoot = Point(*ride, "LeftPedal", {-0.15f, 0.25f, 0.05f});
        walker->rightFoot = Point(*ride, "RightPedal", {0.15f, 0.25f, -0.05f});
        walker->leftHand = Point(*ride, "LeftGrip", {-0.22f, 0.78f, 0.3f});
        walker->rightHand = Point(*ride, "RightGrip", {0.22f, 0.78f, 0.3f});
    }
    ride->SetActive(false);
    walker->behvObject = ride;
    walker->dummyPropObject = engine::Templates::Get(r.dropped);
}

}  // namespace

const std::vector<Rider>& Riders() {
    static const std::vector<Rider> riders{
        {Kind::SkateBoard, "SkateboardRider", "SkateboardBehaviour", "DroppedSkateboard", 3.5f},
        {Kind::HoverBoard, "HoverboardRider", "HoverboardBehaviour", "DroppedHoverboard", 4.f},
        {Kind::Gyro, "GyroRider", "GyroBehaviour", "DroppedGyro", 2.5f},
        {Kind::SmallBicycle, "BicycleRider", "BicycleBehaviour", "DroppedBicycle", 4.5f},
    };
    return riders;
}

std::string RidersSummaryLine() {
    using Game::Enemy::PedestrianHumanoidController;
    return "riders: " + std::to_string(PedestrianHumanoidController::Mounted()) + " rode by, " +
           std::to_string(PedestrianHumanoidController::Dropped()) + " rides left lying";
}

void RegisterRidingPeople() {
    for (const Rider& r : Riders()) {
        engine::Templates::Register(r.dropped, [&r](GameObject& root) { abilities::BuildLyingRide(root, r.ride); });
        engine::Templates::Register(r.behaviour, [&r](GameObject& root) { BuildRideBehaviour(root, r); });
        engine::Templates::Register(r.character, [&r](GameObject& root) {
            BuildCharacter(root, CivilianColors(), Game::Factions::Faction::Civilian, "CivilianRagdoll", 190.f);
            // Calm, it is on its ride: along the sidewalks, and from where it was put to stand.
            using Type = Game::Enemy::BaseNPC::NPCControllerType;
            for (auto& link : root.GetComponent<Game::Enemy::BaseNPC>()->Controllers)
                if (link.ControllerType == Type::Pedestrian || link.ControllerType == Type::Simple)
                    link.Controller = engine::Templates::Get(r.behaviour);
        });
    }
}

}  // namespace content::people
