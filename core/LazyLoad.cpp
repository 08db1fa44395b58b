/*
 * Switches GO off at once, and on only through a delayed call.
 */
#include "core/LazyLoad.h"

#include "engine/scene/GameObject.h"

void LazyLoad::Awake() {
    if (GO) GO->SetActive(false);
}

void LazyLoad::OnEnable() {
    Invoke("LazyEnable", TimeDelay, [this] {
        if (GO) GO->SetActive(true);
    });
}

void LazyLoad::OnDisable() {
    // Cancelled so that a pending call cannot switch GO back on after the disable.
    CancelInvoke("LazyEnable");
    if (GO) GO->SetActive(false);
}
