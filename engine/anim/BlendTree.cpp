/*
 * Turns one or two parameter values into a weight per child, which a 1D tree finds along its
 * sorted thresholds and a 2D tree from bands between pairs of children. The factories set the type
 * first because Add sorts only a 1D tree, and Weights relies on that order. For 2D trees, Weights
 * reads a band table that is kept between calls and rebuilt when the children's positions differ
 * from those it was made for.
 */
#include "engine/anim/BlendTree.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

BlendTree BlendTree::Simple1D(std::string parameter) {
    BlendTree t;
    t.type = Type::Simple1D;
    t.parameterX = std::move(parameter);
    return t;
}

BlendTree BlendTree::Freeform2D(std::string parameterX, std::string parameterY) {
    BlendTree t;
    t.type = Type::Freeform2D;
    t.parameterX = std::move(parameterX);
    t.parameterY = std::move(parameterY);
    return t;
}

BlendTree& BlendTree::Add(float threshold, std::shared_ptr<const AnimationClip> clip) {
    return Add(Vec2{threshold, 0.f}, std::move(clip));
}

BlendTree& BlendTree::Add(const Vec2& position, std::shared_ptr<const AnimationClip> clip) {
    children.push_back({std::move(clip), position});
    // The sort is stable, so children with equal thresholds keep the order in which they were
    // added.
    if (type == Type::Simple1D)
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& a, const Child& b) { return a.position.x < b.position.x; });
    return *this;
}

const BlendTree::Bands& BlendTree::FreeformBands() const {
    Bands& b = bands_;
    // `children` is public and can change without a call to Add, so the positions themselves are
    // compared each time. A copied tree starts with no positions and therefore rebuilds here.
    bool same = b.positions.size() == children.size();
    for (size_t i = 0; same && i < children.size(); ++i) same = b.positions[i] == children[i].position;
    if (same) return b;
    b.positions.clear();
    b.bands.clear();
    b.first.clear();
    for (const Child& c : children) b.positions.push_back(c.position);
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t first = b.bands.size();
        b.first.push_back(static_cast<uint32_t>(first));
        for (size_t j = 0; j < children.size(); ++j) {
            if (j == i) continue;
            const Vec2 d = children[j].position - children[i].position;
            const float len2 = glm::dot(d, d);
            // Two children in one place make no band.
            if (len2 > 0) b.bands.push_back({d, len2});
        }
        // Nearest first: the band to a near child is the likeliest to take the weight to 0 and end
        // the walk. The weight is the least over the bands, whatever their order.
        std::stable_sort(b.bands.begin() + static_cast<std::ptrdiff_t>(first), b.bands.end(),
                         [](const Bands::Band& x, const Bands::Band& y) { return x.len2 < y.len2; });
    }
    // With this closing entry the last child's bands also run from first[i] to first[i + 1].
    b.first.push_back(static_cast<uint32_t>(b.bands.size()));
    return b;
}

void BlendTree::Weights(float x, float y, std::vector<float>& out) const {
    size_t n = children.size();
    // Everything starts at 0, so the early returns below set only the children that play.
    out.assign(n, 0.f);
    if (n == 0) return;
    if (n == 1) {
        out[0] = 1;
        return;
    }
    if (type == Type::Simple1D) {
        if (x <= children.front().position.x) {
            out.front() = 1;
            return;
        }
        if (x >= children.back().position.x) {
            out.back() = 1;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            float a = children[i].position.x, b = children[i + 1].position.x;
            if (x >= a && x <= b) {
                // With thresholds 0, 0.5 and 1 and x = 0.6, f is 0.1 / 0.5 = 0.2, so the second
                // child gets 0.8 and the third 0.2.
                float f = b > a ? (x - a) / (b - a) : 0.f;
                out[i] = 1 - f;
                out[i + 1] = f;
                return;
            }
        }
        return;
    }
    Vec2 p{x, y};
    float total = 0;
    const Bands& b = FreeformBands();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 fromChild = p - children[i].position;
        float w = 1;
        // Each band falls from 1 at this child to 0 at the other. With children at (0,0), (0,1)
        // and (1,0) and p = (0,0.25), the weights are 0.75, 0.25 and 0.
        for (uint32_t k = b.first[i]; k < b.first[i + 1] && w > 0; ++k)
            w = std::min(w, std::clamp(1.f - glm::dot(fromChild, b.bands[k].d) / b.bands[k].len2, 0.f, 1.f));
        out[i] = w;
        total += w;
    }
    if (total > 0) {
        // Several bands can overlap at one point, so the raw weights may add up to more or less
        // than 1.
        for (float& w : out) w /= total;
    } else {
        // Outside every band: the nearest child.
        size_t best = 0;
        float bestD = glm::dot(p - children[0].position, p - children[0].position);
        for (size_t i = 1; i < n; ++i) {
            float d = glm::dot(p - children[i].position, p - children[i].position);
            if (d < bestD) bestD = d, best = i;
        }
        out[best] = 1;
    }
}

}  // namespace engine
