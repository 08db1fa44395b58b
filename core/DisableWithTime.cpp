/*
 * Starts a delayed call on enable that reparents the object before switching it off.
 */
#include "core/DisableWithTime.h"

#include "core/BackToParent.h"
#include "engine/scene/GameObject.h"

void DisableWithTime::OnEnable() {
    Invoke("Delay", time, [this] {
        if (auto* back = GetComponent<BackToParent>()) back->SetParent();
        gameObject().SetActive(false);
    });
}
