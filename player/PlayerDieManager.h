#pragma once
// The scene's death-and-respawn service: when the player's health runs out the screen fades to
// black over the dead panel, the area around the body is cleared of enemies, the player stands up
// again at a hospital, a police station or a port (paying for it when the money allows), a message
// is typed and erased, the screen fades back in, and the death is reported to quests and
// achievements by kind.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "missions/SuicideAchievmentDethType.h"
#include "player/DamageType.h"
#include "player/Multicast.h"

#include <string>
#include <vector>

class MenuPanelManager;

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Character {

class Player;

class PlayerDieManager : public engine::Behaviour {
public:
    static constexpr float DeadEventDelay = 2.f;
    static constexpr float ClearAroundRadius = 160.f;

    struct UILinks {
        engine::Weak<MenuPanelManager> MenuManager;
        engine::Weak<engine::Animator> DeadPanel;
        engine::Weak<engine::Image> BlackScreen;
        engine::Weak<engine::Text> DeadMessageText;
    };
    struct RagdolChanger {
        DamageType LastHitDamageType = DamageType::Instant;
        std::string ChangedRagdoll;  // template name
    };
    using PlayerDied = Multicast<float /*time of death*/>;
    using PlayerResurrect = Multicast<float /*time of resurrection*/>;

    UILinks Links;
    float BlackScreenLevel = 0.f;
    float FadeSpeed = 0.1f;
    std::string DeadMessage;
    float TextTypingDelay = 0.2f;
    float WaitingTime = 1.f;
    bool LostWeaponAfterDead = true;
    int HospitalRessurectCost = 500;
    engine::Weak<engine::GameObject> HospitalRessurectPoint;
    int PoliceRessurectCost = 1000;
    engine::Weak<engine::GameObject> PoliceRessurectPoint;
    std::vector<engine::Weak<engine::GameObject>> Ports;
    bool dieInCar = false;
    std::vector<RagdolChanger> RagdolChangers;
    PlayerDied PlayerDiedEvent;
    PlayerResurrect PlayerResurrectEvent;

    // The registered service, else the first found in the scene.
    static PlayerDieManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Starts the death sequence; nothing while one runs.
    void OnPlayerDie();
    // Stands the player up at the respawn point its death calls for, paying when it can.
    void RessurectPlayer();
    // The ragdoll template for deaths of that damage kind, or "".
    std::string GetSpecificRagdoll(DamageType lastDamageType) const;
    void ResetPanel();

    // The kind of death reported to the mission hub.
    static SuicideAchievmentDethType DeathKind(bool inCar, DamageType lastDamageType);
    bool SequenceRunning() const { return deadEventTriggered; }
    int Deaths() const { return deaths; }
    int Respawns() const { return respawns; }

private:
    engine::Routine DeathRoutine();
    void ReportDeath(SuicideAchievmentDethType kind);
    float BlackScreenAlpha() const;
    void SetBlackScreenAlpha(float a);

    bool deadEventTriggered = false;
    // From a death until the hero is up again.
    bool deathPending = false;
    engine::RoutineId routine{};
    // Taken at the death: damage taken after the respawn, still under the black screen, must not
    // change what is reported.
    SuicideAchievmentDethType pendingKind = SuicideAchievmentDethType::None;
    bool pendingReport = false;
    // The panel open before the first of overlapping deaths, so the dead panel is never restored.
    engine::Weak<engine::Animator> panelToRestore;
    int deaths = 0, respawns = 0;
};

}  // namespace Game::Character
