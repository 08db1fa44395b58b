/*
 * Each enable with a positive delay starts a countdown that deactivates the whole object; zero or
 * less starts none.
 */
#include "core/ObjectGetFalseWithTime.h"

#include "engine/scene/GameObject.h"

void ObjectGetFalseWithTime::OnEnable() {
    if (disabledTime > 0.f) routine_ = StartRoutine(Wait(disabledTime));
}

void ObjectGetFalseWithTime::OnDisable() { StopRoutine(routine_); }

engine::Routine ObjectGetFalseWithTime::Wait(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    gameObject().SetActive(false);
}
