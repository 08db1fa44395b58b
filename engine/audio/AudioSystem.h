#pragma once
// The audio device (OpenAL Soft) and the system that advances sources each frame on real time
// and mirrors them to the device when one is open.
#include "engine/scene/System.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

class AudioDevice {
public:
    // Opens the default output device; false (logged) when none opens: sources then run device-less.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // Deletes a clip's device buffer (clip destruction).
    static void ReleaseBuffer(AudioClip& clip);
    // The device buffer for a clip, created on first use (0 without a device).
    static uint32_t BufferFor(AudioClip& clip);
    // Stops and deletes a device voice (no-op for 0); sets it to 0.
    static void ReleaseVoice(uint32_t& alSource);
    // Bumped on every open, so buffers of an earlier device are made again.
    static uint64_t Generation();
};

class AudioSystem : public System {
public:
    static AudioSystem& Get();
    static AudioSystem* Find();
    ~AudioSystem() override;
    int Order() const override { return 900; }
    void OnUpdate(double dt) override;
    // Advances by an explicit real-time step (tests, the frame update).
    void Advance(double realDt);

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    int PlayingCount() const;

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
