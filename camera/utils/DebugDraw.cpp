/*
 * Shows timed debug spheres from a fixed pool of slots. Sphere picks a slot and sets its timer,
 * and Update counts the timers down and deactivates a sphere when its time is over, leaving it for
 * reuse. Awake has to create the root before Sphere can make one. The first drawer to wake
 * registers itself, and Instance creates one when the registration is empty.
 */
#include "camera/utils/DebugDraw.h"

#include "camera/CameraInstance.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Game::Character::Utils {

namespace {
engine::Weak<DebugDraw>& Registered() {
    static engine::Weak<DebugDraw> slot;
    return slot;
}
}  // namespace

DebugDraw* DebugDraw::Instance() {
    if (DebugDraw* d = Registered().Get()) return d;
    return CameraInstance::CreateInstance<DebugDraw>(kObjectName);
}

void DebugDraw::Awake() {
    if (!Registered().Get()) Registered() = this;
    // The spheres hang under a child, so hiding them leaves this drawer running.
    spheresRoot_ = engine::GameObject::Create("Spheres", &transform());
}

void DebugDraw::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

void DebugDraw::Sphere(const engine::Vec3& position, float scale, const engine::Color& color, int32_t time) {
    DbgObject* slot = nullptr;
    for (DbgObject& s : slots_) {
        engine::GameObject* go = s.sphere.Get();
        if (go && !go->ActiveSelf()) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if (it->sphere.Get()) continue;
            engine::GameObject* go = engine::CreatePrimitive(
                engine::PrimitiveType::Sphere, "DebugSphere", &spheresRoot_->transform(),
                engine::Material::Create(color, engine::ShaderKind::Lit, "VertexLit"));
            // Without its collider the sphere can't block or be hit by anything in the physics
            // world.
            if (auto* c = go->GetComponent<engine::Collider>()) engine::World::Get().DestroyImmediate(c);
            go->transform().SetPosition(position);
            it->sphere = go;
            slot = &*it;
            break;
        }
    }
    if (!slot) {
        // Here each slot holds a live, active sphere, so the one nearest its end is taken: timers
        // 5, 2 and 9 sort to 2, 5 and 9, and the first goes.
        std::stable_sort(slots_.begin(), slots_.end(),
                         [](const DbgObject& a, const DbgObject& b) { return a.timer < b.timer; });
        slot = &slots_[0];
    }
    engine::GameObject* go = slot->sphere.Get();
    go->SetActive(true);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(engine::Vec3{scale});
    slot->timer = time;
    if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->material().color = color;
}

void DebugDraw::Update() {
    if (spheresRoot_ && spheresRoot_->ActiveSelf() != Enabled) spheresRoot_->SetActive(Enabled);
    for (DbgObject& s : slots_) {
        engine::GameObject* go = s.sphere.Get();
        if (!go) continue;
        // A time of 2 counts 1, 0, -1, so the third Update hides the sphere. Timers also run while
        // Enabled is false.
        --s.timer;
        if (s.timer < 0 && go->ActiveSelf()) go->SetActive(false);
    }
}

}  // namespace Game::Character::Utils
