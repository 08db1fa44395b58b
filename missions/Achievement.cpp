/*
 * Keeps an achievement's progress record in the profile under its name and carries out its
 * completion. Loading falls back to storing a record when none is there or the stored one is null.
 * Completion marks the record, leaves the hub's active list, saves, and then shows the popup,
 * plays the sound and gives the reward.
 */
#include "missions/Achievement.h"

#include "combat/EntityManager.h"
#include "core/BaseProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/PointSoundManager.h"
#include "hud/UIGame.h"
#include "missions/GameEventManager.h"

void Achievement::SaveAchiev() {
    core::BaseProfile::StoreValue(achiveParams, achievementName);
}

void Achievement::LoadAchiev() {
    core::TypeOf<SaveLoadAchievmentStruct>();  // so that the stored text can name the record
    if (!core::BaseProfile::HasKey(achievementName)) {
        SaveAchiev();
        return;
    }
    try {
        achiveParams = core::BaseProfile::GetValue<SaveLoadAchievmentStruct>(achievementName);
    } catch (const core::BaseProfile::NullValueStoredExeption&) {
        // Init is virtual, so a derived achievement gets its own target back, not the zero of the
        // base record.
        Init();
        SaveAchiev();
    }
}

void Achievement::AchievComplite() {
    // Set before saving, so the stored record keeps the achievement out of the hub's active list
    // at the next start.
    achiveParams.isDone = true;
    if (auto* hub = Game::GlobalComponent::Qwest::GameEventManager::Instance())
        hub->RemoveActiveAchievement(this);
    SaveAchiev();
    ShowPopup();
    if (auto* player = Game::Character::Extras::EntityManager::Instance()->Player())
        if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance())
            sounds->PlaySoundAtPoint(player->transform().Position(),
                                     Game::GlobalComponent::TypeOfSound::GetAchievment);
    Rewards.GiveReward();
}

void Achievement::ShowPopup() const {
    Game::UI::UIGame* hud = Game::UI::UIGame::Instance();
    engine::GameObject* popup = hud ? hud->achievmentUI.Get() : nullptr;
    if (!popup) return;
    popup->SetActive(true);
    if (engine::Transform* picture = popup->transform().Find("Picture")) {
        // Without a picture the element is hidden, so one left from an earlier popup does not
        // show.
        picture->gameObject().SetActive(achievementPicture != nullptr);
        if (auto* image = picture->gameObject().GetComponent<engine::Image>()) image->sprite = achievementPicture;
    }
    if (engine::Transform* name = popup->transform().Find("AchevmentNameText"))
        if (auto* text = name->gameObject().GetComponent<engine::Text>()) text->text = achievementName;
}
