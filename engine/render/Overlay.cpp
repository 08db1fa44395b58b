/*
 * Collects a frame's screen-space triangles in one pending list until TakeFrame hands it over.
 * Rectangles and textured quads all end up in DrawTriangles, which appends vertices and indices
 * and extends a batch. Only the last batch grows, which keeps submission order and makes each
 * batch one unbroken run of indices. The pending list and the clip stack are static state without
 * locking, so use them from one thread.
 */
#include "engine/render/Overlay.h"

namespace engine {

namespace {
Overlay::List& Pending() {
    static Overlay::List list;
    return list;
}
std::vector<Rect>& ClipStack() {
    static std::vector<Rect> stack;
    return stack;
}

// Starts or continues the batch for this texture and clip.
OverlayBatch& BatchFor(const Texture* t) {
    Overlay::List& l = Pending();
    // The innermost clip applies as given, without being cut by the outer ones; no clip gives the
    // empty rectangle.
    Rect clip = ClipStack().empty() ? Rect{} : ClipStack().back();
    // Drawing textures A, A, B, A gives three batches: the last A cannot join the first without
    // being drawn before B.
    if (l.batches.empty() || l.batches.back().texture != t || !(l.batches.back().scissor == clip))
        l.batches.push_back({t, clip, static_cast<uint32_t>(l.indices.size()), 0});
    return l.batches.back();
}
}  // namespace

void Overlay::List::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    keepAlive.clear();
    clips.clear();
}

void Overlay::DrawQuad(const Vec2 corners[4], const Texture* t, const Color& c, const Rect& uv) {
    const OverlayVertex v[4] = {{corners[0], {uv.x, uv.y}, c},
                                {corners[1], {uv.xMax(), uv.y}, c},
                                {corners[2], {uv.xMax(), uv.yMax()}, c},
                                {corners[3], {uv.x, uv.yMax()}, c}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(v, 4, idx, 6, t);
}

void Overlay::DrawRect(const Rect& r, const Color& c) {
    const Vec2 q[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    DrawQuad(q, nullptr, c);
}

void Overlay::DrawTexture(const Rect& r, const Texture& t, const Color& c, const Rect& uv) {
    const Vec2 q[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    DrawQuad(q, &t, c, uv);
}

void Overlay::DrawTriangles(const OverlayVertex* vertices, size_t vertexCount, const uint32_t* indices,
                            size_t indexCount, const Texture* t) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    List& l = Pending();
    // Must come before the indices are added, because a new batch records the current end of the
    // index list as its start.
    OverlayBatch& b = BatchFor(t);
    // Callers number vertices from 0: with 8 already pending, their 0, 1, 2 become 8, 9, 10.
    const uint32_t base = static_cast<uint32_t>(l.vertices.size());
    l.vertices.insert(l.vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        // Indices past the given vertices would read other commands' vertices.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
        l.indices.insert(l.indices.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        b.indexCount += 3;
    }
}

void Overlay::PushClip(const Rect& r) { ClipStack().push_back(r); }
void Overlay::PopClip() {
    // An extra pop is ignored.
    if (!ClipStack().empty()) ClipStack().pop_back();
}

Overlay::List Overlay::TakeFrame() {
    List out = std::move(Pending());
    Pending() = List{};
    // A clip left unpopped must not carry over into the next frame.
    ClipStack().clear();
    return out;
}

// Derived from indices, so two loose triangles count as one quad.
size_t Overlay::PendingQuads() { return Pending().indices.size() / 6; }

}  // namespace engine
