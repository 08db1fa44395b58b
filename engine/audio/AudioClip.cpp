/*
 * Turns sound files and generated floats into 16-bit clips. Load reads a whole file and picks the
 * OGG or WAV reader by extension; both readers log and return null for data they refuse. LoadOgg
 * first checks the comment header, then opens the decoder on a growing arena and gathers samples
 * chunk by chunk up to a length cap. Each path ends in the constructor, which settles the rate,
 * the channel count and whole sample frames.
 */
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

// The lower bound of 1 on rate and channels keeps the divisions in samples() and length() away
// from zero.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(1, frequency)), channels_(std::clamp(channels, 1, 2)),
      data_(std::move(samples)) {
    // Drops an incomplete last frame: 7 stereo samples become 6, so left and right stay paired.
    data_.resize(data_.size() - data_.size() % channels_);
}

// The clip cannot be copied, so its device buffer has one owner and is given back here.
AudioClip::~AudioClip() { AudioDevice::ReleaseBuffer(*this); }

namespace {
// The top byte is widened to unsigned before the shift, since 128 or more shifted by 24 does not
// fit a signed int.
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
    // Walks the chunks after the 12-byte file header. Each has a 4-byte tag and a 4-byte size;
    // unknown tags are skipped.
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
            // A size larger than the file is cut to the bytes present, so a truncated file still
            // plays what it has.
            dataSize = std::min<size_t>(size, avail);
        }
        if (size > avail) break;
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    // Format 1 is plain PCM. The variables start at 0, so a file without a format chunk fails here
    // too.
    if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate <= 0 || rate > 384000 ||
        !data) {
        Log::Error("Sound {}: unsupported WAV (PCM 8 or 16 bit, mono or stereo only)", name);
        return nullptr;
    }
    std::vector<int16_t> out;
    if (bits == 16) {
        // An odd last byte is dropped: 5 bytes give 2 samples.
        out.resize(dataSize / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(U16(data + 2 * i));
    } else {
        out.resize(dataSize);
        // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((data[i] - 128) << 8);
    }
    return std::make_shared<AudioClip>(name, rate, channels, std::move(out));
}

namespace {
// The decoder takes all its memory from one arena we own: a damaged file can then neither leak
// what the decoder forgets to free on its error paths nor make it take more than the cap.
constexpr size_t kOggArenaStart = 256 * 1024;
// The arena grows fourfold per try, 256 KiB, 1, 4 and 16 MiB, so a file is opened at most four
// times.
constexpr size_t kOggArenaMax = 16 * 1024 * 1024;
// Longer clips are refused rather than decoded without end from a small hostile file.
constexpr int64_t kOggMaxSeconds = 600;
// Also keeps the file size within int, which the decoder's open call takes.
constexpr size_t kOggMaxBytes = 256 * 1024 * 1024;

// The decoder trusts the comment header's lengths and sizes its buffers from them with int
// arithmetic that overflows. So they are checked first against the packet that holds them, read
// as the decoder reads it: from the second page on, segment by segment, across page boundaries.
bool CommentHeaderFits(const std::vector<uint8_t>& b) {
    std::vector<uint8_t> packet;
    bool done = false;
    int page = 0;
    for (size_t pos = 0; !done && pos + 27 <= b.size(); ++page) {
        if (std::memcmp(&b[pos], "OggS", 4) != 0) return false;
        // The page header is 27 bytes; its last byte counts the segments, and a table with one
        // length byte per segment follows.
        size_t segments = b[pos + 26];
        size_t body = pos + 27 + segments;
        if (body > b.size()) return false;
        size_t at = body;
        for (size_t i = 0; i < segments; ++i) {
            size_t len = b[pos + 27 + i];
            if (at + len > b.size()) return false;
            // The first page carries the identification header and is only stepped over.
            if (page >= 1 && !done) {
                packet.insert(packet.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                              b.begin() + static_cast<std::ptrdiff_t>(at + len));
                // A length of 255 means the packet goes on; a smaller one ends it. A packet of 300
                // bytes is 255 + 45, one of 510 is 255 + 255 + 0.
                if (len < 255) done = true;
            }
            at += len;
        }
        pos = at;
    }
    if (!done) return false;
    size_t off = 7;  // packet type 3 and "vorbis"
    auto length = [&](size_t perItem, uint32_t& out) {
        if (packet.size() < off + 4) return false;
        out = U32(&packet[off]);
        off += 4;
        // Dividing the remainder avoids a product that could overflow: with 10 bytes left and 4
        // per item, at most 2 items pass.
        return out <= (packet.size() - off) / perItem;
    };
    uint32_t vendor = 0, count = 0;
    if (packet.size() < off || !length(1, vendor)) return false;
    off += vendor;
    // Each comment needs at least its 4-byte length, so this bounds the loop below by the packet's
    // size.
    if (!length(4, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t len = 0;
        if (!length(1, len)) return false;
        off += len;
    }
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::vector<uint8_t>& b, const std::string& name) {
    if (b.empty() || b.size() > kOggMaxBytes || !CommentHeaderFits(b)) {
        Log::Error("Sound {}: unreadable OGG", name);
        return nullptr;
    }
    std::vector<char> arena(kOggArenaStart);
    stb_vorbis* v = nullptr;
    int error = 0;
    for (;;) {
        // The decoder lives inside the arena, which must therefore stay unchanged while v is open.
        // It is resized only after a failed open.
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, &alloc);
        // Only running out of memory is worth another try; other errors would come back with a
        // larger arena.
        if (v || error != VORBIS_outofmem || arena.size() >= kOggArenaMax) break;
        arena.assign(arena.size() * 4, 0);
    }
    if (!v) {
        Log::Error("Sound {}: unreadable OGG", name);
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    if (channels < 1 || channels > 2 || rate <= 0 || rate > 384000) {
        stb_vorbis_close(v);
        Log::Error("Sound {}: unsupported OGG (mono or stereo only)", name);
        return nullptr;
    }
    // At 48000 Hz stereo this is 600 * 48000 * 2 = 57,600,000 samples.
    const size_t maxSamples = static_cast<size_t>(kOggMaxSeconds) * rate * channels;
    std::vector<int16_t> samples;
    short chunk[4096 * 2];
    for (;;) {
        // The last argument counts shorts while the result counts frames per channel, hence the
        // multiplication below.
        int frames = stb_vorbis_get_samples_short_interleaved(v, channels, chunk, 4096 * channels);
        if (frames <= 0) break;
        size_t n = static_cast<size_t>(frames) * channels;
        if (samples.size() + n > maxSamples) {
            stb_vorbis_close(v);
            Log::Error("Sound {}: OGG longer than {} s refused", name, kOggMaxSeconds);
            return nullptr;
        }
        samples.insert(samples.end(), chunk, chunk + n);
    }
    stb_vorbis_close(v);
    // A stream can open and still yield no sound.
    if (samples.empty()) {
        Log::Error("Sound {}: unreadable OGG", name);
        return nullptr;
    }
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
    // Case does not matter, so ".OGG" counts; any other extension goes to the WAV reader.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".ogg") == 0) return LoadOgg(bytes, path);
    return LoadWav(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(const std::string& name, int frequency, const std::vector<float>& mono) {
    std::vector<int16_t> s(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        // Clamping would let NaN through to the rounding, so non-finite samples become silence.
        float v = std::isfinite(mono[i]) ? std::clamp(mono[i], -1.f, 1.f) : 0.f;
        // Scaling by 32767 maps 1 to 32767 and -1 to -32767, both within 16 bits.
        s[i] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return std::make_shared<AudioClip>(name, frequency, 1, std::move(s));
}

}  // namespace engine
