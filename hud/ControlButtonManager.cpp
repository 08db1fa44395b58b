/*
 * Publishes one axis under a source made from the component's own address, registered while
 * enabled; values written while disabled are dropped, so they can't follow the axis's removal.
 */
#include "hud/ControlButtonManager.h"

#include "engine/input/Input.h"

namespace {
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
}  // namespace

void ControlButtonManager::OnEnable() { engine::Input::RegisterAxis(AxisName, SourceOf(this)); }
void ControlButtonManager::OnDisable() { engine::Input::RemoveAxis(AxisName, SourceOf(this)); }

void ControlButtonManager::SetAxis(float value) {
    if (IsActiveAndEnabled()) engine::Input::SetAxis(AxisName, value, SourceOf(this));
}
