/*
 * Picks an aim target, moves the crosshair toward it and turns shots into ray results. A repeating
 * scan casts through the rest point and stores the entity it meets; Update glides the crosshair to
 * that target or back to rest. ShootFromCamera aims through the crosshair where it is drawn, so
 * auto-aim bends shots by way of the image. Shots that have a ray end in CastWithRay, which also
 * fills castResult. Start must find both crosshair references, or auto-aim goes off and the scan
 * is not scheduled.
 */
#include "player/TargetManager.h"

#include "camera/CameraManager.h"
#include "camera/modes/ThirdPersonCameraMode.h"
#include "combat/FactionsManager.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Toggle.h"
#include "player/Player.h"
#include "vehicles/VehicleStatus.h"

namespace Game::Character {

using engine::Vec2;
using engine::Vec3;
namespace m = engine::math;

namespace {
// The entity a collider belongs to: on its object or above it.
HitEntity* EntityOf(engine::Collider* c) { return c ? c->GetComponentInParent<HitEntity>() : nullptr; }

// Without a shooter nobody is friendly. Without a factions manager only members of the same
// faction are.
bool Friendly(const HitEntity& a, const HitEntity* shooter) {
    if (!shooter) return false;
    if (auto* f = Factions::FactionsManager::TryInstance())
        return f->GetRelations(a.Faction, shooter->Faction) == Factions::Relations::Friendly;
    return a.Faction == shooter->Faction;
}
}  // namespace

void TargetManager::Awake() {
    RegisteredSingleton::Awake();
    // The number is static and -1 means not looked up yet, so later instances reuse it.
    if (chatacterLayerNumber < 0) chatacterLayerNumber = engine::Layers::NameToLayer("Character");
    // The follow camera turns toward what this service aims at.
    engine::Weak<TargetManager> self = this;
    // The provider is global and can outlive this object. It holds a weak reference, so once the
    // service is gone the camera gets a default AutoAim.
    Modes::ThirdPersonCameraMode::AutoAimProvider() = [self] {
        Modes::ThirdPersonCameraMode::AutoAim aim;
        if (TargetManager* t = self.Get()) {
            aim.use = t->UseAutoAim;
            aim.target = t->AutoAimTarget.Get();
            aim.offset = t->TargetLocalOffset();
        }
        return aim;
    };
}

void TargetManager::OnDestroy() {
    // Destroying an instance that is not the registered one leaves the provider in place.
    if (IsRegisteredInstance()) Modes::ThirdPersonCameraMode::AutoAimProvider() = nullptr;
}

void TargetManager::Start() {
    player = Player::Current();
    if (!Camera.Get()) Camera = CameraManager::ViewCameraOrMain();
    if (!CrosshairImage.Get()) {
        engine::Log::Warning("{}", "Crosshair Image is not set!");
        UseAutoAim = false;
        return;
    }
    if (!CrosshairStart.Get()) {
        UseAutoAim = false;
        return;
    }
    // Both the goal and the gliding position start at rest; otherwise the crosshair would slide in
    // from the screen's corner.
    crosshairImagePosition = ropeAimPosition = RestPoint();
    LoadAutoAim();
    Invoke("AutoAimScan", 0.0, [this] { AutoAimScan(); }, aimingUpdateRate);
}

engine::Camera* TargetManager::Cam() const {
    engine::Camera* c = Camera.Get();
    return c ? c : CameraManager::ViewCameraOrMain();
}

float TargetManager::FarClip() const {
    const engine::Camera* c = Cam();
    return c ? c->farClipPlane : 1000.f;
}

Vec2 TargetManager::RestPoint() const {
    // The centre of the marker's rectangle, or of the screen without one: 1920 by 1080 gives (960,
    // 540).
    if (const engine::RectTransform* r = CrosshairStart.Get()) return engine::RectTransformUtility::ScreenRect(*r).Center();
    return engine::Canvas::ScreenSize() * 0.5f;
}

// Reads the image as placed, so a shot fired in mid-glide goes where the crosshair is seen, not
// where it is heading.
Vec2 TargetManager::CurrCrosshairPosition() const {
    if (const engine::Image* img = CrosshairImage.Get())
        return engine::RectTransformUtility::ScreenRect(engine::RectTransform::Of(img->gameObject())).Center();
    return RestPoint();
}

engine::Ray TargetManager::GetCameraScreenPointToRay() const {
    const engine::Camera* c = Cam();
    if (!c) return engine::Ray{};
    // Goes through the rest point, not the moving crosshair. Otherwise the scan would follow a
    // crosshair that it had itself moved, and would cling to its target.
    return c->ScreenPointToRay(RestPoint());
}

Vec3 TargetManager::TargetLocalOffset() const {
    const engine::GameObject* t = AutoAimTarget.Get();
    if (!t) return Vec3{0.f};
    const engine::Transform& tr = t->transform();
    // Turns the offset from the target's axes into world axes without applying scale. An offset of
    // (0, 1.2, 0) on a body whose up lies along world x gives (1.2, 0, 0).
    return tr.Right() * autoAimOffset.x + tr.Up() * autoAimOffset.y + tr.Forward() * autoAimOffset.z;
}

void TargetManager::LoadAutoAim() {
    UseAutoAim = core::BaseProfile::ResolveValue<bool>(AutoAimKey, true);
    // Set without notifying, so that showing the stored value does not count as the user switching
    // it.
    if (engine::Toggle* t = AutoAimToggle.Get()) t->SetIsOnWithoutNotify(UseAutoAim);
}

void TargetManager::SaveAutoAim() { core::BaseProfile::StoreValue(UseAutoAim, AutoAimKey); }

void TargetManager::ChangeAutoAim() {
    UseAutoAim = !UseAutoAim;
    if (engine::Toggle* t = AutoAimToggle.Get()) t->SetIsOnWithoutNotify(UseAutoAim);
    crosshairImagePosition = ropeAimPosition = RestPoint();
    // Placed directly because Update no longer positions the crosshair once auto-aim is off, which
    // would leave it stranded over the last target.
    PlaceCrosshair(ropeAimPosition);
    SaveAutoAim();
}

void TargetManager::AutoAimScan() {
    // Cleared first, so each early return below means no target. UseAutoAim is not consulted: the
    // scan goes on regardless, and the users of the target check the flag.
    AutoAimTarget = nullptr;
    if (!Enabled()) return;
    const engine::Camera* c = Cam();
    if (!c) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(GetCameraScreenPointToRay(), &hit, FarClip(), AimingLayerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    HitEntity* e = EntityOf(hit.collider);
    // The ray gives only its first hit, so the hero or a dead body in the way leaves no target
    // rather than revealing one behind.
    if (!e || e->Dead || e == player.Get()) return;
    AutoAimTarget = &e->gameObject();
    autoAimOffset = e->NpcShootVectorOffset;
}

void TargetManager::PlaceCrosshair(const Vec2& screen) {
    engine::Image* img = CrosshairImage.Get();
    if (!img) return;
    engine::RectTransform& rt = engine::RectTransform::Of(img->gameObject());
    const engine::Canvas* canvas = img->GetComponentInParent<engine::Canvas>();
    // Anchored positions are in canvas units, so pixels are divided by the scale: (960, 540) at
    // scale 2 becomes (480, 270). A missing canvas or a scale of zero or less counts as 1.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
    // Both anchors sit in the lower left corner, so the anchored position counts from the same
    // origin as the screen point.
    rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt.SetAnchoredPosition(screen / scale);
}

void TargetManager::Update() {
    engine::Image* img = CrosshairImage.Get();
    if (!img) return;
    // The share of the remaining gap to close this frame. At speed 1 and 0.02 s it is 2%, or 2
    // pixels of 100; the clamp keeps a long frame from overshooting.
    const float k = m::Clamp01(autoAimPositioningSpeed * static_cast<float>(engine::Time::DeltaTime()));
    // Heads for the goal computed in the previous frame, as the new one is set further down.
    ropeAimPosition += (crosshairImagePosition - ropeAimPosition) * k;
    if (UseAutoAim) PlaceCrosshair(ropeAimPosition);
    if (HideCrosshair) {
        img->gameObject().SetActive(false);
        return;
    }
    if (!img->gameObject().ActiveSelf()) img->gameObject().SetActive(true);
    const engine::GameObject* target = AutoAimTarget.Get();
    const engine::Camera* c = Cam();
    if (target && MoveCrosshair && c) {
        const Vec3 s = c->WorldToScreenPoint(target->transform().Position() + TargetLocalOffset());
        crosshairImagePosition = Vec2{s.x, s.y};
    } else {
        crosshairImagePosition = RestPoint();
    }
    const bool red = target && ColorCrosshair && UseAutoAim;
    img->color = red ? engine::Vec4{1.f, 0.f, 0.f, 1.f} : engine::Vec4{CrosshairColor.r, CrosshairColor.g, CrosshairColor.b, CrosshairColor.a};
}

// ---------------------------------------------------------------------------------------------
// Shots

CastResult TargetManager::ShootFromCamera(HitEntity* owner, const Vec3& scatter, Weapons::RangedWeapon* weapon) {
    // A null weapon gives a range of 0, which becomes the far clip even if the other overload then
    // finds the hero's own gun.
    return ShootFromCamera(owner, scatter, nullptr, weapon ? weapon->AttackDistance : 0.f, weapon, false);
}

CastResult TargetManager::ShootFromCamera(HitEntity* owner, const Vec3& scatter, Vec3* shotDirection,
                                          float maxDistance, Weapons::RangedWeapon* weapon, bool humanoidShot) {
    if (maxDistance <= 0) maxDistance = FarClip();
    if (!weapon)
        if (auto* wc = Weapons::WeaponController::PlayerController())
            weapon = dynamic_cast<Weapons::RangedWeapon*>(wc->CurrentWeapon());
    const engine::Camera* c = Cam();
    // No gun and no camera: nothing to shoot from, an empty answer rather than a guess.
    if (!weapon || !c) {
        // The empty answer is stored too, so LastCastResult does not go on showing an earlier
        // shot.
        castResult = CastResult{};
        return castResult;
    }
    // Aiming takes two rays. The camera's ray finds the point under the crosshair, or one at the
    // far clip on a miss; the shot then runs from the weapon to that point, so it converges on the
    // crosshair although the muzzle is off to the side.
    const engine::Ray aim = c->ScreenPointToRay(CurrCrosshairPosition());
    engine::RaycastHit hit;
    const float far = FarClip();
    const Vec3 aimPoint = engine::Physics::Raycast(aim, &hit, far, ShootingLayerMask, engine::QueryTriggerInteraction::Ignore)
                              ? hit.point
                              : aim.GetPoint(far);
    const engine::Transform& muzzle = weapon->MuzzleTransform();
    Vec3 from = muzzle.Position();
    if (humanoidShot && owner) {
        const engine::Transform& o = owner->transform();
        const Vec3 local = o.InverseTransformPoint(from);
        // Keeps the muzzle's sideways offset but takes the hold height and no forward reach. With
        // the default hold, a local (0.3, 1.4, 0.8) becomes (0.3, 1, 0).
        from = o.TransformPoint(Vec3{local.x, HumanoidWeaponHoldPosition.y, 0.f});
    }
    Vec3 dir = aimPoint - from;
    dir = m::SqrMagnitude(dir) > 1e-10f ? m::Normalized(dir) : c->transform().Forward();
    // A point nearer than the muzzle would send the shot backwards, so the camera's direction is
    // used instead, unless the weapon ignores its muzzle direction.
    if (!weapon->IgnoreMuzzleDirection && m::Dot(dir, muzzle.Forward()) < 0) dir = c->transform().Forward();
    // Scatter is added to a unit vector, so 0.1 sideways turns the shot by about 5.7 degrees. The
    // sum is normalised again, and shotDirection receives the scattered result.
    dir += scatter;
    dir = m::SqrMagnitude(dir) > 1e-10f ? m::Normalized(dir) : c->transform().Forward();
    if (shotDirection) *shotDirection = dir;
    return CastWithRay(owner, engine::Ray{from, dir}, maxDistance);
}

CastResult TargetManager::ShootAt(HitEntity* owner, const Vec3& direction, float maxDistance) {
    // The hold offset is added along world axes and does not turn with the owner.
    const Vec3 from = owner ? owner->transform().Position() + HumanoidWeaponHoldPosition : HumanoidWeaponHoldPosition;
    return CastWithRay(owner, engine::Ray{from, direction}, maxDistance);
}

CastResult TargetManager::ShootFromAt(HitEntity* owner, const Vec3& start, const Vec3& direction, float maxDistance) {
    return CastWithRay(owner, engine::Ray{start, direction}, maxDistance);
}

CastResult TargetManager::CastWithRay(HitEntity* owner, const engine::Ray& rayIn, float maxDistance) {
    if (maxDistance <= 0) maxDistance = FarClip();
    engine::Ray ray = rayIn;
    // A unit direction makes maxDistance and the hit distances count in world units.
    if (m::SqrMagnitude(ray.direction) > 1e-12f) ray.direction = m::Normalized(ray.direction);
    CastResult r;
    // Filled in as a miss first: the end point lies at full range, and a hit overwrites it below.
    r.HitVector = ray.direction;
    r.RayLength = maxDistance;
    r.HitPosition = ray.GetPoint(maxDistance);
    // The shooter's own body does not stop its shot (a camera ray passes behind the hero).
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(ray, maxDistance, ShootingLayerMask, engine::QueryTriggerInteraction::Ignore)) {
        HitEntity* e = EntityOf(hit.collider);
        // The loop stops at the first hit that is not the shooter's, so it relies on RaycastAll
        // listing hits from near to far.
        if (owner && e == owner) continue;
        r.TargetObject = &hit.collider->gameObject();
        r.TargetType = TargetType::Default;
        r.HitPosition = hit.point;
        r.RayLength = hit.distance;
        if (e) {
            r.HitEntity = e;
            // Dead and friendly entities still stop the shot and are reported, but their type
            // stays Default.
            if (!e->Dead && !Friendly(*e, owner)) r.TargetType = TargetType::Enemy;
            if (r.TargetType == TargetType::Enemy && dynamic_cast<Game::Vehicle::VehicleStatus*>(e)) {
                engine::RaycastHit inside;
                // A hostile vehicle is searched for someone inside: a second ray goes on from the
                // point of impact, on the character layer only. If it meets nobody, the vehicle
                // remains the answer.
                if (engine::Physics::Raycast(hit.point, ray.direction, &inside, VehiclePierceRange,
                                             engine::Layers::Bit(chatacterLayerNumber),
                                             engine::QueryTriggerInteraction::Ignore))
                    if (HitEntity* rider = EntityOf(inside.collider)) {
                        r.HitEntity = rider;
                        r.HitPosition = inside.point;
                        r.TargetObject = &inside.collider->gameObject();
                        // Both legs add up to the length from the shot's start: 20 to the bodywork
                        // and 1.5 inside make 21.5.
                        r.RayLength = hit.distance + inside.distance;
                    }
            }
        }
        break;
    }
    castResult = r;
    return r;
}

}  // namespace Game::Character
