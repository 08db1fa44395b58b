#pragma once
// Sound data: 16-bit PCM, mono or stereo, from WAV or OGG files or made in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // None (logged) for unreadable or malformed data.
    static std::shared_ptr<AudioClip> LoadWav(const std::vector<uint8_t>& bytes, const std::string& name = "");
    static std::shared_ptr<AudioClip> LoadOgg(const std::vector<uint8_t>& bytes, const std::string& name = "");
    // By the file's extension (.wav or .ogg).
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Mono float samples in -1..1 (clipped).
    static std::shared_ptr<AudioClip> FromFloats(const std::string& name, int frequency, const std::vector<float>& mono);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel).
    int64_t samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
    double length() const { return static_cast<double>(samples()) / frequency_; }
    const std::vector<int16_t>& Data() const { return data_; }

    // Device buffer (0 until first played on a device).
    uint32_t alBuffer = 0;
    uint64_t alDevice = 0;

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<int16_t> data_;
};

}  // namespace engine
