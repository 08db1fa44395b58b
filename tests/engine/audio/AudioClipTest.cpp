/*
 * Checks that WAV and OGG bytes decode into 16-bit clips with the right shape, that damaged input
 * yields a null clip, and that the synthesised effects have their expected lengths and can be
 * heard. WAV input is built in memory by a small writer, so a bad case can differ from a good file
 * in one field. OGG input is read from seed files in the source tree. The tests share no state and
 * can run in any order.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

using namespace engine;

namespace {
// Writes a 44-byte header followed by the data. The arguments are not checked, so the tests can
// also produce headers that a loader has to refuse.
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    // RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the data.
    u32(36 + static_cast<uint32_t>(data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is uncompressed PCM.
    u16(1);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: stereo 16-bit at 8000 Hz gives 32000 and 4.
    u32(rate * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}
}  // namespace

TEST(AudioClipTest, WavFilesDecodeAndMalformedOnesAreRefused) {
    // Samples are little-endian: 00 80 is -32768 and FF 7F is 32767, the two ends of the range.
    // Eight bytes over two channels of two bytes make 2 samples, as samples() counts per channel.
    auto stereo = AudioClip::LoadWav(Wav(2, 8000, 16, {0x00, 0x80, 0xFF, 0x7F, 1, 0, 2, 0}), "s");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), 2);
    EXPECT_EQ(stereo->Data()[0], -32768);
    EXPECT_EQ(stereo->Data()[1], 32767);
    EXPECT_DOUBLE_EQ(stereo->length(), 2.0 / 8000);
    // 8-bit WAV is unsigned with silence at 128, so 128 becomes 0 and 0 becomes the lowest 16-bit
    // value.
    auto eight = AudioClip::LoadWav(Wav(1, 11025, 8, {128, 255, 0}), "e");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->Data()[0], 0);
    EXPECT_EQ(eight->Data()[2], -32768);

    struct Bad {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    auto truncatedHeader = Wav(1, 8000, 16, {1, 2});
    // 20 bytes hold the 12-byte RIFF header and the 8-byte chunk header, so the format chunk's
    // contents are missing entirely.
    truncatedHeader.resize(20);
    const Bad bad[] = {
        {"empty", {}},
        {"not RIFF", std::vector<uint8_t>(64, 'x')},
        {"24-bit", Wav(1, 8000, 24, {1, 2, 3})},
        {"six channels", Wav(6, 8000, 16, {1, 2})},
        {"zero rate", Wav(1, 0, 16, {1, 2})},
        {"cut inside the format chunk", truncatedHeader},
    };
    for (const Bad& b : bad) EXPECT_FALSE(AudioClip::LoadWav(b.bytes, b.label)) << b.label;
    // A data chunk that claims more than the file holds keeps what is there.
    auto lying = Wav(1, 8000, 16, {1, 0, 2, 0});
    // Byte 40 is the low byte of the data size, which goes from 4 to 255. The 4 bytes really there
    // are still 2 mono samples.
    lying[40] = 0xFF;
    auto clipped = AudioClip::LoadWav(lying, "lying");
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->samples(), 2);
    EXPECT_FALSE(AudioClip::LoadOgg({1, 2, 3, 4}, "noise"));
}

TEST(AudioClipTest, SynthesisedEffectsHaveTheirLengthsAndAreAudible) {
    struct Case {
        const char* name;
        std::shared_ptr<AudioClip> clip;
        double length;
    };
    const Case cases[] = {
        {"shot", AudioSynth::Shot(), 0.35},         {"explosion", AudioSynth::Explosion(), 1.6},
        {"hit", AudioSynth::Hit(), 0.15},           {"footstep", AudioSynth::Footstep(), 0.09},
        {"engine", AudioSynth::EngineLoop(), 1.0},  {"siren", AudioSynth::Siren(), 2.0},
        {"click", AudioSynth::UiClick(), 0.04},     {"music", AudioSynth::MusicLoop(), 8.0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.clip) << c.name;
        EXPECT_NEAR(c.clip->length(), c.length, 1e-3) << c.name;
        int peak = 0;
        // Widened to int first, as the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : c.clip->Data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // 3000 is about a tenth of full scale, enough to tell a real sound from silence or faint
        // noise.
        EXPECT_GT(peak, 3000) << c.name;
    }
    EXPECT_EQ(AudioSynth::Shot(), AudioSynth::Shot());  // built once
}

namespace {
// A file that cannot be opened gives an empty vector and no error, so callers must check that they
// got any bytes.
std::vector<uint8_t> ReadBytes(const std::string& name) {
    std::ifstream in(std::string(HEROCITY_SOURCE_DIR) + "/fuzz/corpus/ogg_clip/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

// The OGG seeds of the fuzz corpus: two real clips, and inputs the fuzzer found that made the
// decoder leak, write past its buffers or convert out of range.
TEST(AudioClipTest, OggClipsDecodeAndDamagedOnesAreRefused) {
    auto mono = AudioClip::LoadOgg(ReadBytes("mono-8k.ogg"), "mono");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 8000);
    EXPECT_EQ(mono->samples(), 800);
    auto stereo = AudioClip::LoadOgg(ReadBytes("stereo-11k.ogg"), "stereo");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), 300);

    for (const char* found : {"found-setup-leak", "found-comment-length", "found-codebook-float-cast"}) {
        std::vector<uint8_t> bytes = ReadBytes(found);
        // An empty input would be refused too, so without this check a missing seed would pass
        // unnoticed.
        ASSERT_FALSE(bytes.empty()) << found;
        EXPECT_FALSE(AudioClip::LoadOgg(bytes, found)) << found;
    }
    // A comment that claims more bytes than its packet holds is refused before decoding.
    std::vector<uint8_t> lying = ReadBytes("mono-8k.ogg");
    // 0 stands for not found, which is unambiguous because an OGG file starts with its page marker
    // and not with a packet.
    size_t comment = 0;
    for (size_t i = 0; i + 7 <= lying.size(); ++i)
        if (lying[i] == 3 && std::memcmp(&lying[i + 1], "vorbis", 6) == 0) comment = i;
    ASSERT_GT(comment, 0u);
    // The vendor length is the 4 bytes after the packet type and the word vorbis, 7 bytes in. All
    // ones make it 4294967295, far more than the file holds.
    for (int i = 0; i < 4; ++i) lying[comment + 7 + i] = 0xFF;  // vendor length
    EXPECT_FALSE(AudioClip::LoadOgg(lying, "lying"));
}
