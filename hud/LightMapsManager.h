#pragma once
// The scene's baked-lighting sets (day, night, dawn or dusk). Our renderer bakes nothing, so a set
// is the scene-wide light it stands for: the ambient light and the sky's colours.
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"

#include <vector>

enum class LightingModes { Day = 0, Night = 1, DawnDusk = 2 };

struct LightMapInfo {
    engine::Color ambientLight{0.38f, 0.40f, 0.45f, 1};
    engine::Color skyTopColor{0.23f, 0.45f, 0.80f, 1};
    engine::Color skyHorizonColor{0.70f, 0.80f, 0.92f, 1};
    engine::Color skyGroundColor{0.35f, 0.34f, 0.32f, 1};
};

class LightMapsManager : public engine::Behaviour {
public:
    static inline LightingModes LightingMode = LightingModes::Day;
    // Indexed by LightingModes.
    std::vector<LightMapInfo> Infos;

    // The next mode, as Switch() does.
    void OnEnable() override { Switch(); }
    // The sets belong to this manager's scene: the lighting from before the first switch comes
    // back, so the next scene does not inherit them.
    void OnDestroy() override;
    // The scene's lighting becomes that set; nothing for an index past the sets.
    void Switch(int index);
    // Advances the mode by one, back to Day past the last set, and switches to it.
    void Switch();
    // The set last applied, -1 before any.
    int Applied() const { return applied_; }

private:
    int applied_ = -1;
    LightMapInfo before_;
};
