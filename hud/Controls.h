#pragma once
// The game's front door to the named virtual axes and buttons that the on-screen controls (and
// the desktop bindings) publish.
#include "hud/ControlsType.h"
#include "vehicles/VehicleType.h"

#include <string>

namespace Game::GlobalComponent {

class Controls {
public:
    // 0 when nothing publishes the axis.
    static float GetAxis(const std::string& name);
    // False when nothing publishes the button.
    static bool GetButton(const std::string& name);
    // True only in the frame the button went down.
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // Shows the control panel of that kind.
    static void SetControlsByType(ControlsType controlsType);
    // Shows sub-panel `index` of the panel of that kind.
    static void SetControlsSubPanel(ControlsType controlsType, int index);
    // The panel of a vehicle kind; kinds without one leave the panel as it is.
    static void SetControlsByVehicle(Game::Vehicle::VehicleType vehicleType);
};

}  // namespace Game::GlobalComponent
