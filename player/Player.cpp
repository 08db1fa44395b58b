/*
 * Drives the player's body through each physics step and through falls, ragdoll, death and return
 * to life. FixedUpdate settles the water state, reads the inputs, lets stamina veto a sprint,
 * picks a movement state and hands one record to the AnimationController. Two states run side by
 * side: defMoveState says whether the body walks or flies, and state is what it does at the moment
 * on top of that. The order inside the step matters, because later stages read the inputs,
 * swimming flag and attack state that earlier ones have edited.
 */
#include "player/Player.h"

#include "app/HelpfullAdsManager.h"
#include "camera/CameraManager.h"
#include "camera/effects/EffectManager.h"
#include "camera/effects/Fall.h"
#include "camera/effects/SprintShake.h"
#include "camera/input/InputManager.h"
#include "combat/MeleeWeapon.h"
#include "combat/WeaponController.h"
#include "combat/EntityManager.h"
#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "hud/SoundManager.h"
#include "player/AnimationController.h"
#include "player/DontGoThroughThings.h"
#include "player/StatBar.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerManager.h"
#include "player/SurfaceSensor.h"

#include <cmath>

namespace Game::Character {

using CharacterController::AnimationController;
using CharacterController::AnimState;
using engine::Vec3;
namespace m = engine::math;

namespace {
float Step() { return static_cast<float>(engine::Time::DeltaTime()); }

void SetConfigMode(const char* name) {
    if (CameraManager* cm = CameraManager::Instance())
        if (auto* mode = cm->GetCurrentCameraMode()) mode->SetCameraConfigMode(name);
}

// Gives null when the effect manager or the component is absent, so callers test the result before
// using it.
Effects::SprintShake* SprintShakeEffect() {
    auto* fx = Effects::EffectManager::Instance();
    return fx ? fx->gameObject().GetComponent<Effects::SprintShake>() : nullptr;
}
}  // namespace

Player::Player() = default;

void Player::Awake() {
    Human::Awake();
    current_ = this;
    // A negative number means the layer has not been looked up yet, so the search by name is not
    // repeated once it has succeeded.
    if (smallDynamicLayerNumber < 0) smallDynamicLayerNumber = engine::Layers::NameToLayer("SmallDynamic");
}

void Player::Start() {
    // Initialization may already have been run from elsewhere; a second run here would reset
    // health and stamina again.
    if (!initialized) Initialization(true);
}

void Player::Initialization(bool setUpHealth) {
    Human::Initialization(setUpHealth);
    // The stats must be loaded before UpdateStats copies them into health, defence and the
    // controller.
    stats.Init();
    UpdateStats(true);
    Extras::EntityManager::Instance()->RegisterPlayer(this);
    rigidbody = GetComponent<engine::Rigidbody>();
    if (!collider.Get()) collider = GetComponent<engine::Collider>();
    if (auto* c = Controller()) {
        surfaceSensor = c->SurfaceSensor.Get();
        // Initialization can run more than once. Without dropping the earlier handler, one jump
        // would be charged twice.
        if (jumpHandle) c->JumpEvent.Remove(jumpHandle);
        jumpHandle = c->JumpEvent.Add([this] { ChangeStaminaForJump(); });
    }
    UpdateOnFallImpact();
    state = MoveState::Default;
    // Distance counting starts from where the body stands now, so the first step does not measure
    // a path from the origin.
    lastTracked = transform().Position();
    tracking = true;
    initialized = true;
}

void Player::UpdateStats(bool resetCurrent) {
    using Stats::StatsList;
    const float h = stats.GetPlayerStat(StatsList::Health);
    // A reset fills health to the stat's value; otherwise the present amount is kept and just the
    // maximum moves. A stat of zero or less leaves Health as it was set up.
    if (h > 0) Health.Setup(resetCurrent ? h : Health.Current, h);
    Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
    const float flyCost = stats.GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
    // Without a positive cost in the stats, the value already in StaminaPerFlySprint stays in
    // force.
    if (flyCost > 0) StaminaPerFlySprint = flyCost;
    Defence.SetValue(DamageType::Bullet, stats.GetPlayerStat(StatsList::BulletsDefence));
    Defence.SetValue(DamageType::Energy, stats.GetPlayerStat(StatsList::EnergyDefence));
    Defence.SetValue(DamageType::Explosion, stats.GetPlayerStat(StatsList::ExplosionsDefence));
    stats.UpdateStats(resetCurrent);
    if (auto* c = Controller()) c->UpdatePlayerStats();
}

void Player::UpdateOnFallImpact() {
    auto* c = Controller();
    if (!c) return;
    // The flag is read here, not at the moment of impact, so after changing it this method has to
    // run again for the other landing handler to take over.
    if (c->useSuperheroLandings)
        c->OnFallImpactCallback = [this](Vec3 v) { OnFallImpactSuperhero(v); };
    else
        c->OnFallImpactCallback = [this](Vec3 v) { OnFallImpact(v); };
}

void Player::ChangeStaminaForJump() {
    // SetAmount takes a signed change, not a new total. The refill delay restarts as well, so
    // recovery pauses after each jump.
    stats.stamina.SetAmount(-StaminaPerJump);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
    ++jumps;
}

void Player::ResetMoveState() {
    // Ends flight as the default state but leaves the momentary state alone; the next step's rule
    // brings that in line.
    defMoveState = MoveState::Default;
    if (auto* c = Controller()) c->ResetDrag();
}

void Player::ResetRotation() {
    Vec3 f = transform().Forward();
    f.y = 0;
    // A body facing straight up or down has no horizontal heading to keep, and normalizing a
    // near-zero vector would give a useless rotation, so it is left as it is.
    if (m::SqrMagnitude(f) > 1e-8f) transform().SetRotation(engine::math::LookRotation(m::Normalized(f)));
}

void Player::AddHealth(float amount) { Health.Change(amount); }

void Player::OnEnable() {
    Human::OnEnable();
    // The body back in play after a model switch is the scene's player again.
    current_ = this;
    PlayerEnableEvent();
    if (auto* c = Controller()) c->SetCapsuleUpright();
}

void Player::OnDisable() { PlayerDisableEvent(); }

bool Player::ToHighToFly() const {
    const auto* c = Controller();
    // The ceiling matters in flight alone; a body standing or falling above MaxHigh is not
    // affected.
    return defMoveState == MoveState::Fly && c && transform().Position().y > c->MaxHigh;
}

Vec3 Player::LookVector() const {
    const Vec3 fwd = transform().Forward();
    engine::Camera* cam = CameraManager::ViewCameraOrMain();
    if (!cam) return fwd;
    Vec3 look = cam->transform().Forward();
    const float d = m::Dot(look, fwd);
    // When the camera looks back at the body, the backward part is mirrored so the look never
    // points behind it. With forward (0,0,1) and look (0,0,-1), d is -1 and the result is (0,0,1);
    // the sideways and vertical parts stay unchanged.
    if (d < 0) look -= fwd * (2.f * d);
    return look;
}

// ---------------------------------------------------------------------------------------------
// Rules

Player::MoveStateRule Player::NextMoveState(MoveState current, MoveState def, bool needToSwitch, double switchTime,
                                            double now, bool sprint, bool flyPressed, bool aim, bool crouch,
                                            bool onGround, bool superFlyAllowed, bool canStartSuperFly) {
    // The branches are in order of priority: sprint, aim, crouch, flight toggle, then the default
    // state. A pending switch blocks the first three, so the step after a toggle falls through to
    // the last branch, adopts the new default and clears the flag. The rule reads just its
    // arguments and changes no member.
    MoveStateRule r{current, def, needToSwitch, switchTime};
    if (sprint && !flyPressed && !needToSwitch) {
        // Sprint in the air without flight becomes Default, since a ground sprint needs ground
        // contact.
        r.state = def == MoveState::Fly ? MoveState::FlySprint : (onGround ? MoveState::Sprint : MoveState::Default);
    } else if (aim && !needToSwitch) {
        r.state = def == MoveState::Fly ? MoveState::FlyAim : MoveState::Aim;
    } else if (crouch && !needToSwitch) {
        r.state = MoveState::Crouch;
    } else if (superFlyAllowed && flyPressed && canStartSuperFly) {
        // The press edge toggles; the new state is adopted on the next step.
        if (now - switchTime > 0.3) {
            r.defMoveState = def == MoveState::Fly ? MoveState::Default : MoveState::Fly;
            r.needToSwitchDefMoveState = true;
        }
        r.moveStateSwitchTime = now;
    } else {
        r.state = def;
        r.needToSwitchDefMoveState = false;
    }
    return r;
}

const char* Player::ConfigModeFor(MoveState s, const AttackState& attack) {
    switch (s) {
        case MoveState::Default: return "Default";
        case MoveState::Aim:
        // Both aim states share a camera configuration, and the ranged attack state decides
        // whether it is the gun view or the melee one.
        case MoveState::FlyAim: return attack.RangedAttackState != RangedAttackState::None ? "Aim" : "MeleeAim";
        case MoveState::Crouch: return "Crouch";
        case MoveState::Sprint: return "Sprint";
        case MoveState::Fly: return "SuperFly";
        case MoveState::FlySprint: return "SuperFlySprint";
    }
    return "Default";
}

float Player::FallDamage(float fallSpeed, float mass) {
    const float v = std::fabs(fallSpeed);
    // The threshold itself is still harmless. Above it the damage grows with the square of the
    // excess: 5 over at mass 75 costs 25, while 10 over costs 100.
    if (v <= FallVelocityTreshhold) return 0.f;
    return (v - FallVelocityTreshhold) * (v - FallVelocityTreshhold) * mass / 75.f;
}

// ---------------------------------------------------------------------------------------------
// The physics step

void Player::ReadInputs() {
    // Scripted control keeps whatever inputs and held flags were set from outside; reading the
    // devices would overwrite them.
    if (scripted) return;
    InputManager* hub = InputManager::TryInstance();
    Inputs in;
    // Cleared before the manager is checked, so a button held in the last step does not stay
    // pressed when there is no input manager.
    walkHeld = aimHeld = fireHeld = false;
    if (hub) {
        in.crouch = hub->GetInput<bool>(InputType::Crouch, false);
        in.moveInput = hub->GetInput<engine::Vec2>(InputType::Move, engine::Vec2{0.f});
        in.sprint = hub->GetInput<bool>(InputType::Sprint, false);
        in.reset = hub->GetInput<bool>(InputType::Reset, false);
        in.jump = hub->GetInput<bool>(InputType::Jump, false);
        in.shootRope = hub->GetInput<bool>(InputType::ShootRope, false);
        in.fly = hub->GetInput<bool>(InputType::Fly, false);
        in.laser = hub->GetInput<bool>(InputType::Laser, false);
        in.flame = hub->GetInput<bool>(InputType::Flame, false);
        in.webthrow = hub->GetInput<bool>(InputType::Webthrow, false);
        in.ballonthrow = hub->GetInput<bool>(InputType::Ballonthrow, false);
        in.bubblethrow = hub->GetInput<bool>(InputType::Bubblethrow, false);
        walkHeld = hub->GetInput<bool>(InputType::Walk, false);
        aimHeld = hub->GetInput<bool>(InputType::Aim, false);
        fireHeld = hub->GetInput<bool>(InputType::Fire, false);
        // The punch buttons strike with a melee weapon in hand (the fists or a melee weapon).
        if (hub->GetInput<bool>(InputType::MeleeArm, false) || hub->GetInput<bool>(InputType::MeleeFoot, false))
            if (const auto* wc = GetWeaponController(); wc && dynamic_cast<const Weapons::MeleeWeapon*>(wc->CurrentWeapon()))
                fireHeld = true;
    }
    inputs = in;
}

void Player::ProceedStamina() {
    CharacterStat& stamina = stats.stamina;
    const float dt = Step();
    // The cost is per second and follows the default state, so flight has its own price even
    // before the momentary state becomes FlySprint.
    const float cost = defMoveState == MoveState::Fly ? StaminaPerFlySprint : StaminaPerSprint;
    const auto* c = Controller();
    const float forward = c ? c->GetForwardAmount() : 0.f;
    StaminaRefillDelay -= dt;
    // Recovery needs the delay to run out and the body to be nearly at rest: a sprint or jump
    // button, a forward amount of 0.5 or more, or swimming each holds it back.
    if (StaminaRefillDelay <= 0 && !inputs.sprint && !inputs.jump && forward < 0.5f && !IsSwiming)
        stamina.DoFixedUpdate();
    if (IsSwiming) stamina.SetAmount(-StaminaPerSwim * dt);
    // A sprint needs a full second's cost in reserve. At a cost of 10, having 9 left cancels it,
    // although a step of 0.02 s would take just 0.2. Clearing the input here also keeps the later
    // state rule and the controller from seeing a sprint.
    if (inputs.sprint && stamina.Current < cost) {
        inputs.sprint = false;
        if (auto* d = stamina.StatDisplay.Get()) d->OnChanged(cost);
    }
    // The forward amount still comes from the controller's earlier Move, so holding the button
    // while standing still costs nothing until the body gets going.
    if (inputs.sprint && forward > 0) {
        stamina.SetAmount(-cost * dt);
        StaminaRefillDelay = StaminaRefillDelayTimeout;
    }
    // Sprinting pushes forward even when the stick is released; any sideways input is kept.
    if (inputs.sprint) inputs.moveInput.y = 1.f;
    // Too tired to jump: help is offered once per dip. Asked every step, the dialog would open
    // again the moment it was answered, and the game would stay paused in it.
    if (stamina.Current < StaminaPerJump) {
        if (!staminaOfferAsked)
            if (auto* help = GlobalComponent::HelpfulAds::HelpfullAdsManager::Instance()) {
                // Set just when the manager exists, so a dip that begins without one can still
                // bring the offer later.
                staminaOfferAsked = true;
                ++staminaOffers;
                help->OfferAssistance(GlobalComponent::HelpfulAds::HelpfullAdsType::Stamina);
            }
    } else {
        staminaOfferAsked = false;
    }
    // Low on stamina: heavy breathing, and the bar blinks in its own colour every step.
    engine::AudioSource* breath = StaminaAduioSource.Get();
    // With a maximum of 100, the breathing starts below 15 and stops once stamina is back at 15.
    if (stamina.Max > 0 && stamina.Current < 0.15f * stamina.Max) {
        if (breath && !breath->isPlaying()) breath->Play();
        if (auto* bar = dynamic_cast<StatBar*>(stamina.StatDisplay.Get())) bar->Blink(bar->BarColor);
    } else if (breath && breath->isPlaying()) {
        breath->Stop();
    }
}

bool Player::CheckSwiming() const {
    if (defMoveState == MoveState::Fly || IsTransformer) return false;
    const auto* c = Controller();
    const SurfaceSensor* s = c ? c->SurfaceSensor.Get() : nullptr;
    if (!s || !IsInWater) return false;
    // Compares the depth of the body's origin with the size of SwimOffset, whatever its sign. With
    // an offset of -1.2 and the surface at 10, a body at 8.5 swims and one at 9 wades.
    return s->CurrWaterSurfaceHeight() - transform().Position().y > std::fabs(SwimOffset);
}

bool Player::CheckDrowning() {
    if (!IsInWater || defMoveState == MoveState::Fly) return false;
    // A transformer and a body in a vehicle drown as soon as they are in water, because neither
    // depends on stamina there. A swimmer drowns when stamina is used up.
    const bool drowns = IsTransformer || inVehicle || (IsSwiming && stats.stamina.Current <= 0);
    if (!drowns) return false;
    // Scaled by the step, so DamagePerDrow is damage per second and does not depend on the physics
    // rate.
    OnHit(DamageType::Water, nullptr, DamagePerDrow * Step(), transform().Position(), Vec3{0.f}, 0.f);
    return true;
}

void Player::Swim() { IsSwiming = CheckSwiming(); }

Player::FlightSoundLevel Player::FlightSoundFor(float speed, float height, float maxHigh, float gameVolume) {
    // h is the share of the flight ceiling reached: the wind rises towards it.
    const float h = maxHigh > 0 ? 1.f - (maxHigh - height) / maxHigh : 0.f;
    // The height share is squared, so it is felt mostly near the ceiling. At speed 1 and half the
    // ceiling, h is 0.5, the pitch is 1.1875 and the volume 1.25 times the game volume.
    return {speed + 0.75f * h * h, (speed + h * h) * gameVolume};
}

void Player::Footsteps() {
    engine::AudioSource* src = AudioSource.Get();
    const float gameVolume = Game::Managers::SoundManager::instance()->GameSoundValue();
    if (IsFlying()) {
        const AnimationController* c = Controller();
        if (!src || !c) return;
        // A new clip is picked when the source has fallen silent, so one flight sound plays out
        // before another begins.
        if (!src->isPlaying()) {
            // The clips of the model the scene started with: a replacement model flies with them.
            const Player* model = this;
            if (auto* pm = CharacterController::PlayerManager::Instance())
                if (const Player* def = pm->DefaulPlayer(); def && !def->FlySounds.empty()) model = def;
            const auto& clips = model->FlySounds;
            if (!clips.empty()) {
                const size_t i = clips.size() > 1 ? size_t(engine::Random::Range(0, int(clips.size()))) : 0;
                PlayClip(clips[i], false);
                flyingSound = true;
            }
        }
        // The source may still be playing something that was not started as a flight sound; its
        // pitch and volume must not be bent by the flight formula.
        if (!flyingSound) return;
        const float speed = std::max(std::fabs(c->GetForwardAmount()), std::fabs(c->GetStrafeAmount()));
        const FlightSoundLevel level = FlightSoundFor(speed, transform().Position().y, c->MaxHigh, gameVolume);
        src->pitch = level.pitch;
        src->volume = level.volume;
        if (src->isPlaying()) flightSoundSeconds += Step();
        return;
    }
    // Flight altered the pitch and volume of the shared source, so both are put back before the
    // footsteps use it again.
    if (flyingSound) {
        flyingSound = false;
        if (src) {
            if (src->isPlaying()) src->Stop();
            src->pitch = 1.f;
            src->volume = gameVolume;
        }
    }
    Human::Footsteps();
}

void Player::FixedUpdate() {
    Human::FixedUpdate();
    AnimationController* c = Controller();
    if (!c || !initialized) return;
    // The penalty for flying above the ceiling is scaled by the step, and it applies to remote
    // players too because it comes before the Remote check.
    if (ToHighToFly()) OnHit(DamageType::Instant, nullptr, c->OverHighDamagePerTic * Step(), transform().Position(), Vec3{0.f}, 0.f);
    // Swimming is settled before drowning, which reads the flag, and before stamina, which drains
    // or refills by it.
    IsSwiming = CheckSwiming();
    if (IsSwiming) Human::Swim();
    IsDrowning = CheckDrowning();
    // A remote body takes no local input, so the stamina, camera, attack and movement stages below
    // do not run for it.
    if (Remote) return;
    // Inputs come before stamina because ProceedStamina edits them: it can cancel the sprint or
    // force the forward axis.
    ReadInputs();
    ProceedStamina();
    Health.DoFixedUpdate();

    // The camera-relative wish.
    engine::Camera* cam = CameraManager::ViewCameraOrMain();
    Vec3 right{1.f, 0.f, 0.f};
    if (cam) {
        camForward = cam->transform().Forward();
        right = cam->transform().Right();
        // On foot the camera's tilt is removed and the length restored, so looking down does not
        // slow the walk. In flight the tilt stays, which lets the player climb or dive by looking.
        if (defMoveState != MoveState::Fly) {
            camForward.y = 0;
            right.y = 0;
            // A camera looking straight down leaves nothing after flattening, so a fixed direction
            // stands in for it.
            camForward = m::SqrMagnitude(camForward) > 1e-8f ? m::Normalized(camForward) : Vec3{0.f, 0.f, 1.f};
            right = m::SqrMagnitude(right) > 1e-8f ? m::Normalized(right) : Vec3{1.f, 0.f, 0.f};
        }
    } else {
        camForward = Vec3{0.f, 0.f, 1.f};
    }
    move = camForward * inputs.moveInput.y + right * inputs.moveInput.x;
    Footsteps();
    // Limits the diagonal: inputs of 1 and 1 give a length of about 1.41, which is cut to 1.
    // Shorter wishes from a half-tilted stick keep their length.
    if (m::SqrMagnitude(move) > 1.f) move = m::Normalized(move);
    // The walk button reverses the default pace: with WalkByDefault it makes the body run,
    // otherwise it slows it to half.
    const bool walkSlow = WalkByDefault ? !walkHeld : walkHeld;
    move *= walkSlow ? 0.5f : 1.f;

    CameraManager* cm = CameraManager::Instance();
    if (Dead && cm) {
        auto* cur = cm->GetCurrentCameraMode();
        // Checked on every step of a dead body, so the death view returns if something else has
        // changed the mode meanwhile.
        if (!cur || cur->Type() != Modes::Type::Dead) cm->SetMode(Modes::Type::Dead);
    }
    // Resurrection on the press edge of a dead body only: held, it would heal every step.
    const bool resetPressed = inputs.reset && !prevResetHeld;
    prevResetHeld = inputs.reset;
    const bool doReset = resetPressed && Dead;
    if (doReset) {
        if (cm) cm->ResetCameraMode();
        Resurrect();
    }
    // Decided after the resurrection above, so the shot follows the body's current Dead flag.
    isShooting = fireHeld && !Dead && c->CanShootInCurrentState();
    // Aiming needs a ranged weapon and firm ground or flight, so it is not possible during a jump
    // or while the rope is being shot.
    const bool aimWish = aimHeld && !Dead && !inputs.shootRope && (c->OnGround() || defMoveState == MoveState::Fly) &&
                         GetRangedWeaponType() != RangedWeaponType::None;
    // Kept by reference: the Aim and Clear changes below reach the same state that the controller
    // receives through the record.
    AttackState& attack = UpdateAttackState(isShooting);
    if (attack.CanAttack) Attack();

    const MoveState previous = state;
    // Flight toggles on the press, not on every step the button stays down (it would flap).
    const bool flyPressed = inputs.fly && !prevFlyHeld;
    prevFlyHeld = inputs.fly;
    const MoveStateRule r =
        NextMoveState(state, defMoveState, needToSwitchDefMoveState, moveStateSwitchTime, engine::Time::Now(),
                      inputs.sprint, flyPressed, aimWish || attack.Aim, inputs.crouch, c->OnGround(), c->UseSuperFly,
                      c->CanStartSuperFly());
    // Compared before the members are overwritten, since the old Fly value is the sign that flight
    // has just ended and the drag must be reset.
    if (r.defMoveState == MoveState::Default && defMoveState == MoveState::Fly) ResetMoveState();
    state = r.state;
    defMoveState = r.defMoveState;
    needToSwitchDefMoveState = r.needToSwitchDefMoveState;
    moveStateSwitchTime = r.moveStateSwitchTime;
    // Acts on the change alone; otherwise the camera mode would be set and the shake restarted on
    // every step.
    if (state != previous) {
        SetConfigMode(ConfigModeFor(state, attack));
        if (auto* shake = SprintShakeEffect()) {
            if (state == MoveState::Sprint)
                shake->Play();
            else if (previous == MoveState::Sprint)
                shake->Stop();
        }
    }
    // Written back from the chosen state, so an aim that lost to a sprint is dropped and does not
    // feed the next stages.
    attack.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
    Aim(attack.Aim);
    // A point far ahead along the view, so the body and the camera look at nearly the same spot.
    lookPos = transform().Position() + LookVector() * 100.f;
    // Comes last among the attack changes: nothing set earlier in the step may reach the
    // controller while the body is swimming, riding or on its way to a car.
    if (MoveToCar || inVehicle || IsSwiming) attack.Clear();

    AnimationController::Input rec;
    rec.camMove = move;
    rec.inputMove = Vec3{inputs.moveInput.x, inputs.moveInput.y, 0.f};
    rec.lookPos = lookPos;
    rec.crouch = state == MoveState::Crouch;
    // Jump and sprint are withheld while the body is being led to a car, so they cannot break off
    // the approach.
    rec.jump = inputs.jump && !MoveToCar;
    rec.die = Dead;
    rec.reset = doReset;
    rec.sprint = inputs.sprint && !MoveToCar;
    rec.shootRope = inputs.shootRope;
    rec.laser = inputs.laser;
    rec.flame = inputs.flame;
    rec.webthrow = inputs.webthrow;
    rec.ballonthrow = inputs.ballonthrow;
    rec.bubblethrow = inputs.bubblethrow;
    rec.fly = defMoveState == MoveState::Fly;
    rec.attackState = &attack;
    // Read before Move updates the ground contact; the difference between the two readings counts
    // a landing once.
    const bool wasOnGround = c->OnGround();
    c->Move(rec);
    if (c->OnGround() && !wasOnGround) ++landings;
    TrackDistance();
}

void Player::TrackDistance() {
    const Vec3 p = rigidbody ? rigidbody->Position() : transform().Position();
    // After a placement the first call just records the new position, so the jump there is not
    // measured.
    if (!tracking) {
        lastTracked = p;
        tracking = true;
        return;
    }
    // Height is left out: falling, jumping and climbing straight up add no distance.
    const Vec3 d{p.x - lastTracked.x, 0.f, p.z - lastTracked.z};
    const float len = m::Magnitude(d);
    // A teleport (respawn, placement) is not a walk.
    if (len < 5.f && !inVehicle && !IsFlying()) {
        // The total includes the metres swum, which are then counted separately as well.
        metresOnFoot += len;
        if (IsSwiming) metresSwum += len;
    }
    lastTracked = p;
    if (IsSwiming) {
        swamSinceAshore = true;
    } else if (swamSinceAshore && !IsInWater && Controller() && Controller()->OnGround()) {
        // The flag is cleared on the first step that stands on ground outside the water, so each
        // swim counts as one return ashore; leaving the water through the air does not count yet.
        swamSinceAshore = false;
        ++timesAshore;
    }
    if (const auto* c = Controller())
        if (const SurfaceSensor* s = c->SurfaceSensor.Get())
            if (s->AboveGround() && !IsInWater) lowestClearance = std::min(lowestClearance, p.y - s->CurrGroundSurfaceHeight());
}

// ---------------------------------------------------------------------------------------------
// Falls, contacts, death

void Player::OnFallImpact(Vec3 velocity) {
    const float v = std::fabs(velocity.y);
    if (v > FallVelocityTreshhold && !IsInWater) {
        // The fallback mass of 70 keeps the damage defined for a body without a rigidbody.
        const float mass = rigidbody ? rigidbody->Mass() : 70.f;
        // Damage comes before the knock-down: a fatal fall sets Dead, and the death handling then
        // makes its own final ragdoll instead of one that can get up.
        OnHit(DamageType::Collision, nullptr, FallDamage(v, mass), transform().Position(), Vec3{0.f, 1.f, 0.f}, 0.f);
        if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
    }
    // The effect is held back during the first five seconds of a level, when the body may still be
    // dropping into place; the damage above is not.
    if (engine::Time::TimeSinceLevelLoad() > 5.0)
        if (auto* fx = Effects::EffectManager::Instance())
            if (auto* fall = fx->Create<Effects::Fall>()) {
                fall->ImpactVelocity = v;
                fall->Play();
            }
}

void Player::OnFallImpactSuperhero(Vec3 velocity) {
    const Vec3 w = velocity * TriggerSpeedMults;
    const float speed = m::Magnitude(w);
    // Weak landings, water and the first two seconds of a level pass without effect. This handler
    // deals no fall damage and starts no ragdoll itself.
    if (engine::Time::TimeSinceLevelLoad() <= 2.0 || speed < TriggerSpeed || IsInWater) return;
    ++superLandings;
    if (auto* fx = Effects::EffectManager::Instance())
        if (auto* fall = fx->Create<Effects::Fall>()) {
            fall->ImpactVelocity = speed;
            fall->Play();
        }
    LandingExplosion();
}

void Player::LandingExplosion() {
    engine::GameObject* prefab = LandingExplosionPrefab.Get();
    PoolManager* pool = PoolManager::FindInstance();
    if (!UseSuperLandingExplosion || !prefab || !pool) return;
    const Vec3 p = rigidbody ? rigidbody->Position() : transform().Position();
    const SurfaceSensor* s = surfaceSensor.Get();
    // The height comes from the ground under the body, not from the body. With the body at
    // (10,3,5), ground at 1 and an offset of (0,0.5,0), the blast appears at (10,1.5,5).
    const float ground = s ? s->CurrGroundSurfaceHeight() : p.y;
    const Vec3& o = LandingExplosionOffset;
    if (auto* blast = pool->GetFromPool<::Game::Effects::Explosion>(prefab, Vec3{p.x + o.x, ground + o.y, p.z + o.z})) {
        blast->Init(this, {&gameObject()});
        ++landingExplosions;
    }
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    const int layer = collision.gameObject ? collision.gameObject->Layer() : 0;
    if (layer == smallDynamicLayerNumber || IsSwiming) return;
    const auto* c = Controller();
    // With superhero landings on, just contacts with the big dynamic layer go on to the general
    // handling, so walls and terrain do not knock the body down.
    if (c && c->useSuperheroLandings && layer != bigDynamicLayerNumber) return;
    Human::OnCollisionEnter(collision);
}

void Player::OnCollisionSpecific() {
    const auto* c = Controller();
    if (IsTransformer || (c && !c->NeedCollisionCheckInCurrentState())) return;
    Human::OnCollisionSpecific();
}

void Player::VelocityCheck() {
    const auto* c = Controller();
    // Some controller states move the body fast on purpose, and for those the speed check is
    // skipped.
    if (c && c->NeedSpeedCheckInCurrentState()) Human::VelocityCheck();
}

void Player::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    if (auto* shake = SprintShakeEffect()) shake->Stop();
    const auto* c = Controller();
    // Flight normally ends with a knock-down; KeepFlyingAfterRagdoll leaves the default state
    // alone so it can resume.
    if (c && !c->KeepFlyingAfterRagdoll) ResetMoveState();
    // Must run before the hips are asked for, because they belong to the ragdoll it brings in.
    Human::ReplaceOnRagdoll(canWakeUp, isDrowning);
    // The camera watches the ragdoll's hips meanwhile.
    engine::Transform* hipsBone = GetRagdollHips();
    CameraManager* cm = CameraManager::Instance();
    if (!hipsBone || !cm) return;
    cm->SetCameraTarget(&hipsBone->gameObject());
    // A body that can get up keeps the current mode with a ragdoll setting, while a final fall
    // switches to the death mode.
    if (canWakeUp)
        SetConfigMode("Ragdoll");
    else
        cm->SetMode(Modes::Type::Dead);
}

void Player::WakeUpFromRagdoll() {
    Human::WakeUpFromRagdoll();
    // A ragdoll still present or an inactive body means the get-up has not finished, so the camera
    // stays on the hips.
    if (currentRagdoll.Get() || !gameObject().ActiveSelf()) return;
    if (CameraManager* cm = CameraManager::Instance()) cm->SetCameraTarget(&gameObject());
    SetConfigMode("Default");
    state = MoveState::Default;
}

void Player::Resurrect() {
    // Remembered before the base call, which may change it. A living body gets the base part alone
    // and keeps its ragdoll, camera and vehicle state.
    const bool wasDead = Dead;
    HitEntity::Resurrect();
    if (!wasDead) return;
    ClearCurrentRagdoll();
    StopAllRoutines();
    MoveToCar = false;
    gameObject().SetActive(true);
    // Detached with its world pose kept, so a body that died under a parent such as a vehicle does
    // not jump or go on moving with it.
    transform().SetParent(nullptr, true);
    if (auto* col = collider.Get()) col->SetEnabled(true);
    if (rigidbody) {
        rigidbody->SetIsKinematic(false);
        // Clears the old speed; otherwise the revived body would go on with the motion it had at
        // death.
        rigidbody->SetVelocity(Vec3{0.f});
    }
    SetEnabled(true);
    Health.Setup();
    stats.stamina.Setup();
    if (auto* a = GetComponent<engine::Animator>()) {
        a->SetEnabled(true);
        a->Rebind();
    }
    if (auto* c = Controller()) {
        c->SetEnabled(true);
        c->Reset();
    }
    if (CameraManager* cm = CameraManager::Instance()) {
        // Death had moved the camera to the ragdoll's hips, and that ragdoll has been cleared, so
        // the view is tied to the body again.
        cm->SetCameraTarget(&gameObject());
        if (auto* start = cm->ActivateModeOnStart.Get()) start->SetCameraConfigMode("Default");
        cm->ResetCameraMode();
    }
    ResetMoveState();
    if (auto* s = surfaceSensor.Get()) s->Reset();
    swamSinceAshore = false;
}

void Player::OnDie(DamageType) {
    // Further fatal hits on a dead body must not report the death a second time.
    if (Dead) return;
    OnDieAction(false);
}

void Player::OnDieAction(bool notDie) {
    if (notDie) return;
    // Marked first, so the registry's death handling and the NPC-killed event do not run.
    Dead = true;
    auto* dm = PlayerDieManager::Instance();
    // In a vehicle there is no ragdoll. The manager is told so before OnPlayerDie, which can then
    // take the flag into account.
    if (inVehicle) {
        if (dm) dm->dieInCar = true;
    } else {
        OnDieSpecific();
    }
    if (dm) dm->OnPlayerDie();
}

void Player::OnDieSpecific() {
    // A knock-down in progress ends as the death (its get-up no longer runs for a dead body);
    // otherwise the body falls as a final ragdoll.
    if (!currentRagdoll.Get()) Human::ReplaceOnRagdoll(false, IsInWater);
    if (CameraManager* cm = CameraManager::Instance()) {
        if (engine::Transform* hips = GetRagdollHips()) cm->SetCameraTarget(&hips->gameObject());
        // Set even when no hips were found; the camera then keeps its present target.
        cm->SetMode(Modes::Type::Dead);
    }
}

void Player::ResetRagdoll() {
    if (currentRagdoll.Get()) ClearCurrentRagdoll();
}

void Player::PlaceAt(const Vec3& position, const engine::Quat& rotation) {
    // The rigidbody and the transform are both moved, so physics and scene agree at once. The
    // velocity is cleared so the body does not arrive with its old speed.
    if (rigidbody) {
        rigidbody->SetPosition(position);
        rigidbody->SetRotation(rotation);
        rigidbody->SetVelocity(Vec3{0.f});
    }
    transform().SetPositionAndRotation(position, rotation);
    // A jump of the body, not a movement: the anti-tunnelling guard would put it back in front of
    // whatever lies between.
    if (auto* guard = GetComponent<DontGoThroughThings>()) guard->SetPrevPostion();
    tracking = false;  // a teleport is not a walk, nor a way out of the water
    swamSinceAshore = false;
}

}  // namespace Game::Character
