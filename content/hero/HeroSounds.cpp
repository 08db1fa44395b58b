#include "content/hero/HeroSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"

#include <cmath>
#include <string>

namespace content::hero {

namespace {

constexpr int kRate = engine::AudioSynth::kRate;
constexpr double kStepSeconds = 0.6;

// The synthesised step, scaled and padded with silence to one step's length.
std::shared_ptr<engine::AudioClip> PaddedStep(const std::string& name, float gain) {
    const auto step = engine::AudioSynth::Footstep();
    std::vector<float> out(size_t(kStepSeconds * kRate), 0.f);
    const auto& data = step->Data();
    const size_t frames = std::min(out.size(), size_t(step->samples()));
    for (size_t i = 0; i < frames; ++i) out[i] = gain * float(data[i * size_t(step->channels())]) / 32768.f;
    return engine::AudioClip::FromFloats(name, kRate, out);
}

// A wash of noise that swells and fades, then silence.
std::shared_ptr<engine::AudioClip> Splash(const std::string& name, uint32_t seed) {
    std::vector<float> out(size_t(kStepSeconds * 1.5 * kRate), 0.f);
    const size_t sound = size_t(0.35 * kRate);
    uint32_t x = seed;
    float low = 0;
    for (size_t i = 0; i < sound; ++i) {
        x = x * 1664525u + 1013904223u;
        const float noise = float(x >> 8) / float(1u << 24) * 2.f - 1.f;
        low += (noise - low) * 0.25f;  // a soft, watery hiss
        const float t = float(i) / float(sound);
        out[i] = low * 0.6f * std::sin(t * 3.14159f) * (1.f - t * 0.5f);
    }
    return engine::AudioClip::FromFloats(name, kRate, out);
}

// Heavy breathing, one breath in and out, looping seamlessly: breathy noise through a soft
// low-pass, the inhale higher and shorter than the exhale.
std::shared_ptr<engine::AudioClip> Breath() {
    constexpr double kIn = 0.55, kGap = 0.1, kOut = 0.75, kRest = 0.2;
    std::vector<float> out(size_t((kIn + kGap + kOut + kRest) * kRate), 0.f);
    uint32_t x = 23u;
    float low = 0, lower = 0;
    auto phase = [&](size_t from, double seconds, float bright, float gain) {
        const size_t n = size_t(seconds * kRate);
        for (size_t i = 0; i < n && from + i < out.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            const float noise = float(x >> 8) / float(1u << 24) * 2.f - 1.f;
            low += (noise - low) * bright;
            lower += (low - lower) * 0.5f;
            const float t = float(i) / float(n);
            out[from + i] = (low - lower * 0.6f) * gain * std::sin(t * 3.14159f);
        }
    };
    phase(0, kIn, 0.35f, 0.5f);
    phase(size_t((kIn + kGap) * kRate), kOut, 0.18f, 0.6f);
    return engine::AudioClip::FromFloats("HeroBreathing", kRate, out);
}

// Wind: noise through two soft low-passes, swelling in two gusts over the clip. The swell ends
// where it starts, so a replay joins on without a bump.
std::shared_ptr<engine::AudioClip> Wind() {
    constexpr double kSeconds = 2.0;
    std::vector<float> out(size_t(kSeconds * kRate), 0.f);
    uint32_t x = 41u;
    float low = 0, lower = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        const float noise = float(x >> 8) / float(1u << 24) * 2.f - 1.f;
        low += (noise - low) * 0.08f;
        lower += (low - lower) * 0.3f;
        const float t = float(i) / float(out.size());
        const float swell = 0.7f - 0.3f * std::cos(t * 4.f * 3.14159f);
        out[i] = lower * 1.6f * swell;
    }
    // Short fades at the ends hide the seam of the noise.
    const size_t fade = size_t(0.02 * kRate);
    for (size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    return engine::AudioClip::FromFloats("HeroFlightWind", kRate, out);
}

}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> FlightClips() {
    static const std::vector<std::shared_ptr<engine::AudioClip>> clips{Wind()};
    return clips;
}

std::shared_ptr<engine::AudioClip> BreathingClip() {
    static const std::shared_ptr<engine::AudioClip> clip = Breath();
    return clip;
}

std::vector<std::shared_ptr<engine::AudioClip>> FootstepClips() {
    static const std::vector<std::shared_ptr<engine::AudioClip>> clips{PaddedStep("HeroStepLeft", 0.9f),
                                                                       PaddedStep("HeroStepRight", 0.75f)};
    return clips;
}

std::vector<std::shared_ptr<engine::AudioClip>> SplashClips() {
    static const std::vector<std::shared_ptr<engine::AudioClip>> clips{Splash("HeroSplash1", 7u), Splash("HeroSplash2", 11u)};
    return clips;
}

}  // namespace content::hero
