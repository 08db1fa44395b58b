/*
 * Steps an index through a list of objects, switches them to match and writes the chosen object's
 * name to a label. OnEnable only writes the label; no object is switched before the first
 * NextCamera.
 */
#include "camera/extras/CameraSwitch.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Game::Character {

void CameraSwitch::OnEnable() {
    ShowName();
}

void CameraSwitch::NextCamera() {
    if (objects.empty()) return;
    int next = currentActiveObject + 1;
    if (next >= static_cast<int>(objects.size())) next = 0;
    // An entry whose object is gone still takes its turn: no object is active then and the label
    // keeps the previous name.
    for (size_t i = 0; i < objects.size(); ++i)
        if (engine::GameObject* go = objects[i].Get()) go->SetActive(static_cast<int>(i) == next);
    currentActiveObject = next;
    ShowName();
}

void CameraSwitch::ShowName() {
    engine::Text* t = text.Get();
    if (!t || currentActiveObject < 0 || currentActiveObject >= static_cast<int>(objects.size())) return;
    if (engine::GameObject* go = objects[static_cast<size_t>(currentActiveObject)].Get())
        t->text = go->Name();
}

}  // namespace Game::Character
