#pragma once
// Null-safe operations on scene objects: each does nothing, or answers false, without an object.
namespace engine {
class GameObject;
}

namespace Game::Character::Utils {

class Debug {
public:
    // Enables or disables every mesh renderer on the object and below it (inactive children only
    // when asked).
    static void SetVisible(engine::GameObject* object, bool visible, bool includeInactive);
    static bool IsActive(const engine::GameObject* object);
    static void SetActive(engine::GameObject* object, bool active);
    // While the game runs the deferred destruction; outside a frame at once.
    static void Destroy(engine::GameObject* object, bool allowDestroyingAssets);
};

}  // namespace Game::Character::Utils
