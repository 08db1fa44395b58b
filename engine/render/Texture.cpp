/*
 * Keeps texture pixels on the CPU and lets code find a live texture by a plain number.
 * Construction enters a texture in an id registry; destruction takes it out, then asks the current
 * backend, if there is one, to release it. Load decodes a file and hands it to FromBitmap, which
 * gives null for an empty image.
 */
#include "engine/render/Texture.h"

#include "engine/render/FramePlan.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Built inside the first texture's constructor, so it outlives textures held in statics, such as
// the one in White(), whose destructors still erase from it.
std::unordered_map<uint32_t, Texture*>& Registry() {
    static std::unordered_map<uint32_t, Texture*> r;
    return r;
}
uint32_t g_nextId = 1;
}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), id_(g_nextId++) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * (format == TextureFormat::R8 ? 1 : 4), 255);
    Registry()[id_] = this;
}

Texture::~Texture() {
    Registry().erase(id_);
    if (auto* b = RenderSystem::Backend()) b->Release(*this);
}

Texture* Texture::Find(uint32_t id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Texture::FromBitmap(const Bitmap& image, const std::string& name) {
    if (image.Empty()) return nullptr;
    auto t = std::make_shared<Texture>(image.width, image.height);
    t->name = name;
    // Files store the top row first; textures keep rows bottom-up.
    const size_t row = static_cast<size_t>(image.width) * 4;
    // With height 3, y = 0 takes source row 2 and y = 2 takes source row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[(image.height - 1 - y) * row], row, &t->pixels_[y * row]);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto img = Bitmap::Load(path);
    return img ? FromBitmap(*img, path) : nullptr;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1);
    return white;
}

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {
    filterMode = FilterMode::Bilinear;
    wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() = default;

}  // namespace engine
