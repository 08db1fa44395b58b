/*
 * Shows the first count stars and hides the others, skipping entries without an object.
 */
#include "hud/WinnerStarsController.h"

#include "engine/scene/GameObject.h"

void WinnerStarsController::SetStarts(int count) {
    for (size_t i = 0; i < Stars.size(); ++i)
        if (engine::GameObject* star = Stars[i].Get()) star->SetActive(static_cast<int>(i) < count);
}
