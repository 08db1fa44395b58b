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
    if (type == Type::Simple1D)
        std::stable_sort(children.begin(), children.end(),
                         [](const Child& a, const Child& b) { return a.position.x < b.position.x; });
    return *this;
}

void BlendTree::Weights(float x, float y, std::vector<float>& out) const {
    size_t n = children.size();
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
    for (size_t i = 0; i < n; ++i) {
        Vec2 pi = children[i].position;
        float w = 1;
        for (size_t j = 0; j < n && w > 0; ++j) {
            if (j == i) continue;
            Vec2 d = children[j].position - pi;
            float len2 = glm::dot(d, d);
            if (len2 <= 0) continue;
            w = std::min(w, std::clamp(1.f - glm::dot(p - pi, d) / len2, 0.f, 1.f));
        }
        out[i] = w;
        total += w;
    }
    if (total > 0) {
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
