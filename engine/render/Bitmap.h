#pragma once
// Decoded pixels (8-bit RGBA, first row at the top as files store them) and PNG encode/decode
// (the game's downloaded icons, screenshots).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel (x, y) counted from the top-left.
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    void FlipVertically();

    // PNG, JPEG, BMP, TGA; none (logged) for other formats, unreadable or malformed data, and
    // pictures over 16384 pixels a side or 64 M pixels.
    static std::optional<Bitmap> Decode(const std::vector<uint8_t>& bytes);
    static std::optional<Bitmap> Load(const std::string& path);
    static std::vector<uint8_t> EncodePng(const Bitmap& image);
    static bool SavePng(const Bitmap& image, const std::string& path);
};

}  // namespace engine
