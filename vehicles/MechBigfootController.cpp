/*
 * Adds side-turn buttons and turn sounds to the walking mech. Footsteps starts a turn sound first
 * and then calls the base version, which counts down the timer set here and holds back the steps
 * until it runs out.
 */
#include "vehicles/MechBigfootController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "hud/VehicleControlPanels.h"

#include <stdexcept>

namespace TorvaleGames::Mech {

void MechBigfootController::Init(Game::Vehicle::DrivableVehicle* vehicle) {
    MechController::Init(vehicle);
    try {
        Game::GlobalComponent::MechControlPanel::Instance()->EnableToSideRotationButtons();
    } catch (const std::runtime_error& e) {
        // A scene without the HUD still walks: the turn buttons' names can be pressed elsewhere.
        static bool warned = false;
        if (!warned) engine::Log::Warning("{}", e.what());
        warned = true;
    }
}

void MechBigfootController::Footsteps() {
    auto playTurn = [this](const std::shared_ptr<engine::AudioClip>& clip) {
        engine::AudioSource* source = EngineAudioSource.Get();
        if (!source || !clip) return;
        source->Stop();
        source->SetClip(clip);
        source->pitch = 1.f;
        source->Play();
        // The stop above also drops a footstep still waiting to start, so its start time is
        // forgotten too.
        scheduledStart_ = -1.0;
        timerForSpecialSound = float(clip->length());
    };
    if (timerForSpecialSound <= 0.f && (inputs_.right90 || inputs_.left90)) playTurn(toSideRotation);
    // A side-turn sound started just above has already set the timer, so the two sounds cannot
    // start in the same step.
    if (inputs_.move.y <= turnBackInputValue && timerForSpecialSound <= 0.f) playTurn(toBackRotation);
    MechController::Footsteps();
}

}  // namespace TorvaleGames::Mech
