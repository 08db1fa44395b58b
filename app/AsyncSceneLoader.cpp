/*
 * LoadScene only records the request and resets the state; Update then moves it one stage per
 * frame. It starts the operation, copies its progress to the slider until 0.9, releases
 * activation, and clears loading on the following frame.
 */
#include "app/AsyncSceneLoader.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"

void AsyncSceneLoader::LoadScene(const std::string& name) {
    progress = 0.f;
    loading = true;
    scene_ = name;
    operation_.reset();
    started_ = false;
    activationAllowed_ = false;
    if (engine::GameObject* panel = m_Panel.Get()) panel->SetActive(true);
}

// The load starts on the frame after the request, then follows its progress frame by frame.
void AsyncSceneLoader::Update() {
    if (!loading) return;
    if (!started_) {
        started_ = true;
        operation_ = engine::SceneManager::LoadSceneAsync(scene_);
        // Activation stays held until Update has seen 0.9, so the scene cannot come up earlier.
        operation_->allowSceneActivation = false;
        return;
    }
    if (activationAllowed_) {
        loading = false;
        return;
    }
    progress = operation_->Progress();
    if (engine::Slider* slider = m_Slider.Get()) slider->SetValue(progress);
    if (progress >= 0.9f) {
        operation_->allowSceneActivation = true;
        activationAllowed_ = true;
    }
}
