#pragma once
// Passers-by riding the sidewalks: on a skateboard (standing sideways), a hoverboard, a gyro board
// or a small bicycle (feet on the pedals, hands on the bar). Each ride is a walker's behaviour of
// its own, with the ride it shows and the one it leaves lying when it gets off.
#include "combat/HumanoidBehaiviour.h"

#include <string>
#include <vector>

namespace content::people {

struct Rider {
    Game::Enemy::HumanoidBehaiviour ride;
    const char* character;  // the template of the riding passer-by
    const char* behaviour;  // the template of its walker's behaviour
    const char* dropped;    // the template of the ride left lying
    float speed;            // metres per second
};

const std::vector<Rider>& Riders();

// The riders' templates (after the people's own) and their summary line.
void RegisterRidingPeople();
// "riders: <n> rode by, <n> rides left lying"
std::string RidersSummaryLine();

}  // namespace content::people
