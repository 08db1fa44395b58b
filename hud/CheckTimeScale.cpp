/*
 * Polls the time scale each frame and touches the audio source only when its enabled state has to
 * change.
 */
#include "hud/CheckTimeScale.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void CheckTimeScale::Update() {
    if (!aud_) aud_ = gameObject().GetComponent<engine::AudioSource>();
    engine::AudioSource* source = aud_.Get();
    if (!source) return;
    const bool running = engine::Time::TimeScale() != 0.0;
    if (source->Enabled() != running) source->SetEnabled(running);
}
