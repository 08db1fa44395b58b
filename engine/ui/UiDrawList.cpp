/*
 * Collects UI triangles into shared vertex and index arrays, cut into commands that each own a run
 * of indices. Begin opens a command and fixes its transform, the Add methods fill it, and End or
 * the next Begin closes it. Vertices and triangles need an open command, and the last one needs an
 * End or Clear of its own.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    open_ = false;
}

void UiDrawList::Begin(const GameObject* source, const Mat4& toWorld, const Texture* texture, const Font* font) {
    End();
    UiDrawCommand cmd;
    cmd.source = source;
    cmd.texture = texture;
    cmd.font = font;
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(cmd);
    toWorld_ = toWorld;
    // Callers count vertices from 0 in each command, while stored indices are absolute. With 8
    // vertices already present, AddTriangle(0, 1, 2) stores 8, 9, 10.
    base_ = static_cast<uint32_t>(vertices_.size());
    open_ = true;
}

void UiDrawList::SetClip(bool clipped, const UiRect& clip) {
    if (!open_) return;
    commands_.back().clipped = clipped;
    commands_.back().clip = clip;
}

uint32_t UiDrawList::AddVertex(const Vec2& local, const Vec2& uv, const Vec4& color) {
    const Vec4 p = toWorld_ * Vec4(local, 0.f, 1.f);
    vertices_.push_back({Vec2(p), uv, color});
    return static_cast<uint32_t>(vertices_.size()) - 1 - base_;
}

void UiDrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {base_ + a, base_ + b, base_ + c});
    commands_.back().indexCount += 3;
}

void UiDrawList::AddQuad(const UiRect& r, const Vec4& uv, const Vec4& color) {
    const Vec2 hi = r.Max();
    const uint32_t a = AddVertex(r.min, {uv.x, uv.y}, color);
    const uint32_t b = AddVertex({r.min.x, hi.y}, {uv.x, uv.w}, color);
    const uint32_t c = AddVertex(hi, {uv.z, uv.w}, color);
    const uint32_t d = AddVertex({hi.x, r.min.y}, {uv.z, uv.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void UiDrawList::End() {
    if (!open_) return;
    open_ = false;
    if (commands_.back().indexCount == 0) {
        // No index refers to these vertices, so they can go without disturbing earlier commands.
        vertices_.resize(base_);
        commands_.pop_back();
    }
}

const UiDrawCommand* UiDrawList::Find(const GameObject* source) const {
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
        if (it->source == source) return &*it;
    return nullptr;
}

UiRect UiDrawList::Bounds(const UiDrawCommand& cmd) const {
    if (cmd.indexCount == 0) return {};
    // Starts from a real vertex, since starting from zero would stretch the bounds to the origin.
    // The clip rectangle is not applied.
    Vec2 lo = vertices_[indices_[cmd.firstIndex]].position, hi = lo;
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
        lo = glm::min(lo, vertices_[indices_[i]].position);
        hi = glm::max(hi, vertices_[indices_[i]].position);
    }
    return UiRect::FromMinMax(lo, hi);
}

}  // namespace engine
