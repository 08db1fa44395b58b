/*
 * Shows the metro map through the menu's panel manager and blinks the chosen station's icon. Open
 * and Close just switch panels; the real work hangs on being enabled and disabled, which pauses or
 * resumes the game and swaps the station sprites, so a switch made elsewhere restores them too.
 * CheckSelected repaints the marks after a tap, and Update animates the destination's mark.
 */
#include "hud/MetroPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/MenuPanelManager.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MetroMarkForMiniMap.h"
#include "hud/MiniMap.h"
#include "hud/UIGame.h"
#include "player/Player.h"

#include <algorithm>

namespace Game::GlobalComponent {

using Game::MiniMap::MetroMarkForMiniMap;

engine::Weak<MetroPanel>& MetroPanel::Slot() {
    static engine::Weak<MetroPanel> slot;
    return slot;
}

MetroPanel* MetroPanel::Instance() { return Slot().Get(); }

void MetroPanel::Awake() { Slot() = this; }

MetroManager* MetroPanel::Manager() {
    if (!manager_) manager_ = MetroManager::TryInstance();
    return manager_.Get();
}

bool MetroPanel::Open() {
    const Game::Character::Player* player = Game::Character::Player::Current();
    if (!player || player->IsDead()) return false;
    MenuPanelManager* menu = MenuManager.Get();
    if (!menu || !MetroPaneleAnimator) return false;
    menu->OpenPanel(MetroPaneleAnimator.Get());
    // Opening can still fail when a parent is inactive; Entered relies on this answer to let the
    // player out again.
    return gameObject().ActiveInHierarchy();
}

void MetroPanel::Close() {
    // A map already hidden must not pull the main panel over whatever is showing now.
    if (!gameObject().ActiveInHierarchy()) return;
    if (MenuPanelManager* menu = MenuManager.Get()) menu->OpenPanel(MainPanel.Get());
}

void MetroPanel::OnEnable() {
    used_ = true;
    if (auto* hud = Game::UI::UIGame::Instance()) hud->Pause();
    if (MetroManager* manager = Manager())
        for (const auto& w : manager->Metros())
            if (Metro* station = w.Get())
                if (MetroMarkForMiniMap* mark = station->Mark()) mark->SetMetroSprite(MetroMapSprite);
    CheckSelected();
}

void MetroPanel::OnDisable() {
    // A disable without an earlier enable has nothing to undo.
    if (!used_) return;
    if (auto* hud = Game::UI::UIGame::Instance()) hud->Resume();
    if (MetroManager* manager = Manager())
        for (const auto& w : manager->Metros())
            if (Metro* station = w.Get())
                if (MetroMarkForMiniMap* mark = station->Mark()) {
                    mark->SetNormalSprite(MenuMapSprite);
                    mark->BlinkScale = NormalScale;
                }
    animatedMetro_ = nullptr;
    if (auto* map = Game::MiniMap::MiniMap::Instance()) map->ChangeMapSize(false);
}

void MetroPanel::CheckSelected() {
    if (!gameObject().ActiveInHierarchy()) return;
    MetroManager* manager = Manager();
    if (!manager) return;
    for (const auto& w : manager->Metros()) {
        Metro* station = w.Get();
        MetroMarkForMiniMap* mark = station ? station->Mark() : nullptr;
        if (!mark) continue;
        // The current station is tested first, so it gets the current colour even when it is also
        // the chosen destination.
        if (station == manager->CurrentMetro.Get())
            mark->SetCurrent();
        else if (station == manager->TerminusMetro.Get())
            mark->Select();
        else
            mark->DisableSelected();
    }
}

void MetroPanel::Update() {
    MetroManager* manager = Manager();
    Metro* destination = manager ? manager->TerminusMetro.Get() : nullptr;
    MetroMarkForMiniMap* mark = destination ? destination->Mark() : nullptr;
    if (mark != animatedMetro_.Get()) {
        // The old mark would otherwise stay at whatever size its blink had reached.
        if (MetroMarkForMiniMap* previous = animatedMetro_.Get()) previous->BlinkScale = NormalScale;
        animatedMetro_ = mark;
        timer_ = 0.f;
    }
    if (!mark) return;
    // Real time: the game is paused while the map shows.
    const float dt = static_cast<float>(engine::Time::UnscaledDeltaTime());
    const AnimationSetup& a = AnimationSettings;
    timer_ += dt;
    // With a period of 2 the icon heads for the start colour and double size for one second, then
    // back for one.
    const bool firstHalf = timer_ < a.timePerFrame * 0.5f;
    const engine::Color& toColor = firstHalf ? a.StartColor : a.EndColor;
    const float toScale = firstHalf ? NormalScale * a.Scale : NormalScale;
    mark->SetIconColor(engine::Color::Lerp(mark->IconColor(), toColor, 8.f * dt));
    // The step is clamped so a long frame lands on the target instead of passing it: 0.1 s covers
    // 0.2 of the gap, 1 s all of it.
    mark->BlinkScale += (toScale - mark->BlinkScale) * std::clamp(2.f * dt, 0.f, 1.f);
    if (timer_ >= a.timePerFrame) timer_ = 0.f;
}

}  // namespace Game::GlobalComponent
