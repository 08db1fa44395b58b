/*
 * Runs a siren sound, two alternating lights and two alternating marks while a dummy driver is
 * found in the car. Init prepares the sound and delays the search; InitDummyDriver starts
 * everything, with the lights paced by FixedUpdate and the marks by a routine counting frames.
 * DeInit returns to the dark, silent state, and is also what the driver's exit event calls.
 */
#include "vehicles/PoliceSiren.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"

namespace Game::Vehicle {

void PoliceSiren::Awake() {
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { ChangeLight(); }, ChangeLightTime);
    DeInit();
}

void PoliceSiren::Init() {
    if (engine::AudioSource* s = SirenAudioSource.Get(); s && SirenSound) {
        s->SetClip(SirenSound);
        s->loop = true;
    }
    // Drops a start still pending from an earlier Init, so two quick calls lead to one search.
    CancelInvoke("InitDummyDriver");
    Invoke("InitDummyDriver", 0.2, [this] { InitDummyDriver(); });
}

void PoliceSiren::InitDummyDriver() {
    engine::GameObject* car = &gameObject();
    // The search starts from the vehicle when there is one above, since the driver may sit in
    // another branch than the siren.
    if (auto* vehicle = gameObject().GetComponentInParent<DrivableVehicle>()) car = &vehicle->gameObject();
    DummyDriver* driver = car->GetComponentInChildren<DummyDriver>();
    currentDummyDriver = driver;
    if (!driver || !gameObject().ActiveInHierarchy()) return;
    // The event may outlive the siren; the weak reference turns a late call into nothing.
    engine::Weak<PoliceSiren> self = this;
    exitHandle = driver->DummyExitEvent.Add([self] {
        if (PoliceSiren* s = self.Get()) s->DeInit();
    });
    if (engine::AudioSource* s = SirenAudioSource.Get()) s->Play();
    // Lights at once, then every period.
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { ChangeLight(); }, ChangeLightTime);
    // From the dark state the first toggle lights red and leaves blue off.
    ChangeLight();
    marks_ = StartRoutine(Marks());
    working = true;
}

void PoliceSiren::ChangeLight() {
    activeRedLight = !activeRedLight;
    if (engine::GameObject* red = RedLight.Get()) red->SetActive(activeRedLight);
    if (engine::GameObject* blue = BlueLight.Get()) blue->SetActive(!activeRedLight);
}

void PoliceSiren::FixedUpdate() {
    if (working && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

engine::Routine PoliceSiren::Marks() {
    while (true) {
        activeRedMark = !activeRedMark;
        if (engine::GameObject* red = RedMark.Get()) red->SetActive(activeRedMark);
        if (engine::GameObject* blue = BlueMark.Get()) blue->SetActive(!activeRedMark);
        // Counted in frames, not seconds: 15 frames last a quarter of a second at 60 frames per
        // second.
        for (int i = 0; i < ChangeMarkerWaitingFrame; ++i) co_await engine::NextFrame();
    }
}

void PoliceSiren::DeInit() {
    if (engine::AudioSource* s = SirenAudioSource.Get()) {
        s->Stop();
        s->SetClip(nullptr);
    }
    for (auto* part : {&BlueLight, &RedLight, &BlueMark, &RedMark})
        if (engine::GameObject* go = part->Get()) go->SetActive(false);
    // Unsubscribes before the handle and driver are forgotten, as both are needed to remove the
    // callback.
    if (DummyDriver* driver = currentDummyDriver.Get(); driver && exitHandle) driver->DummyExitEvent.Remove(exitHandle);
    exitHandle = {};
    currentDummyDriver.Reset();
    working = false;
    activeRedLight = activeRedMark = false;
    if (marks_) StopRoutine(marks_);
    marks_ = {};
}

}  // namespace Game::Vehicle
