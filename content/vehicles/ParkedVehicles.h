#pragma once
// Keeps the city's parking places filled while their sectors are active: a pooled vehicle is
// parked on every free place near the viewer (the vehicles leave by themselves, 10 s after their
// sector goes inactive). Also parks one on request beside a point, for the scripted player.
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace content::vehicles {

class ParkedVehicles : public engine::Behaviour {
public:
    struct Place {
        engine::Vec3 position{0.f};
        float yaw = 0.f;
        std::string templateName;
        engine::Weak<engine::GameObject> vehicle;
    };
    std::vector<Place> Places;
    float RefillPeriod = 2.f;
    // Parked vehicles alive at once at most (each is a body with four wheels).
    int MaxParked = 24;

    static ParkedVehicles* Instance();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Parks a pooled vehicle of that template on a free place; none when the place is taken.
    engine::GameObject* Park(const std::string& templateName, const engine::Vec3& position, float yaw);
    // Fills the free places of the active sectors.
    void Refill();

private:
    std::unique_ptr<SlowUpdateProc> refill_;
};

}  // namespace content::vehicles
