/*
 * Tracks one default player body and at most one replacement through weak references, so a
 * destroyed model reads as empty. A switch hides the default body or destroys a previous
 * replacement, while a reset destroys the replacement and wakes the default. Both paths reset the
 * outgoing ragdoll first, then set the current instance, take over its parts, rewire managers and
 * displays, run the initializer and finish with the camera. The queries on aiming, line of sight
 * and weapon state read the same current references, so they follow each switch.
 */
#include "player/PlayerManager.h"

#include "camera/CameraManager.h"
#include "camera/collision/CameraCollision.h"
#include "camera/modes/CameraMode.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "hud/MiniMap.h"
#include "hud/UIGame.h"
#include "hud/UISetUpHelper.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/StuffHelper.h"
#include "player/SurfaceSensor.h"
#include "player/UpgradeManager.h"

namespace Game::Character::CharacterController {

namespace {
// The slot is built on first use, so it does not depend on the order in which statics of different
// source files are constructed.
engine::Weak<PlayerManager>& Registered() {
    static engine::Weak<PlayerManager> slot;
    return slot;
}
namespace m = engine::math;

// The offset is added as returned; the entity's rotation is not applied here.
engine::Vec3 ShootingPoint(const HitEntity& e) { return e.transform().Position() + e.NPCShootVectorOffset(); }

engine::GameObject* UiRoot(engine::GameObject* given) {
    if (given) return given;
    auto* ui = Game::UI::UIGame::Instance();
    return ui ? &ui->gameObject() : nullptr;
}
}  // namespace

// --- PlayerInitializer ---

void PlayerInitializer::Awake() { FindParts(); }

// Fills empty slots only, so references assigned beforehand win and repeated calls do not replace
// anything.
void PlayerInitializer::FindParts() {
    if (!PlayerAm) PlayerAm = GetComponentInChildren<AnimationController>();
    if (!PlayerWc) PlayerWc = GetComponentInChildren<Game::Weapons::WeaponController>();
    if (!PlayerStatus) PlayerStatus = GetComponentInChildren<Game::Character::Player>();
    if (!WaterSensor) WaterSensor = GetComponentInChildren<SurfaceSensor>();
}

// Searches again because parts may have been added since Awake; a part that is still absent is
// skipped.
void PlayerInitializer::Initialaize() {
    FindParts();
    if (auto* a = PlayerAm.Get()) a->Initialization();
    if (auto* w = PlayerWc.Get()) w->Initialization();
    if (auto* p = PlayerStatus.Get()) p->Initialization(true);
    if (auto* s = WaterSensor.Get()) s->Reset();
}

// --- PlayerSetuperHelper ---

void PlayerSetuperHelper::Awake() {
    if (!PlayerScript) PlayerScript = GetComponentInChildren<Game::Character::Player>();
    if (!WeaponController) WeaponController = GetComponentInChildren<Game::Weapons::WeaponController>();
    if (!AnimationController) AnimationController = GetComponentInChildren<CharacterController::AnimationController>();
    // Unlike the other parts, the initializer must sit on this very object; children are not
    // searched.
    if (!Initializer) Initializer = GetComponent<PlayerInitializer>();
}

// --- PlayerSetuper ---

void PlayerSetuper::SetUpManagers(PlayerSetuperHelper* helper, engine::GameObject* uiRoot) {
    // Without a helper or a body nothing is rewired, so the camera and mini-map keep their
    // previous target.
    Game::Character::Player* body = helper ? helper->PlayerScript.Get() : nullptr;
    if (!body) return;
    if (CameraManager* cm = CameraManager::Instance()) cm->SetCameraTarget(&body->gameObject());
    if (auto* map = Game::MiniMap::MiniMap::Instance()) map->SetTarget(&body->gameObject());
    engine::GameObject* ui = UiRoot(uiRoot);
    if (auto* setup = ui ? ui->GetComponent<::UISetUpHelper>() : nullptr)
        if (auto* upgrades = Stats::UpgradeManager::Instance()) upgrades->Panels = setup->Panels;
}

void PlayerSetuper::SetUpUI(PlayerSetuperHelper* helper, PlayerSetuperHelper* defaultHelper, engine::GameObject*) {
    // With the same helper on both sides there is nothing to copy: the default model already holds
    // its own displays.
    if (!helper || !defaultHelper || helper == defaultHelper) return;
    // The new model shows its values on the default model's displays.
    if (auto* wc = helper->WeaponController.Get())
        if (auto* def = defaultHelper->WeaponController.Get()) {
            wc->AmmoText = def->AmmoText;
            wc->WeaponImage = def->WeaponImage;
        }
    Game::Character::Player* body = helper->PlayerScript.Get();
    Game::Character::Player* def = defaultHelper->PlayerScript.Get();
    // Both bodies are needed; of the stats, only health and stamina take over a display.
    if (body && def) {
        body->Health.StatDisplay = def->Health.StatDisplay;
        body->stats.stamina.StatDisplay = def->stats.stamina.StatDisplay;
    }
}

// --- PlayerManager ---

PlayerManager* PlayerManager::Instance() {
    // Before Awake has registered a manager the scene is searched, and the result is not stored in
    // the slot.
    if (PlayerManager* r = Registered().Get()) return r;
    return engine::World::Get().FindObjectOfType<PlayerManager>(true);
}

void PlayerManager::Awake() {
    Registered() = this;
    SetDefualtPlayer();
}

void PlayerManager::OnDestroy() {
    // If a second manager has registered since, destroying the first must not empty the slot that
    // now points to the second.
    if (Registered().Get() == this) Registered() = nullptr;
}

// Makes the scene's current body both default and current. When there is no body yet, all fields
// stay as they are and GetDefaultHelper tries again later. The camera's start mode is saved here
// because ApplyCamera may overwrite it during a switch.
void PlayerManager::SetDefualtPlayer() {
    Game::Character::Player* body = Game::Character::Player::Current();
    if (!body) return;
    defaultPlayer_ = body;
    Player = body;
    AnimationController = body->GetComponent<CharacterController::AnimationController>();
    WeaponController = body->GetComponent<Game::Weapons::WeaponController>();
    CurrentStuffHelper = body->GetComponent<StuffHelper>();
    // While these two are equal, IsOriginalPlayer holds; SwitchPlayer separates them.
    defaultPlayerInstance = currPlayerInstance = &body->gameObject();
    auto* helper = body->GetComponent<PlayerSetuperHelper>();
    if (!helper) {
        // The initializer goes in before the helper, whose Awake looks for it on the same object.
        body->gameObject().AddComponent<PlayerInitializer>();
        helper = body->gameObject().AddComponent<PlayerSetuperHelper>();
    }
    defaultHelper = helper;
    // The scene's body has initialised itself; a model copied in later is initialised here.
    if (CameraManager* cm = CameraManager::Instance()) defaulCameraMode = cm->ActivateModeOnStart;
}

bool PlayerManager::IsGettingInOrOut() const {
    const auto* c = AnimationController.Get();
    return c && c->IsGettingInOrOut();
}

bool PlayerManager::WeaponIsRecharging() const {
    const auto* wc = WeaponController.Get();
    // The cast gives null for a missing weapon or one that is not ranged, and the answer is then
    // false.
    const auto* ranged = wc ? dynamic_cast<const Game::Weapons::RangedWeapon*>(wc->CurrentWeapon()) : nullptr;
    return ranged && ranged->IsRecharging;
}

HitEntity* PlayerManager::PlayerAsTarget() const {
    Game::Character::Player* body = Player.Get();
    if (!body) return nullptr;
    // A ragdoll counts only while active in the scene, and only if it carries a hit entity;
    // otherwise the body is the target.
    if (engine::GameObject* ragdoll = body->CurrentRagdoll(); ragdoll && ragdoll->ActiveInHierarchy())
        if (auto* status = ragdoll->GetComponentInChildren<HitEntity>()) return status;
    return body;
}

engine::GameObject* PlayerManager::PlayerRagdoll() {
    if (engine::GameObject* r = playerRagdollInstance.Get()) return r;
    Game::Character::Player* body = Player.Get();
    if (!body || body->RagdollTemplate.empty() || !engine::Templates::Has(body->RagdollTemplate)) return nullptr;
    engine::GameObject* r = engine::Templates::Instantiate(body->RagdollTemplate);
    if (!r) return nullptr;
    r->SetActive(false);
    playerRagdollInstance = r;
    // Recording the default model's ragdoll separately is what lets SwitchPlayer hide it instead
    // of destroying it.
    if (PlayerIsDefault()) defaultRagdollInstance = r;
    return r;
}

bool PlayerManager::OnPlayerSignline(engine::GameObject* target) const {
    const Game::Character::Player* body = Player.Get();
    if (!body || !target) return false;
    const engine::Vec3 from = body->transform().Position();
    const engine::Vec3 to = target->transform().Position();
    const float length = m::Distance(from, to);
    // Nearly coincident points count as visible; this also avoids dividing by a zero length below.
    if (length < 1e-4f) return true;
    return !engine::Physics::Raycast(from, (to - from) / length, nullptr, length, PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(HitEntity* target, float maxDistance) const {
    const Game::Character::Player* body = Player.Get();
    if (!body || !target) return false;
    const engine::Vec3 from = ShootingPoint(*body);
    const engine::Vec3 to = ShootingPoint(*target);
    const float distance = m::Distance(from, to);
    if (distance < 1e-4f) return true;
    // The ray stops at the nearer of target and limit. With a limit of 50, a target 80 away needs
    // only the first 50 units clear, while one 20 away is tested over 20.
    return !engine::Physics::Raycast(from, (to - from) / distance, nullptr, std::min(distance, maxDistance),
                                     PlayerSignlineMask);
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
    if (!defaultHelper) SetDefualtPlayer();
    return defaultHelper.Get();
}

// Acts on Player, so it has to run before TakeParts points that at the next model.
void PlayerManager::LeaveCurrentModel() {
    if (Game::Character::Player* body = Player.Get()) body->ResetRagdoll();
}

// Needs a non-null helper, and currPlayerInstance must already be the new model, since the stuff
// helper is searched there.
void PlayerManager::TakeParts(PlayerSetuperHelper* helper) {
    Player = helper->PlayerScript;
    WeaponController = helper->WeaponController;
    AnimationController = helper->AnimationController;
    CurrentStuffHelper = currPlayerInstance.Get() ? currPlayerInstance->GetComponentInChildren<StuffHelper>() : nullptr;
}

// A null start mode keeps the camera's present one, and a null helper selects the "Default"
// collision settings. Without a camera manager neither is touched.
void PlayerManager::ApplyCamera(PlayerSetuperHelper* helper, Modes::CameraMode* startMode) {
    CameraManager* cm = CameraManager::Instance();
    if (!cm) return;
    if (startMode) cm->ActivateModeOnStart = startMode;
    if (auto* collision = Game::Character::CameraCollision::Instance())
        collision->SetCollisionConfig(helper ? helper->CollisionConfigName : "Default");
    cm->ResetCameraMode();
}

void PlayerManager::SwitchPlayer(const std::string& newPlayerPrefab) {
    Game::Character::Player* old = Player.Get();
    // An unknown template or a missing body leaves the current model in place.
    if (!old || !engine::Templates::Has(newPlayerPrefab)) return;
    LeaveCurrentModel();
    // The pose is copied now because the old model may be destroyed before the new one is created.
    const engine::Vec3 at = old->transform().Position();
    const engine::Quat rot = old->transform().Rotation();
    // Going from the default to A hides the default; going on from A to B destroys A, and the
    // default stays hidden for ResetPlayer.
    if (!IsOriginalPlayer()) {
        engine::World::Get().Destroy(currPlayerInstance.Get());
    } else if (engine::GameObject* def = defaultPlayerInstance.Get()) {
        def->SetActive(false);
    }
    engine::GameObject* copy = engine::Templates::Instantiate(newPlayerPrefab, at, rot);
    if (!copy) return;
    currPlayerInstance = copy;
    auto* helper = copy->GetComponentInChildren<PlayerSetuperHelper>();
    if (!helper) {
        if (auto* body = copy->GetComponentInChildren<Game::Character::Player>()) {
            body->gameObject().AddComponent<PlayerInitializer>();
            helper = body->gameObject().AddComponent<PlayerSetuperHelper>();
        }
    }
    if (!helper) return;
    TakeParts(helper);
    // A replacement's ragdoll is its own; the default one is kept for the way back.
    if (engine::GameObject* r = playerRagdollInstance.Get()) {
        if (r != defaultRagdollInstance.Get()) engine::World::Get().Destroy(r);
        else r->SetActive(false);
    }
    // With the slot empty, the next PlayerRagdoll call builds one from the new body's own
    // template.
    playerRagdollInstance = nullptr;
    PlayerSetuper::SetUpManagers(helper, nullptr);
    PlayerSetuper::SetUpUI(helper, defaultHelper.Get(), nullptr);
    // Runs after SetUpUI, so the displays are handed over before the body and weapons initialise.
    if (auto* init = helper->Initializer.Get()) init->Initialaize();
    Modes::CameraMode* start = nullptr;
    if (CameraManager* cm = CameraManager::Instance()) {
        auto* current = cm->ActivateModeOnStart.Get();
        // If the start mode already has the wanted type, `start` stays null and ApplyCamera keeps
        // that mode.
        if (!current || current->Type() != helper->CameraModeType) start = cm->GetCameraModeByType(helper->CameraModeType);
    }
    ApplyCamera(helper, start);
}

void PlayerManager::ResetPlayer() {
    if (IsOriginalPlayer()) return;
    // Fetched before TakeParts redirects Player, as its position and heading are still needed.
    Game::Character::Player* replacement = Player.Get();
    engine::GameObject* def = defaultPlayerInstance.Get();
    if (!def) return;
    LeaveCurrentModel();
    if (replacement) {
        engine::Vec3 forward = replacement->transform().Forward();
        def->transform().SetPosition(replacement->transform().Position());
        // Only the heading is kept, so a pitched replacement does not tilt the body: forward (0.6,
        // 0.8, 0) becomes (0.6, 0, 0), normalised to (1, 0, 0). A replacement facing straight up
        // leaves no heading, and the default body keeps its old rotation.
        forward.y = 0;
        if (m::SqrMagnitude(forward) > 1e-6f)
            def->transform().SetRotation(engine::math::LookRotation(m::Normalized(forward)));
    }
    engine::World::Get().Destroy(currPlayerInstance.Get());
    currPlayerInstance = def;
    def->SetActive(true);
    PlayerSetuperHelper* helper = defaultHelper.Get();
    if (helper) TakeParts(helper);
    if (engine::GameObject* r = playerRagdollInstance.Get(); r && r != defaultRagdollInstance.Get())
        engine::World::Get().Destroy(r);
    // May be empty if the default ragdoll was never made; PlayerRagdoll then creates it on demand.
    playerRagdollInstance = defaultRagdollInstance;
    if (engine::GameObject* r = playerRagdollInstance.Get()) r->SetActive(false);
    PlayerSetuper::SetUpManagers(helper, nullptr);
    PlayerSetuper::SetUpUI(helper, helper, nullptr);
    if (helper)
        if (auto* init = helper->Initializer.Get()) init->Initialaize();
    // Restores the start mode saved by SetDefualtPlayer, along with the "Default" collision
    // settings.
    ApplyCamera(nullptr, defaulCameraMode.Get());
}

}  // namespace Game::Character::CharacterController
