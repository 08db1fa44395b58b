#pragma once
// The directional light (the sun). The first enabled one lights the scene; it shines along its
// object's forward.
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class LightType { Directional };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.89f, 1};
    float intensity = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;

    // The light that shines (the first enabled one), or null.
    static Light* Sun();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
