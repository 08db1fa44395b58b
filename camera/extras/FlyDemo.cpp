/*
 * Sets local z to Height times the cosine of time over Speed, so a larger Speed swings more
 * slowly.
 */
#include "camera/extras/FlyDemo.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Game::Character {

void FlyDemo::Update() {
    time += static_cast<float>(engine::Time::DeltaTime());
    transform().SetLocalPosition({0, 0, std::cos(time / Speed) * Height});
}

}  // namespace Game::Character
