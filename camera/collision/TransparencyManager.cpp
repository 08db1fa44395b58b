/*
 * Keeps a list of faded objects, each with its starting alpha, materials and fadable flag.
 * UpdateObject adds an entry or renews its timer, and Update moves the alpha toward the faded or
 * the starting value, depending on that timer. An entry leaves the list once its object is back at
 * its alpha or gone; destruction and application quit restore whatever is still listed.
 */
#include "camera/collision/TransparencyManager.h"

#include "camera/CameraInstance.h"
#include "engine/math/Scalar.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace Game::Character {

namespace {
// Close enough to count as back: the smoothing only approaches its target.
constexpr float kRestoreTolerance = 1e-3f;
}  // namespace

TransparencyManager* TransparencyManager::Instance() {
    if (TransparencyManager* tm = TryInstance()) return tm;
    // A new one registers itself in its creation hook.
    return CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
}

void TransparencyManager::OnDestroy() {
    RestoreAll();
}

void TransparencyManager::OnApplicationQuit() { RestoreAll(); }

float TransparencyManager::GetAlpha(const engine::GameObject* object) {
    const engine::Renderer* r = object ? object->GetComponent<engine::Renderer>() : nullptr;
    if (!r || !r->sharedMaterial()) return 1;
    return r->sharedMaterial()->color.a;
}

void TransparencyManager::SetAlpha(engine::GameObject* object, float alpha) {
    engine::Renderer* r = object ? object->GetComponent<engine::Renderer>() : nullptr;
    if (!r || !r->sharedMaterial()) return;
    // Taken only after the null checks, as asking for the material gives the renderer its own
    // copy. The blend mode changes on that copy, so Restore undoes it together with the alpha.
    engine::Material& m = r->material();
    m.color.a = alpha;
    if (!m.Transparent()) m.blend = engine::BlendMode::Transparent;
}

bool TransparencyManager::IsTracked(const engine::GameObject* object) const {
    return std::any_of(objects.begin(), objects.end(), [&](const TransObject& e) { return e.object.Raw() == object; });
}

void TransparencyManager::UpdateObject(engine::GameObject* object) {
    if (!object) return;
    // An address can be reused after an object dies, so a match also needs the entry's object to
    // be alive; otherwise a new object would inherit a dead one's saved state.
    for (TransObject& e : objects)
        if (e.object.Raw() == object && e.object) {
            // A renewed hit also turns an object that was already easing back toward the faded
            // alpha again.
            e.fadeIn = true;
            e.fadeoutTimer = 0;
            return;
        }
    TransObject entry;
    entry.object = object;
    // Alpha, materials and flag must be saved before the first SetAlpha; read later, they would
    // hold the faded state and Restore would bring that back.
    entry.originalAlpha = GetAlpha(object);
    if (engine::Renderer* r = object->GetComponent<engine::Renderer>()) {
        entry.originalMaterials = r->sharedMaterials();
        entry.wasFadable = r->Fadable();
        // A faded renderer is drawn on its own, never inside a merged static batch.
        r->SetFadable(true);
    }
    objects.push_back(std::move(entry));
}

void TransparencyManager::Restore(TransObject& entry) {
    engine::GameObject* object = entry.object.Get();
    if (!object) return;
    if (engine::Renderer* r = object->GetComponent<engine::Renderer>()) {
        if (!entry.originalMaterials.empty()) r->SetSharedMaterials(entry.originalMaterials);
        r->SetFadable(entry.wasFadable);
    }
}

void TransparencyManager::RestoreAll() {
    for (TransObject& e : objects) Restore(e);
    objects.clear();
}

void TransparencyManager::Update() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // Dropping dead entries first means each object fetched in the loop below exists.
    std::erase_if(objects, [](const TransObject& e) { return !e.object; });
    for (size_t i = 0; i < objects.size(); ++i) {
        TransObject& e = objects[i];
        e.fadeoutTimer += dt;
        // With 0.04 s frames and no new hit the timer reads 0.04, 0.08, then 0.12, so the third
        // update starts the way back.
        if (e.fadeoutTimer > fadeoutTimerMax) e.fadeIn = false;
        engine::GameObject* object = e.object.Get();
        float alpha = GetAlpha(object);
        if (e.fadeIn) {
            // Both directions share the entry's velocity, so a fade reversed midway carries its
            // speed over instead of jolting.
            alpha = engine::math::SmoothDamp(alpha, TransparencyMax, e.fadeVelocity, TransparencyFadeIn, dt);
        } else {
            alpha = engine::math::SmoothDamp(alpha, e.originalAlpha, e.fadeVelocity, TransparencyFadeOut, dt);
            if (std::abs(alpha - e.originalAlpha) < kRestoreTolerance) {
                Restore(e);
                // Erasing shifts the later entries down, so e no longer refers to this object and
                // must not be used after this.
                objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
                // The rest wait for the next frame.
                return;
            }
        }
        SetAlpha(object, alpha);
    }
}

}  // namespace Game::Character
