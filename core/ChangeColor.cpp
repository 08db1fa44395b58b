/*
 * Moves its object by Speed units per second of game time and recolours its own material on a
 * matching trigger.
 */
#include "core/ChangeColor.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void ChangeColor::Update() {
    transform().Translate(engine::vec3::Forward * (Speed * static_cast<float>(engine::Time::DeltaTime())),
                          engine::Space::World);
}

void ChangeColor::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("explosion")) return;
    auto* from = other.gameObject().GetComponent<engine::Renderer>();
    auto* to = GetComponent<engine::Renderer>();
    // Nothing changes unless both objects have a renderer and the other one has a shared material.
    if (from && to && from->sharedMaterial()) to->material().color = from->sharedMaterial()->color;
}
