/*
 * Keeps a queue of text objects cloned from a sample and runs them along the straight path between
 * two marker positions. Awake builds the full text list and derives how long a line lives, and
 * both stay fixed afterwards. Enabling restarts from the first text and disabling destroys what is
 * on screen. Update decides by the distance the newest line has covered when CreateLine adds the
 * next, then moves, fades and removes the lines, oldest first.
 */
#include "hud/CreditsManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Game::GlobalComponent {

// The first clip is added unconditionally and later entries equal to it are skipped: lines {A}
// with music {x, y, x} give A, a blank, the heading, x, y and a blank. Without music the lines
// come back unchanged.
std::vector<std::string> CreditsManager::ComposeLines(const std::vector<std::string>& lines,
                                                      const std::vector<std::string>& music) {
    std::vector<std::string> out = lines;
    if (music.empty()) return out;
    out.push_back(" ");
    out.push_back("Used music:");
    out.push_back(music.front());
    for (size_t i = 1; i < music.size(); ++i)
        if (music[i] != music.front()) out.push_back(music[i]);
    out.push_back(" ");
    return out;
}

void CreditsManager::Awake() {
    allLines_ = ComposeLines(CreditsLines, MusicNames);
    const engine::RectTransform* start = StartTextPosition.Get();
    const engine::RectTransform* end = EndTextPosition.Get();
    // A path of 600 units at 60 units per second gives 10 seconds. The fallback of 1 keeps the
    // division by this value in Update valid when a marker is unset or the speed is zero.
    const float distance = start && end ? glm::length(end->AnchoredPosition() - start->AnchoredPosition()) : 0.f;
    // A speed in units per second gives a life that does not depend on one frame's length.
    textLifeTime_ = ScrollSpeed > 0.f && distance > 0.f ? distance / ScrollSpeed : 1.f;
}

void CreditsManager::OnEnable() {
    currentLineIndex_ = 0;
    waitTimer_ = 0.f;
    CreateLine();
}

void CreditsManager::OnDisable() {
    for (Line& line : lines_)
        if (engine::GameObject* go = line.object.Get()) engine::World::Get().Destroy(go);
    lines_.clear();
}

void CreditsManager::CreateLine() {
    engine::GameObject* sample = TextSample.Get();
    engine::GameObject* panel = CreditsPanel.Get();
    const engine::RectTransform* start = StartTextPosition.Get();
    // The check for an empty list also protects the index into allLines_ below.
    if (!sample || !panel || !start || allLines_.empty()) return;
    engine::GameObject* go = engine::Instantiate(sample, &panel->transform());
    if (!go) return;
    go->SetActive(true);
    go->transform().SetLocalScale(engine::Vec3(1.f));
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetAnchors(start->AnchorMin(), start->AnchorMax());
    rt.SetAnchoredPosition(start->AnchoredPosition());
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->text = allLines_[currentLineIndex_];
    lines_.push_back({go, engine::Time::Now()});
    // The index always points at the next text to show. Wrapping it here and starting the wait
    // makes Update hold back the first text of the next round.
    if (++currentLineIndex_ >= allLines_.size()) {
        currentLineIndex_ = 0;
        waitTimer_ = WaitTimeAfterFinishedLines;
    }
}

void CreditsManager::Update() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    const engine::RectTransform* start = StartTextPosition.Get();
    const engine::RectTransform* end = EndTextPosition.Get();
    if (!start || !end) return;
    // The wait only holds back new lines; those already on screen go on moving and fading below.
    if (waitTimer_ > 0.f) {
        waitTimer_ -= dt;
    } else if (lines_.empty()) {
        CreateLine();
    } else if (engine::GameObject* last = lines_.back().object.Get()) {
        const float moved = glm::length(engine::RectTransform::Of(*last).AnchoredPosition() - start->AnchoredPosition());
        if (moved > LineHeight) CreateLine();
    }
    const engine::Vec2 dir = glm::normalize(end->AnchoredPosition() - start->AnchoredPosition());
    const double now = engine::Time::Now();
    for (size_t i = 0; i < lines_.size(); ++i) {
        engine::GameObject* go = lines_[i].object.Get();
        if (!go) continue;
        engine::RectTransform& rt = engine::RectTransform::Of(*go);
        rt.SetAnchoredPosition(rt.AnchoredPosition() + dir * (ScrollSpeed * dt));
        // Alpha falls linearly with age, and the line goes once it drops below 0.1: with a life of
        // 10 seconds that is just after 9 seconds, about nine tenths of the way.
        const float alpha = 1.f - static_cast<float>(now - lines_[i].created) / textLifeTime_;
        if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->color.w = std::clamp(alpha, 0.f, 1.f);
        if (alpha < 0.1f) {
            engine::World::Get().Destroy(go);
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            break;  // the later lines move again next frame
        }
    }
}

}  // namespace Game::GlobalComponent
