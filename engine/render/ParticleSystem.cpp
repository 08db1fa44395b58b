/*
 * Emits, moves and expires particles, then turns the live ones into camera-facing quads. Awake
 * makes sure a renderer sits on the same object; Update hands the frame's time to Simulate, which
 * emits, ages, moves and removes in that order. The renderer keeps no particles of its own but
 * reads the system's list through a raw pointer, which OnDestroy clears.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/math/Scalar.h"
#include "engine/render/BoundsMath.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {
std::shared_ptr<Material> ParticleMaterial() {
    // One instance is shared, so editing it changes every system still using the default.
    static std::shared_ptr<Material> m = [] {
        auto x = std::make_shared<Material>("Particle", ShaderKind::Unlit);
        x->blend = BlendMode::Additive;
        x->doubleSided = true;
        return x;
    }();
    return m;
}

// Effects draw their own random numbers so that emitting never shifts the game's sequence.
float Rand01(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}
uint32_t g_seed = 0x9e3779b9u;
}  // namespace

ParticleSystem::ParticleSystem() : material(ParticleMaterial()) {}

void ParticleSystem::Awake() {
    renderer_ = gameObject().GetComponent<ParticleSystemRenderer>();
    if (!renderer_) renderer_ = gameObject().AddComponent<ParticleSystemRenderer>(this);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!playing_) time_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitDebt_ = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().Position();
    const Quat rot = transform().Rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction within the cone around the forward.
        float cosMax = std::cos(std::clamp(coneAngle, 0.f, 180.f) * math::Deg2Rad);
        // Picking z evenly between the cone's edge and 1 spreads directions evenly over the cap:
        // at 25 degrees z runs from about 0.906 to 1, at 180 from -1, a full sphere.
        float z = cosMax + (1 - cosMax) * Rand01(g_seed);
        float a = 2 * math::PI * Rand01(g_seed);
        float r = std::sqrt(std::max(0.f, 1 - z * z));
        Vec3 dir = rot * Vec3(r * std::cos(a), r * std::sin(a), z);
        Vec3 local = worldSpace ? origin : Vec3{0.f};
        particles_.push_back({local, (worldSpace ? dir : Vec3(r * std::cos(a), r * std::sin(a), z)) * startSpeed, 0.f,
                              std::max(0.01f, startLifetime)});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (isEmitting()) {
        // The fraction left over carries to the next step: at 10 per second and steps of 0.016 s
        // the debt reaches 1.12 on the seventh, one particle is emitted and 0.12 stays. Particles
        // refused at maxParticles are not owed later.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(n);
    }
    time_ += dt;
    if (playing_ && !loop && time_ >= duration && particles_.empty()) playing_ = false;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // A one-shot counts as playing until its last particle has died.
    if (playing_ && !loop && time_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(static_cast<float>(Time::DeltaTime())); }

void ParticleSystem::OnDestroy() {
    // Without this the renderer would go on reading a destroyed system.
    if (renderer_) renderer_->Detach();
    renderer_ = nullptr;
}

bool ParticleSystemRenderer::BuildGeometry(const Camera& camera, DynamicGeometry& out) {
    if (!system_ || system_->particles_.empty()) return false;
    const ParticleSystem& ps = *system_;
    SetSharedMaterial(ps.material);
    const Vec3 right = camera.transform().Right(), up = camera.transform().Up();
    const Vec3 n = -camera.transform().Forward();
    const Mat4& toWorld = transform().LocalToWorldMatrix();
    for (const auto& p : ps.particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // Half the quad's width, as corners are offset both ways from the centre: 0.3 with factor
        // 2 at half life gives 0.225.
        float size = ps.startSize * (1 + (ps.endSizeFactor - 1) * t) * 0.5f;
        Color c = ps.startColor * Color::Lerp(Color::White(), ps.endColor, t);
        Vec3 pos = ps.worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1));
        // The buffer may already hold other renderers' vertices, so indices start from its current
        // size.
        uint32_t base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back({pos + (-right - up) * size, n, {0, 0}, c});
        out.vertices.push_back({pos + (right - up) * size, n, {1, 0}, c});
        out.vertices.push_back({pos + (right + up) * size, n, {1, 1}, c});
        out.vertices.push_back({pos + (-right + up) * size, n, {0, 1}, c});
        out.indices.insert(out.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    return true;
}

Bounds ParticleSystemRenderer::WorldBounds() const {
    Bounds b;
    b.center = transform().Position();
    if (!system_) return b;
    const ParticleSystem& ps = *system_;
    const Mat4& toWorld = transform().LocalToWorldMatrix();
    for (const auto& p : ps.particles_) Encapsulate(b, ps.worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1)));
    // A corner lies about 0.71 of the size from the centre, so a full size of padding covers it at
    // any rotation.
    b.extents += Vec3(ps.startSize * std::max(1.f, ps.endSizeFactor));
    return b;
}

}  // namespace engine
