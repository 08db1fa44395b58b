/*
 * Computes sound effects and music from formulas instead of loading files. Each public method
 * fills a float buffer from sines, filtered noise and decay curves, then Cached makes a clip of it
 * on the first call and hands out that same clip afterwards. Noise starts from a fixed seed per
 * sound, so the samples do not vary between runs. One-shots are faded at both ends; the loops are
 * left unfaded and depend on how their waves or envelopes meet at the seam.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/math/Scalar.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kTau = 2 * math::PI;
constexpr float kRateF = static_cast<float>(AudioSynth::kRate);

struct Noise {
    uint32_t state;
    float operator()() {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 run from 0 to just under 2, so the result lies from -1
        // to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
};

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRateF)); }

// One-pole low-pass: higher `a` keeps more of the highs.
struct LowPass {
    // `y` carries over between calls, so each sound needs its own filter. With a = 0.5, a steady
    // input of 1 gives 0.5, then 0.75.
    float a, y = 0;
    float operator()(float x) { return y += a * (x - y); }
};

// A short fade at both ends keeps one-shots from clicking.
void Fade(std::vector<float>& s, float seconds = 0.004f) {
    // Limited to half the buffer so the two ramps never overlap. For an empty buffer n is 0 and
    // the loop, with its division, is skipped.
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRateF));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

template <typename F>
std::shared_ptr<AudioClip> Cached(std::shared_ptr<AudioClip>& slot, const char* name, F make) {
    // The slot is the caller's static variable: it keeps the clip alive, and `make` runs only
    // while it is empty.
    if (!slot) slot = AudioClip::FromFloats(name, AudioSynth::kRate, make());
    return slot;
}

}  // namespace

std::shared_ptr<AudioClip> AudioSynth::Shot() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "Shot", [] {
        auto s = Buffer(0.35f);
        Noise n{11};
        LowPass lp{0.5f};
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            float crack = lp(n()) * std::exp(-t * 28);
            // The pitch heard is the derivative of (90 - 60t)t, which is 90 - 120t: it falls from
            // 90 Hz to 48 Hz at 0.35 s.
            float thump = std::sin(kTau * (90 - 60 * t) * t) * std::exp(-t * 14);
            s[i] = 0.8f * crack + 0.6f * thump;
        }
        Fade(s);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::Explosion() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "Explosion", [] {
        auto s = Buffer(1.6f);
        Noise n{23};
        LowPass lp{0.08f}, lp2{0.02f};
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            // A small filter factor takes away much of the noise's level; the gains of 2.2 and 4
            // bring it back up.
            float body = lp(n()) * std::exp(-t * 2.8f) * 2.2f;
            float rumble = lp2(n()) * std::exp(-t * 1.5f) * 4.f;
            float boom = std::sin(kTau * (55 - 25 * t) * t) * std::exp(-t * 4);
            // The sum can go well beyond 1; tanh bends it smoothly into range where FromFloats
            // would cut it off flat.
            s[i] = std::tanh(body + rumble + 0.8f * boom);
        }
        Fade(s);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::Hit() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "Hit", [] {
        auto s = Buffer(0.15f);
        Noise n{37};
        LowPass lp{0.25f};
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            // The tone drops as 140 - 600t, from 140 Hz to 50 Hz at the end, while the noise dies
            // away faster and marks the impact.
            s[i] = 0.8f * std::sin(kTau * (140 - 300 * t) * t) * std::exp(-t * 30) + 0.5f * lp(n()) * std::exp(-t * 45);
        }
        Fade(s);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::Footstep() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "Footstep", [] {
        auto s = Buffer(0.09f);
        Noise n{41};
        LowPass lp{0.15f};
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            // By the end of the 0.09 s the noise has decayed to e^-4.95, below one percent.
            s[i] = 0.9f * lp(n()) * std::exp(-t * 55) + 0.3f * std::sin(kTau * 80 * t) * std::exp(-t * 40);
        }
        Fade(s);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::EngineLoop() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "EngineLoop", [] {
        // Whole cycles of every partial in one second, so the loop joins without a click.
        auto s = Buffer(1.f);
        Noise n{53};
        LowPass lp{0.05f};
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            // Runs between 0 and 1 at 28 Hz, half the base pitch, and so moves the gain below
            // between 0.6 and 1.
            float firing = 0.5f + 0.5f * std::sin(kTau * 28 * t);
            float v = 0;
            // Six harmonics from 56 to 336 Hz, each weaker by its number. Whole-number frequencies
            // are what fits the one-second loop; a partial of 56.5 Hz would break the seam.
            for (int h = 1; h <= 6; ++h) v += std::sin(kTau * 56 * h * t) / h;
            s[i] = 0.35f * v * (0.6f + 0.4f * firing) + 0.15f * lp(n());
        }
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::Siren() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "Siren", [] {
        // Frequency swept up and down once per second; the phase is integrated so it stays smooth.
        auto s = Buffer(2.f);
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            // The sine completes one period in the two-second buffer: 1200 Hz at 0.5 s, 600 Hz at
            // 1.5 s.
            float f = 900 + 300 * std::sin(kTau * 0.5f * t);
            // Counted in cycles. The sweep averages 900 Hz, so two seconds add up to about 1800
            // whole cycles and the end meets the start.
            phase += f / kRateF;
            s[i] = 0.5f * static_cast<float>(std::sin(kTau * phase)) + 0.15f * static_cast<float>(std::sin(2 * kTau * phase));
        }
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::Horn() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "Horn", [] {
        // Two reedy tones a minor third apart, as a car horn sounds.
        auto s = Buffer(0.5f);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            float a = std::sin(kTau * 415 * t), b = std::sin(kTau * 494 * t);
            // Taking the signs gives two square waves whose sum is -0.5, 0 or 0.5. With the sines
            // added, the peak stays at or below 0.3 + 0.4 = 0.7.
            float square = (a > 0 ? 0.25f : -0.25f) + (b > 0 ? 0.25f : -0.25f);
            s[i] = 0.6f * square + 0.2f * (a + b);
        }
        // The tones have no decay of their own, so the fade is longer than the default.
        Fade(s, 0.02f);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::UiClick() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "UiClick", [] {
        auto s = Buffer(0.04f);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            s[i] = 0.6f * std::sin(kTau * 1800 * t) * std::exp(-t * 120);
        }
        // At this decay the default 4 ms fade would swallow much of the attack, as the tone is
        // already down to about 62 percent by then.
        Fade(s, 0.001f);
        return s;
    });
}

std::shared_ptr<AudioClip> AudioSynth::MusicLoop() {
    static std::shared_ptr<AudioClip> c;
    return Cached(c, "MusicLoop", [] {
        // Four bars of two seconds: Am, F, C, G as soft pads over a plucked bass.
        const float chords[4][3] = {{220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {196.0f, 261.6f, 329.6f},
                                    {196.0f, 246.9f, 293.7f}};
        const float bass[4] = {110.0f, 87.3f, 130.8f, 98.0f};
        auto s = Buffer(8.f);
        for (size_t i = 0; i < s.size(); ++i) {
            float t = i / kRateF;
            // Keeps the index inside the four chords should rounding bring t / 2 up to 4.
            int bar = std::min(3, static_cast<int>(t / 2));
            float inBar = t - bar * 2;
            float pad = 0;
            for (float f : chords[bar]) pad += std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t);
            // Rises over the first eighth of a second of a bar and falls over the last, so chord
            // changes and the loop seam fall where the sound is near zero.
            float env = std::min(1.f, inBar * 8) * std::min(1.f, (2 - inBar) * 8);
            // Restarts every half second, giving four bass plucks per bar.
            float beat = std::fmod(inBar, 0.5f);
            float pluck = std::sin(kTau * bass[bar] * t) * std::exp(-beat * 6);
            // Three notes of at most 1.3 each make the pad 0.35 at most; with the bass the sum
            // stays near 0.7, below clipping.
            s[i] = 0.09f * pad * env + 0.35f * pluck * env;
        }
        return s;
    });
}

}  // namespace engine
