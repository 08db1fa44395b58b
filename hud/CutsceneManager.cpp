/*
 * Runs a cutscene as a small state machine over the current frame index, a countdown and the init_
 * flag. Init starts the first frame; pieces report back through Cutscene::EndScene and CheckFrame,
 * which moves on through StopFrame until StopScene ends the run. A timeout or an event from the
 * die manager goes to StopAllFrame instead, which skips the remaining frames.
 */
#include "hud/CutsceneManager.h"

#include "engine/scene/Time.h"
#include "hud/Cutscene.h"
#include "hud/CutscenePanel.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"

#include <algorithm>

namespace Game::GlobalComponent {

void Cutscene::EndScene(bool check) {
    // Cleared before the manager is told, so that CheckFrame counts this piece as finished.
    IsPlaying = false;
    if (check)
        if (CutsceneManager* manager = mainManager.Get()) manager->CheckFrame(this);
}

void CutsceneManager::Init(Callback callback, Callback forcedCallback) {
    // Removes the handlers of an earlier run, so that a repeated Init does not leave two sets
    // registered.
    StopListening();
    player_ = Game::Character::Player::Current();
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Open();
    sceneIndex_ = 0;
    callback_ = std::move(callback);
    fCallback_ = std::move(forcedCallback);
    // Must be set before StartMove: a piece may end during its own StartScene, and CheckFrame
    // ignores reports while this is false.
    init_ = true;
    StartMove();
    // The player's deaths and returns to life are told by the die manager.
    if (auto* dm = Game::Character::PlayerDieManager::Instance(); dm && player_) {
        dieManager_ = dm;
        diedHandle_ = dm->PlayerDiedEvent.Add([this](float) { StopAllFrame(); });
        resurrectedHandle_ = dm->PlayerResurrectEvent.Add([this](float) { StopAllFrame(); });
    }
}

void CutsceneManager::StopListening() {
    if (auto* dm = dieManager_.Get()) {
        if (diedHandle_) dm->PlayerDiedEvent.Remove(diedHandle_);
        if (resurrectedHandle_) dm->PlayerResurrectEvent.Remove(resurrectedHandle_);
    }
    dieManager_ = nullptr;
    diedHandle_ = resurrectedHandle_ = 0;
}

void CutsceneManager::StartMove() {
    if (sceneIndex_ >= static_cast<int>(Scenes.size())) return;
    Frame& frame = Scenes[static_cast<size_t>(sceneIndex_)];
    for (const auto& w : frame.Scenes)
        if (Cutscene* piece = w.Get()) {
            piece->Init(this);
            piece->StartScene();
        }
    timer_ = frame.Time;
}

void CutsceneManager::Update() {
    if (!init_) return;
    timer_ -= static_cast<float>(engine::Time::DeltaTime());
    // Running out of time ends the whole cutscene with the forced callback; it does not advance to
    // the next frame.
    if (timer_ <= 0.f) StopAllFrame();
}

void CutsceneManager::CheckFrame(Cutscene* piece) {
    if (!init_ || sceneIndex_ >= static_cast<int>(Scenes.size())) return;
    const Frame& frame = Scenes[static_cast<size_t>(sceneIndex_)];
    if (piece && piece->IsMainAction && frame.EndMainAction) {
        StopFrame();
        return;
    }
    // Pieces that no longer exist count as finished, so they cannot hold up the frame.
    const bool playing = std::any_of(frame.Scenes.begin(), frame.Scenes.end(), [](const auto& w) {
        const Cutscene* c = w.Get();
        return c && c->IsPlaying;
    });
    if (!playing) StopFrame();
}

void CutsceneManager::StopFrame() {
    // The remaining pieces are ended without a check, since a check would call CheckFrame and
    // enter StopFrame again.
    if (sceneIndex_ < static_cast<int>(Scenes.size()))
        for (const auto& w : Scenes[static_cast<size_t>(sceneIndex_)].Scenes)
            if (Cutscene* piece = w.Get(); piece && piece->IsPlaying) piece->EndScene(false);
    if (sceneIndex_ + 1 < static_cast<int>(Scenes.size())) {
        ++sceneIndex_;
        StartMove();
    } else {
        StopScene();
    }
}

void CutsceneManager::StopScene() {
    if (!init_) return;
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
    init_ = false;
    StopListening();
    // The callback may start this cutscene again.
    Callback done = std::move(callback_);
    if (done) done();
}

void CutsceneManager::StopAllFrame() {
    // Makes a second forced stop do nothing, so the forced callback runs once per Init.
    if (!init_) return;
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
    init_ = false;
    StopListening();
    Callback forced = fCallback_;
    if (forced) forced();
    for (const Frame& frame : Scenes)
        for (const auto& w : frame.Scenes)
            if (Cutscene* piece = w.Get(); piece && piece->IsPlaying) piece->EndScene(false);
}

}  // namespace Game::GlobalComponent
