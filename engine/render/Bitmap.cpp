#include "engine/render/Bitmap.h"

#include "engine/core/Log.h"

#include <cstring>
#include <string_view>
#include <fstream>
#include <iterator>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
// Beyond any texture or icon the game uses; a larger header is refused before decoding.
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

// The decoder sizes its buffer for the data chunks from their claimed lengths before reading them,
// so a claim longer than the file is refused first. Chunks after the last whole one are ignored.
bool PngChunksFit(const std::vector<uint8_t>& b) {
    for (size_t pos = 8; pos + 8 <= b.size();) {
        uint32_t length = static_cast<uint32_t>(b[pos]) << 24 | b[pos + 1] << 16 | b[pos + 2] << 8 | b[pos + 3];
        if (length > b.size() - pos - 8) return false;
        if (std::memcmp(&b[pos + 4], "IEND", 4) == 0) return true;
        pos += 12 + static_cast<size_t>(length);
    }
    return true;
}

// Only the formats the game reads reach the decoder; its readers of the others (portable pixmaps,
// PSD, GIF, HDR, PIC) have known memory faults. TGA has no signature: its header is checked.
bool SupportedFormat(const std::vector<uint8_t>& b) {
    auto starts = [&](std::string_view magic) {
        return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n")) return PngChunksFit(b);
    if (starts("\xff\xd8\xff") || starts("BM")) return true;
    if (b.size() < 18) return false;
    const uint8_t colorMap = b[1], type = b[2], bits = b[16];
    const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    return colorMap <= 1 && knownType && (bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32);
}
}  // namespace

void Bitmap::FlipVertically() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[y * row];
        uint8_t* b = &pixels[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

std::optional<Bitmap> Bitmap::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::Error("Image decode: no data");
        return std::nullopt;
    }
    if (!SupportedFormat(bytes)) {
        Log::Error("Image decode failed: not a PNG, JPEG, BMP or TGA image");
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    // The header is checked first: the decoder would allocate (and fill) whatever size it claims.
    // A header it cannot read it may still decode leniently, so that is refused too.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
        Log::Error("Image decode failed: {}", stbi_failure_reason() ? stbi_failure_reason() : "unreadable header");
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<int64_t>(w) * h > kMaxPixels) {
        Log::Error("Image decode refused: {} x {} pixels is empty or too large", w, h);
        return std::nullopt;
    }
    uint8_t* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Image decode failed: {}", stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<int64_t>(w) * h > kMaxPixels) {
        stbi_image_free(data);
        Log::Error("Image decode refused: {} x {} pixels is empty or too large", w, h);
        return std::nullopt;
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Bitmap> Bitmap::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Image {} cannot be read", path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

std::vector<uint8_t> Bitmap::EncodePng(const Bitmap& image) {
    std::vector<uint8_t> out;
    if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return out;
}

bool Bitmap::SavePng(const Bitmap& image, const std::string& path) {
    std::vector<uint8_t> png = EncodePng(image);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("Screenshot {} cannot be written", path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
