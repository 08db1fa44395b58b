/*
 * Assembles the two mechs as trees of named bones under a given root, each bone drawn with its own
 * mesh of boxes. Each builder function gathers boxes in one mesh builder, builds them into a mesh
 * for the current part, then goes on to the next, so a box belongs to the part drawn next after
 * it. Box positions are local to that part and box sizes are half extents. The gun, seat and
 * camera points made on the way are returned for the template to wire up.
 */
#include "content/vehicles/MechModels.h"

#include "content/city/CityMeshBuilder.h"
#include "content/vehicles/VehicleTemplateParts.h"
#include "engine/math/Rotation.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace content::vehicles {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec3;

const Color kHull{0.42f, 0.46f, 0.50f};
const Color kHullDark{0.22f, 0.24f, 0.27f};
const Color kStripe{0.92f, 0.68f, 0.12f};
const Color kGlass{0.16f, 0.22f, 0.30f};
const Color kGun{0.10f, 0.10f, 0.11f};
const Color kLens{0.95f, 0.2f, 0.15f};

// A point turned to look out of the model's front (its negative forward axis).
GameObject* FrontPoint(const std::string& name, GameObject& parent, const Vec3& local) {
    // The half turn about the up axis maps the point's own +Z onto the parent's -Z, so reading the
    // point's forward gives the model's front.
    GameObject* p = Child(name, parent, local);
    p->transform().SetLocalRotation(engine::math::Euler(0.f, 180.f, 0.f));
    return p;
}

// A side gun pod: the housing and a barrel out to the front, its muzzle point at the tip.
GameObject* GunPod(city::CityMeshBuilder& b, GameObject& parent, const std::string& point, const Vec3& at) {
    // The boxes only join the builder here, so the caller must draw that builder on this same
    // parent, or the pod and its muzzle point come apart.
    b.Box(at, {0.3f, 0.3f, 0.85f}, 0.f, kHullDark);
    // Reaches from 0.65 to 1.45 ahead of the pod's centre, so its back end is sunk 0.2 into the
    // housing, whose front face is at 0.85.
    b.Box(at + Vec3(0.f, 0.f, -1.05f), {0.09f, 0.09f, 0.4f}, 0.f, kGun);
    b.Box(at + Vec3(0.f, 0.f, -1.46f), {0.06f, 0.06f, 0.02f}, 0.f, kLens);
    // The lens ends at 1.48, so the muzzle at 1.5 lies just outside the gun's own boxes.
    return FrontPoint(point, parent, at + Vec3(0.f, 0.f, -1.5f));
}
}  // namespace

// Everything but the camera point hangs from the pelvis, so moving that bone carries cockpit,
// guns, seat and legs. rotatedPart stays null, since no part of this mech turns on its own.
MechRigPoints BuildBigfootRig(GameObject& root) {
    MechRigPoints out;
    // The heights must add up to the ground: 3.0 less 0.2 down to the hip, 1.4 of thigh and 1.25
    // of shin leaves the foot joint at 0.15, exactly the depth of the sole below it.
    GameObject* pelvis = Child(kBigfootPelvis, root, Vec3(0.f, kBigfootPelvisHeight, 0.f));
    city::CityMeshBuilder b;
    // Cockpit with its window at the front, a stripe, the hip block under it.
    b.Box({0.f, 0.85f, 0.f}, {1.1f, 0.75f, 1.2f}, 0.f, kHull);
    b.Box({0.f, 1.05f, -1.22f}, {0.8f, 0.32f, 0.04f}, 0.f, kGlass);
    // Slightly wider than the hull and standing out past its front face at -1.2, so the two
    // surfaces never coincide and flicker.
    b.Box({0.f, 0.35f, -1.23f}, {1.11f, 0.06f, 0.04f}, 0.f, kStripe);
    b.Box({0.f, 0.f, 0.f}, {0.9f, 0.25f, 0.7f}, 0.f, kHullDark);
    out.laser1 = GunPod(b, *pelvis, "LasergunPoint1", {-1.45f, 0.7f, -0.1f});
    out.laser2 = GunPod(b, *pelvis, "LasergunPoint2", {1.45f, 0.7f, -0.1f});
    Draw(*pelvis, b.Build("BigfootBody"));
    // The launcher box on the roof, its tubes opening to the front.
    GameObject* pod = Child("LauncherPod", *pelvis, Vec3(0.f, 1.85f, 0.2f));
    b.Box({0.f, 0.f, 0.f}, {0.55f, 0.25f, 0.6f}, 0.f, kHullDark);
    for (float x : {-0.25f, 0.f, 0.25f}) b.Box({x, 0.f, -0.61f}, {0.09f, 0.09f, 0.02f}, 0.f, kGun);
    Draw(*pod, b.Build("BigfootLauncher"));
    out.launcher = FrontPoint("LauncherPoint1", *pod, Vec3(0.f, 0.f, -0.7f));
    out.driverSeat = Child("Seat", *pelvis, Vec3(0.f, 0.4f, 0.f));
    // Hung on the root, not the pelvis, so it stays put when the bones move.
    out.cameraPoint = FrontPoint("CameraPoint", root, Vec3(0.f));
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left leg at negative X, in step with the bone name arrays; the sign
        // mirrors the hip offset and the outer stripe.
        const float s = i == 0 ? -1.f : 1.f;
        GameObject* hip = Child(kBigfootHip[i], *pelvis, Vec3(s * 0.75f, -0.2f, 0.f));
        b.Box({0.f, -kBigfootThigh * 0.5f, 0.f}, {0.28f, kBigfootThigh * 0.5f, 0.32f}, 0.f, kHull);
        b.Box({s * 0.29f, -0.3f, 0.f}, {0.02f, 0.2f, 0.2f}, 0.f, kStripe);
        Draw(*hip, b.Build("BigfootThigh"));
        GameObject* knee = Child(kBigfootKnee[i], *hip, Vec3(0.f, -kBigfootThigh, 0.f));
        b.Box({0.f, 0.f, 0.f}, {0.3f, 0.22f, 0.3f}, 0.f, kHullDark);
        b.Box({0.f, -kBigfootShin * 0.5f, 0.05f}, {0.22f, kBigfootShin * 0.5f, 0.26f}, 0.f, kHull);
        Draw(*knee, b.Build("BigfootShin"));
        GameObject* foot = Child(kBigfootFoot[i], *knee, Vec3(0.f, -kBigfootShin, 0.f));
        b.Box({0.f, -0.075f, -0.2f}, {0.42f, 0.075f, 0.68f}, 0.f, kHullDark);
        b.Box({0.f, 0.05f, -0.1f}, {0.25f, 0.08f, 0.35f}, 0.f, kHull);
        Draw(*foot, b.Build("BigfootFoot"));
    }
    return out;
}

// The body carries two branches, the top and the legs, so the top can turn while the legs stay
// planted.
MechRigPoints BuildSpiderRig(GameObject& root) {
    MechRigPoints out;
    GameObject* body = Child(kSpiderBody, root, Vec3(0.f, kSpiderBodyHeight, 0.f));
    city::CityMeshBuilder b;
    b.Box({0.f, 0.f, 0.f}, {1.2f, 0.4f, 1.5f}, 0.f, kHull);
    b.Box({0.f, -0.45f, 0.f}, {0.8f, 0.08f, 1.1f}, 0.f, kHullDark);
    b.Box({0.f, 0.1f, -1.52f}, {0.9f, 0.2f, 0.03f}, 0.f, kStripe);
    Draw(*body, b.Build("SpiderBody"));
    // The rotating top: cockpit dome with the two lasers and the launcher; it turns as a whole.
    GameObject* top = Child("RotatingTop", *body, Vec3(0.f, 0.45f, 0.f));
    b.Box({0.f, 0.35f, 0.f}, {0.85f, 0.35f, 0.9f}, 0.f, kHullDark);
    b.Box({0.f, 0.45f, -0.91f}, {0.6f, 0.2f, 0.03f}, 0.f, kGlass);
    out.laser1 = GunPod(b, *top, "LasergunPoint1", {-1.05f, 0.3f, 0.f});
    out.laser2 = GunPod(b, *top, "LasergunPoint2", {1.05f, 0.3f, 0.f});
    Draw(*top, b.Build("SpiderTop"));
    GameObject* pod = Child("LauncherPod", *top, Vec3(0.f, 0.9f, 0.3f));
    b.Box({0.f, 0.f, 0.f}, {0.4f, 0.2f, 0.5f}, 0.f, kHull);
    for (float x : {-0.18f, 0.18f}) b.Box({x, 0.f, -0.51f}, {0.08f, 0.08f, 0.02f}, 0.f, kGun);
    Draw(*pod, b.Build("SpiderLauncher"));
    out.launcher = FrontPoint("LauncherPoint1", *pod, Vec3(0.f, 0.f, -0.6f));
    // Turning this one object swings both lasers, the launcher and the seat together.
    out.rotatedPart = top;
    out.driverSeat = Child("Seat", *top, Vec3(0.f, 0.2f, 0.f));
    out.cameraPoint = FrontPoint("CameraPoint", root, Vec3(0.f));
    // Each leg reaches out along its mount's +X and down at its end; the mounts hold the spread.
    const struct {
        Vec3 at;
        float yaw;
    } legs[4] = {{{-1.0f, -0.1f, -1.1f}, 135.f}, {{1.0f, -0.1f, -1.1f}, 45.f},
                 {{-1.0f, -0.1f, 1.1f}, -135.f}, {{1.0f, -0.1f, 1.1f}, -45.f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* mount = Child(std::string("Mount") + kSpiderLeg[i], *body, legs[i].at);
        // A yaw of 45 swings +X halfway towards -Z, pointing the front right leg out over its
        // corner; 135 does the same for the front left. All four legs can then share the same
        // boxes.
        mount->transform().SetLocalRotation(engine::math::Euler(0.f, legs[i].yaw, 0.f));
        GameObject* leg = Child(kSpiderLeg[i], *mount);
        b.Box({0.8f, 0.25f, 0.f}, {0.85f, 0.16f, 0.18f}, 0.f, kHull);
        b.Box({0.8f, 0.42f, 0.f}, {0.5f, 0.02f, 0.12f}, 0.f, kStripe);
        Draw(*leg, b.Build("SpiderThigh"));
        // The knee stands at 1.8 - 0.1 + 0.3 = 2.0 above the root, and the foot pad's underside is
        // 2.03 below it, so the pad just dips into the ground.
        GameObject* shin = Child(kSpiderShin[i], *leg, Vec3(1.6f, 0.3f, 0.f));
        b.Box({0.f, -0.9f, 0.f}, {0.14f, 1.0f, 0.14f}, 0.f, kHullDark);
        b.Box({0.f, -1.95f, 0.f}, {0.22f, 0.08f, 0.22f}, 0.f, kGun);
        Draw(*shin, b.Build("SpiderShin"));
    }
    return out;
}

}  // namespace content::vehicles
