#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stb_vorbis.h>

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(1, frequency)), channels_(std::clamp(channels, 1, 2)),
      data_(std::move(samples)) {
    data_.resize(data_.size() - data_.size() % channels_);
}

AudioClip::~AudioClip() { AudioDevice::ReleaseBuffer(*this); }

namespace {
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::vector<uint8_t>& b, const std::string& name) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        Log::Error("Sound {}: not a WAV file", name);
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        size_t avail = b.size() - pos - 8;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(size, avail);
        }
        if (size > avail) break;
        pos += 8 + size + (size & 1);
    }
    if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate <= 0 || rate > 384000 ||
        !data) {
        Log::Error("Sound {}: unsupported WAV (PCM 8 or 16 bit, mono or stereo only)", name);
        return nullptr;
    }
    std::vector<int16_t> out;
    if (bits == 16) {
        out.resize(dataSize / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(U16(data + 2 * i));
    } else {
        out.resize(dataSize);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((data[i] - 128) << 8);
    }
    return std::make_shared<AudioClip>(name, rate, channels, std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::vector<uint8_t>& b, const std::string& name) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    if (b.empty() || b.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &out);
    if (frames <= 0 || !out || channels < 1 || channels > 2) {
        free(out);
        Log::Error("Sound {}: unreadable OGG", name);
        return nullptr;
    }
    std::vector<int16_t> samples(out, out + static_cast<size_t>(frames) * channels);
    free(out);
    return std::make_shared<AudioClip>(name, rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Sound {} cannot be read", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".ogg") == 0) return LoadOgg(bytes, path);
    return LoadWav(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(const std::string& name, int frequency, const std::vector<float>& mono) {
    std::vector<int16_t> s(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        float v = std::isfinite(mono[i]) ? std::clamp(mono[i], -1.f, 1.f) : 0.f;
        s[i] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return std::make_shared<AudioClip>(name, frequency, 1, std::move(s));
}

}  // namespace engine
