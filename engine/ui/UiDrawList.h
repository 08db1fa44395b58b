#pragma once
// The triangles of a UI frame in screen pixels, one command per graphic in draw order. The
// renderer draws them as they stand; tests read them to check placement, colour and order.
#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace engine {

class Font;
class GameObject;
class Texture;

struct UiVertex {
    Vec2 position{0.f};
    Vec2 uv{0.f};
    Vec4 color{1.f};
};

struct UiDrawCommand {
    const GameObject* source = nullptr;
    const Texture* texture = nullptr;  // none: plain colour
    const Font* font = nullptr;    // glyph quads sample this font's coverage atlas
    bool clipped = false;
    UiRect clip;                   // screen rectangle the command is cut to
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiDrawList {
public:
    void Clear();
    // Starts the command that following vertices belong to; local points map through `toWorld`.
    void Begin(const GameObject* source, const Mat4& toWorld, const Texture* texture, const Font* font);
    void SetClip(bool clipped, const UiRect& clip);
    // Adds a vertex in local space; returns its index within the current command.
    uint32_t AddVertex(const Vec2& local, const Vec2& uv, const Vec4& color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners lower left, upper left, upper right, lower right; uv is u0, v0, u1, v1.
    void AddQuad(const UiRect& local, const Vec4& uv, const Vec4& color);
    // Drops the current command when it got no triangles.
    void End();

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<UiDrawCommand>& Commands() const { return commands_; }
    // The last command drawn by `source` (nullptr when none).
    const UiDrawCommand* Find(const GameObject* source) const;
    // Screen bounds of a command's vertices.
    UiRect Bounds(const UiDrawCommand& cmd) const;

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
    Mat4 toWorld_{1.f};
    uint32_t base_ = 0;
    bool open_ = false;
};

}  // namespace engine
