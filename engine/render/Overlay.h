#pragma once
// Screen-space drawing over the 3D frame: coloured and textured quads and triangles in pixels with
// the origin bottom-left, drawn in submission order after every camera. Submit each frame (during
// Update, LateUpdate or a system's OnRender before the render system's); the UI draws through it,
// text as quads on an R8 glyph atlas texture.
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct OverlayVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct OverlayBatch {
    const Texture* texture;  // null: plain colour
    Rect scissor;            // width 0: none
    uint32_t firstIndex, indexCount;
};

class Overlay {
public:
    static void DrawRect(const Rect& r, const Color& c);
    static void DrawTexture(const Rect& r, const Texture& t, const Color& c = Color::White(),
                            const Rect& uv = Rect{0, 0, 1, 1});
    // A quad with four corners (rotated UI boxes), counter-clockwise from the bottom-left.
    static void DrawQuad(const Vec2 corners[4], const Texture* t, const Color& c, const Rect& uv = Rect{0, 0, 1, 1});
    // Triangles as they stand (the UI's draw list): indices into `vertices`.
    static void DrawTriangles(const OverlayVertex* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const Texture* t);
    // Clips what follows to r (pixels) until PopClip.
    static void PushClip(const Rect& r);
    static void PopClip();

    // --- the render system's side ---
    struct List {
        std::vector<OverlayVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<OverlayBatch> batches;
        std::vector<std::shared_ptr<Texture>> keepAlive;
        std::vector<Rect> clips;
        void Clear();
        bool Empty() const { return batches.empty(); }
    };
    // Takes what was submitted since the last call.
    static List TakeFrame();
    // Quads submitted this frame (tests, statistics).
    static size_t PendingQuads();
};

}  // namespace engine
