#pragma once
// A simple particle emitter: particles start at the object with a speed in a cone around its
// forward, live for a lifetime, and change size and colour over their life. Simulated on game
// time in the frame update; drawn as camera-facing quads.
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();

    // --- settings ---
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2;
    float startSpeed = 3;
    float startSize = 0.3f;
    Color startColor = Color::White();
    float endSizeFactor = 1;                       // size at the end of life, times the start size
    Color endColor = Color::White().WithAlpha(0);  // colour at the end of life (multiplies)
    float emissionRate = 10;                       // particles per second while playing
    float coneAngle = 25;                          // degrees around the forward
    float gravity = 0;                             // metres per second squared downwards
    int maxParticles = 1000;
    bool worldSpace = true;

    // --- control ---
    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || time_ < duration); }
    // Alive or playing.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances by dt (also usable while the game is paused).
    void Simulate(float dt);

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    // Material used for the quads (default: unlit additive white).
    std::shared_ptr<Material> material;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class ParticleSystemRenderer;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    class ParticleSystemRenderer* renderer_ = nullptr;
};

// Added with the system; draws its particles.
class ParticleSystemRenderer : public Renderer {
public:
    explicit ParticleSystemRenderer(ParticleSystem* system) : system_(system) {}
    void Detach() { system_ = nullptr; }
    bool BuildGeometry(const Camera& camera, DynamicGeometry& out) override;
    Bounds WorldBounds() const override;

private:
    ParticleSystem* system_;
};

}  // namespace engine
