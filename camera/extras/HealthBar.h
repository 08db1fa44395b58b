#pragma once
// A texture health bar: an empty bar with the full one filling it from below by percent.
#include "engine/render/Rect.h"
#include "core/SingletonRegistered.h"

#include <memory>

namespace engine {
class Texture;
}

namespace Game::Character {

class HealthBar : public RegisteredSingleton<HealthBar> {
public:
    static constexpr const char* kNotInitializedMessage = "HealthBar is not initialized";

    // Position as fractions of the screen width and height, from the top left.
    float PosX = 0.05f;
    float PosY = 0.1f;
    std::shared_ptr<engine::Texture> HealthBarFull;
    std::shared_ptr<engine::Texture> HealthBarEmpty;

    // Percent; a negative value reads as 0.1.
    void SetHealth(float h) { health_ = h < 0 ? 0.1f : h; }
    float Health() const { return health_; }

    // The two rectangles in screen units from the top left.
    engine::Rect EmptyRect(float screenWidth, float screenHeight) const;
    engine::Rect FullRect(float screenWidth, float screenHeight) const;

    void LateUpdate() override;

private:
    float health_ = 0;
};

}  // namespace Game::Character
