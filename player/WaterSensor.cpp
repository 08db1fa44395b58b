/*
 * Counts the water triggers the body overlaps and turns that count into the InWater flag. The
 * enter and exit callbacks change only the count, the height and the last trigger; the flag
 * follows when CheckSurface next runs, from FixedUpdate or Init.
 */
#include "player/WaterSensor.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"


namespace Game::Character {

WaterSensor::WaterSensor() {
    // Before the body's controller and driver read it in the same step.
    SetExecutionOrder(-20);
}

void WaterSensor::Awake() {
    // The number is static, so once one sensor has resolved the layer the others reuse it.
    if (WaterLayerNumber < 0) WaterLayerNumber = engine::Layers::NameToLayer("Water");
    waterHeight = defaultSurfaceHeight;
    if (!sensorCollider.Get()) sensorCollider = GetComponent<engine::Collider>();
    if (DebugLog) engine::Log::Info("{}", "Сенсор воды проснулся.");
}

void WaterSensor::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Layer() != WaterLayerNumber) return;
    // A repeated enter from the trigger entered last must not be counted twice.
    if (lastEnteredTrigger.Get() == &other) return;
    waterHeight = other.transform().Position().y;
    ++waterTriggersCount;
    lastEnteredTrigger = &other;
    if (DebugLog) engine::Log::Info("Вошел в триггер: {} {}", waterTriggersCount, other.gameObject().Name());
}

void WaterSensor::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().Layer() != WaterLayerNumber) return;
    if (lastEnteredTrigger.Get() == &other) lastEnteredTrigger = nullptr;
    // An exit arriving after Reset has no counted enter left, so the count stops at zero.
    if (waterTriggersCount > 0) --waterTriggersCount;
    if (DebugLog) engine::Log::Info("Вышел из триггера: {} {}", waterTriggersCount, other.gameObject().Name());
}

void WaterSensor::Reset() {
    waterTriggersCount = 0;
    lastEnteredTrigger = nullptr;
    waterHeight = defaultSurfaceHeight;
    currSurfaceStatePack = {};
}

void WaterSensor::CheckSurface() {
    currSurfaceStatePack.InWater = waterTriggersCount > 0;
}

}  // namespace Game::Character
