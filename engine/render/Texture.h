#pragma once
// A 2D texture: pixels kept on the CPU and uploaded when a context draws it. A render texture is
// a target a camera draws into (the mini-map) and that can then be drawn as a texture.
#include "engine/render/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };
enum class TextureFormat { RGBA8, R8 };

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromBitmap(const Bitmap& image, const std::string& name = "");
    // None (logged) when the file cannot be read or decoded.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // A 1x1 white texture.
    static std::shared_ptr<Texture> White();

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Rows bottom-up (GL order); 4 bytes per pixel for RGBA8, 1 for R8 (drawn as coverage: white
    // with that alpha, as glyph atlases are).
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Call after changing the pixels so the next draw uploads them.
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }
    virtual bool IsRenderTexture() const { return false; }
    // A number naming this texture for code that keeps plain ids (UI sprites); never 0.
    uint32_t Id() const { return id_; }
    // The live texture with this id, or null.
    static Texture* Find(uint32_t id);

    // Backend handle (0 until first drawn).
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
    uint64_t gpuOwner = 0;  // which backend made the handle

protected:
    int width_, height_;
    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint32_t id_;
};

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    bool IsRenderTexture() const override { return true; }
    // Backend framebuffer and depth buffer.
    uint32_t gpuFramebuffer = 0;
    uint32_t gpuDepth = 0;
};

}  // namespace engine
