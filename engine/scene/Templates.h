#pragma once
// Templates are named recipes that build an object hierarchy. Each has a prototype (built once,
// never active, running no hooks) that code can hold and inspect; copying builds a new hierarchy
// named "<name>(Clone)", running its creation and enable hooks before the call returns.
#include "engine/math/Types.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Templates {
public:
    using Recipe = std::function<void(GameObject& root)>;

    static void Register(const std::string& name, Recipe recipe);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // The prototype object of a template (none for an unknown name, logged).
    static GameObject* Get(const std::string& name);

    // A copy of the template, or of the template `original` was made from.
    static GameObject* Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

    // Drops the prototypes (registrations stay); used when the world is reset.
    static void ClearPrototypes();

private:
    static GameObject* Build(const std::string& name, const std::string& cloneName, const Vec3* pos, const Quat* rot,
                             Transform* parent);
};

inline GameObject* Instantiate(const GameObject* original, const Vec3& p, const Quat& r, Transform* parent = nullptr) {
    return Templates::Instantiate(original, p, r, parent);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return Templates::Instantiate(original, parent);
}

}  // namespace engine
