/*
 * Keeps one process-wide list of enabled lights in the order they were enabled, so the front one
 * is the sun until it is disabled or destroyed.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> list;
    return list;
}
void Unlist(Light* l) {
    auto& v = EnabledLights();
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

Light::~Light() { Unlist(this); }
void Light::OnEnable() {
    // Taking it out first keeps a light listed once; enabling it again moves it to the back.
    Unlist(this);
    EnabledLights().push_back(this);
}
void Light::OnDisable() { Unlist(this); }

Light* Light::Sun() { return EnabledLights().empty() ? nullptr : EnabledLights().front(); }

}  // namespace engine
