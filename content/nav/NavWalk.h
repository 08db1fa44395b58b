#pragma once
// Point-and-click walking on the navigation mesh: the scene "NavWalk" puts a humanoid body driven
// by its AIController on a sidewalk of the city, with training dummies ahead to attack, under a
// camera looking down on them. A click on the ground (left mouse button, or the virtual button
// "NavClick" at the virtual axes "NavClickX" and "NavClickY" in screen pixels) sends the body
// there; a click next to a dummy makes it the target.
#include "camera/input/GameInput.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace content::nav {

inline constexpr const char* kNavWalkScene = "NavWalk";
inline constexpr const char* kWalkerName = "NavWalker";
inline constexpr const char* kClickButton = "NavClick";
inline constexpr const char* kClickX = "NavClickX";
inline constexpr const char* kClickY = "NavClickY";

// The clicking preset of the scene: the ground point under a click goes to the WaypointPos slot.
class ClickWaypointInput : public Game::Character::GameInput {
public:
    Game::Character::InputPreset PresetType() const override { return Game::Character::InputPreset::RTS; }
    void UpdateInput(Game::Character::InputArray& inputs) override;
};

// A humanoid body at `position` facing `yaw` degrees, walked by its AIController.
engine::GameObject* BuildWalker(const engine::Vec3& position, float yaw);

void RegisterNavWalkScene();
// The scripted player's clicks: to a point down the sidewalk, then on a dummy.
void AddNavWalkLeg();

}  // namespace content::nav
