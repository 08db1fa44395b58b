/*
 * Forwards axis and button queries by name to the engine's input, and panel requests to the panel
 * manager. It holds no state of its own. Vehicle kinds are first translated to control kinds and
 * then take the same route as a direct request.
 */
#include "hud/Controls.h"

#include "engine/input/Input.h"
#include "hud/ControlsPanelManager.h"

namespace Game::GlobalComponent {

float Controls::GetAxis(const std::string& name) {
    return engine::Input::GetAxis(name);
}
bool Controls::GetButton(const std::string& name) {
    return engine::Input::GetButton(name);
}
bool Controls::GetButtonDown(const std::string& name) {
    return engine::Input::GetButtonDown(name);
}

bool Controls::GetButtonUp(const std::string& name) {
    return engine::Input::GetButtonUp(name);
}

void Controls::SetControlsByType(ControlsType controlsType) {
    // Without a manager the request is dropped, not remembered, so it has to be made again once
    // one exists.
    if (auto* manager = ControlsPanelManager::Instance()) manager->SwitchPanel(controlsType);
}

void Controls::SetControlsSubPanel(ControlsType controlsType, int index) {
    if (auto* manager = ControlsPanelManager::Instance()) manager->SwitchSubPanel(controlsType, index);
}

void Controls::SetControlsByVehicle(Game::Vehicle::VehicleType vehicleType) {
    using Game::Vehicle::VehicleType;
    // The two enums name some kinds differently, so the mapping is spelled out: Motorbike gives
    // Moto, while Bicycle gives Bike.
    switch (vehicleType) {
        case VehicleType::Car:
            SetControlsByType(ControlsType::Car);
            break;
        case VehicleType::Motorbike:
            SetControlsByType(ControlsType::Moto);
            break;
        case VehicleType::Bicycle:
            SetControlsByType(ControlsType::Bike);
            break;
        case VehicleType::Tank:
            SetControlsByType(ControlsType::Tank);
            break;
        case VehicleType::Copter:
            SetControlsByType(ControlsType::Copter);
            break;
        case VehicleType::Mech:
            SetControlsByType(ControlsType::Mech);
            break;
        // A vehicle kind added without a case here keeps whatever panel was showing.
        default:
            break;
    }
}

}  // namespace Game::GlobalComponent
