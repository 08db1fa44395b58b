#pragma once
// The developer cheat panel: experience, health, money, gems, stamina, finishing the marked
// quest's task and a teleport to the map marker. Its panel shows only in development builds.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace Game::Character::Cheats {

class CheatManager : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> cheatPanel;
    int expForAdd = 1000000;
    int healthForAdd = 1000000;
    int moneyForAdd = 1000000;
    int GemsForAdd = 10000;

    void Awake() override;

    void AddExperience();
    void AddHealth();
    void ResetStamina();
    void AddMoney();
    void AddGems();
    void GetWeapon() { AddMoney(); }
    void CompleteTask();
    void Teleport();

    // Whether this build shows the panel.
    static bool PanelAllowed();
};

}  // namespace Game::Character::Cheats
