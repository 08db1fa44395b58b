/*
 * Reparents the object on request; without a live target nothing changes.
 */
#include "core/BackToParent.h"

#include "engine/scene/GameObject.h"

void BackToParent::SetParent() {
    if (!parentTran) return;
    transform().SetParent(&parentTran->transform(), true);
    transform().SetLocalPosition(engine::Vec3(0.f));
}
