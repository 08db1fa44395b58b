/*
 * Shows short game messages in two stages: a waiting queue and the list of lines on screen.
 * RegisterNewMessage formats a text, prepares its object and queues it hidden; Update later moves
 * one line at a time to the start position and removes lines that have expired or exceed the
 * limit. Text objects come from the pool when there is one and go back through Release.
 */
#include "hud/InGameLogManager.h"

#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <string_view>

namespace Game::GlobalComponent {

namespace {
struct Preset {
    std::string_view format;
    engine::Color color;
};
constexpr size_t kTypes = 16;
// The rows are picked by the numeric value of MessageType, so their order and number must follow
// that enum.
const std::array<Preset, kTypes>& Presets() {
    static const std::array<Preset, kTypes> presets{{
        {"{0}$", {0.8f, 1.f, 0.8f, 1.f}},
        {"+{0}HP", {1.f, 0.8f, 0.8f, 1.f}},
        {"{0}", {0.7f, 0.4f, 0.7f, 1.f}},
        {"{0} ammo", {0.8f, 0.8f, 0.8f, 1.f}},
        {"{0}", {0.8f, 0.8f, 1.f, 1.f}},
        {"'{0}' starting.", {1.f, 1.f, 0.8f, 1.f}},
        {"'{0}' complete!", {1.f, 1.f, 0.8f, 1.f}},
        {"'{0}' failed!", {1.f, 0.f, 0.f, 1.f}},
        {"{0}", {1.f, 0.8f, 0.1f, 1.f}},
        {"+{0} seconds", {1.f, 0.5f, 0.5f, 1.f}},
        {"{0}", {0.f, 0.5f, 1.f, 1.f}},
        {"+{0} enegry", {1.f, 0.5f, 1.f, 1.f}},
        {"+{0} EXP", {0.f, 0.8f, 0.f, 1.f}},
        {"+{0} Gems", {1.f, 1.f, 1.f, 1.f}},
        {"+{0}", {1.f, 1.f, 1.f, 1.f}},
        {"{0}$", {1.f, 0.f, 0.f, 1.f}},
    }};
    return presets;
}
const Preset& PresetOf(MessageType type) {
    // The checked at() throws for a type beyond the table instead of reading past it.
    return Presets().at(static_cast<size_t>(type));
}
}  // namespace

std::string InGameLogManager::Format(MessageType messageType, const std::string& text) {
    std::string out(PresetOf(messageType).format);
    // Replaces the three characters of the first mark only: "{0} ammo" with "30" gives "30 ammo".
    // The inserted text is not searched again, so braces in a message are harmless.
    const size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, text);
    return out;
}

engine::Color InGameLogManager::ColorOf(MessageType messageType) {
    return PresetOf(messageType).color;
}

engine::GameObject* InGameLogManager::TakeLineObject() {
    engine::GameObject* sample = TextSample.Get();
    engine::GameObject* panel = InGameLogPanel.Get();
    if (!sample || !panel) return nullptr;
    PoolManager* pool = PoolManager::FindInstance();
    engine::GameObject* go = pool ? pool->GetFromPool(sample) : engine::Instantiate(sample);
    if (!go) return nullptr;
    go->transform().SetParent(&panel->transform(), false);
    // A pooled object may still carry the scale of an earlier use.
    go->transform().SetLocalScale(engine::Vec3(1.f));
    return go;
}

void InGameLogManager::Release(Line& line) {
    engine::GameObject* go = line.object.Get();
    // The reference is dropped first, so the line no longer points to an object that the pool may
    // hand out again.
    line.object.Reset();
    if (!go) return;
    PoolManager* pool = PoolManager::FindInstance();
    // Objects that the pool does not take back, or that were made without one, are destroyed here.
    if (!pool || !pool->ReturnToPool(go)) engine::World::Get().Destroy(go);
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& text) {
    Line line{Format(messageType, text), ColorOf(messageType), {}, 0};
    if (engine::GameObject* go = TakeLineObject()) {
        if (auto* label = go->GetComponentInChildren<engine::Text>(true)) {
            label->text = line.text;
            label->color = {line.color.r, line.color.g, line.color.b, line.color.a};
        }
        // The object stays hidden while it waits; Update activates it once it is placed.
        go->SetActive(false);
        line.object = go;
    }
    // A line is queued even when no object could be made; it then takes its turn without showing
    // anything.
    messageStack_.push_back(std::move(line));
    // On overflow the oldest waiting lines are lost, not the new one. The limit is at least 1, so
    // the line just added always stays.
    while (static_cast<int>(messageStack_.size()) > std::max(1, MaxWaitingMessages)) {
        Release(messageStack_.front());
        messageStack_.erase(messageStack_.begin());
    }
}

bool InGameLogManager::LogFree() const {
    // Spaces the lines out: the next one waits until more than StartedShowTime has passed since
    // the last was shown.
    return engine::Time::Now() > lastMessageShowedTime_ + StartedShowTime;
}

void InGameLogManager::Remove(size_t index) {
    Release(showedMessage_[index]);
    // Later lines move down by one index, which is why the expiry loop in Update runs from the
    // back.
    showedMessage_.erase(showedMessage_.begin() + static_cast<std::ptrdiff_t>(index));
}

void InGameLogManager::Update() {
    const double now = engine::Time::Now();
    // Shown lines expire on their own, also while the start position is hidden.
    for (size_t i = showedMessage_.size(); i-- > 0;)
        if (showedMessage_[i].removeAt <= now) Remove(i);
    engine::RectTransform* start = StartTextPosition.Get();
    // While the start position is hidden, waiting lines stay queued and their life has not begun.
    if (!start || !start->gameObject().ActiveInHierarchy()) return;
    if (!messageStack_.empty() && LogFree()) {
        Line line = std::move(messageStack_.front());
        messageStack_.erase(messageStack_.begin());
        if (engine::GameObject* go = line.object.Get()) {
            engine::RectTransform& rt = engine::RectTransform::Of(*go);
            rt.SetAnchors(start->AnchorMin(), start->AnchorMax());
            rt.SetAnchoredPosition(start->AnchoredPosition());
            go->SetActive(true);
        }
        // Life is counted from the moment of showing, so time spent in the queue does not shorten
        // it.
        line.removeAt = now + MessageLifeTime;
        showedMessage_.push_back(std::move(line));
        lastMessageShowedTime_ = now;
        ++shownCount_;
    }
    // The oldest line goes as soon as the count reaches the limit: with a limit of 3, showing the
    // third removes the first and two remain.
    if (static_cast<int>(showedMessage_.size()) >= MaxMessageCount) Remove(0);
}

}  // namespace Game::GlobalComponent
