#include "content/AnimationClips.h"

#include "engine/anim/ClipBuilder.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Rotation.h"

#include <map>
#include <string>

namespace content::clips {

using engine::ClipBuilder;
using engine::HumanBodyBones;
using engine::math::Euler;

namespace {

std::string Bone(HumanBodyBones b) {
    return std::string(engine::HumanBoneName(b));
}

const std::string kHips = Bone(HumanBodyBones::Hips);
const std::string kSpine = Bone(HumanBodyBones::Spine);
const std::string kChest = Bone(HumanBodyBones::Chest);
const std::string kNeck = Bone(HumanBodyBones::Neck);
const std::string kHead = Bone(HumanBodyBones::Head);
const std::string kLeftArm = Bone(HumanBodyBones::LeftUpperArm);
const std::string kLeftForeArm = Bone(HumanBodyBones::LeftLowerArm);
const std::string kRightArm = Bone(HumanBodyBones::RightUpperArm);
const std::string kRightForeArm = Bone(HumanBodyBones::RightLowerArm);
const std::string kLeftUpLeg = Bone(HumanBodyBones::LeftUpperLeg);
const std::string kLeftLeg = Bone(HumanBodyBones::LeftLowerLeg);
const std::string kLeftFoot = Bone(HumanBodyBones::LeftFoot);
const std::string kRightUpLeg = Bone(HumanBodyBones::RightUpperLeg);
const std::string kRightLeg = Bone(HumanBodyBones::RightLowerLeg);
const std::string kRightFoot = Bone(HumanBodyBones::RightFoot);

// The hips' rest height above the skeleton root (see the mannequin).
constexpr float kHipsHeight = 0.95f;

// One key of a gait: thigh and knee angles per leg, arm swing per arm (opposite to the legs),
// elbow bend, a forward lean of the spine and the hips' height.
struct Gait {
    float thighL, kneeL, thighR, kneeR, armL, armR, elbow, lean, hips;
};

void KeyGait(ClipBuilder& b, double t, const Gait& g) {
    b.Pose(t, {{kLeftUpLeg, Euler(g.thighL, 0, 0)},
               {kLeftLeg, Euler(g.kneeL, 0, 0)},
               {kLeftFoot, Euler(-g.kneeL * 0.3f, 0, 0)},
               {kRightUpLeg, Euler(g.thighR, 0, 0)},
               {kRightLeg, Euler(g.kneeR, 0, 0)},
               {kRightFoot, Euler(-g.kneeR * 0.3f, 0, 0)},
               {kLeftArm, Euler(g.armL, 0, -6)},
               {kRightArm, Euler(g.armR, 0, 6)},
               {kLeftForeArm, Euler(-g.elbow, 0, 0)},
               {kRightForeArm, Euler(-g.elbow, 0, 0)},
               {kSpine, Euler(g.lean, 0, 0)}});
    b.KeyPosition(t, kHips, {0, g.hips, 0});
}

// A two-step cycle from one contact pose and one passing pose: the second half mirrors the first.
void Cycle(ClipBuilder& b, double length, const Gait& contact, const Gait& passing) {
    Gait mirrorContact{contact.thighR, contact.kneeR, contact.thighL, contact.kneeL, contact.armR,
                       contact.armL,   contact.elbow, contact.lean,   contact.hips};
    Gait mirrorPassing{passing.thighR, passing.kneeR, passing.thighL, passing.kneeL, passing.armR,
                       passing.armL,   passing.elbow, passing.lean,   passing.hips};
    KeyGait(b, 0, contact);
    KeyGait(b, length * 0.25, passing);
    KeyGait(b, length * 0.5, mirrorContact);
    KeyGait(b, length * 0.75, mirrorPassing);
}

// Clips with a parameter are cached per value.
template <typename F>
ClipPtr Cached(std::map<int, ClipPtr>& cache, float key, F&& make) {
    int k = static_cast<int>(key * 1000.f);
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    return cache[k] = make();
}

}  // namespace

ClipPtr Idle() {
    static ClipPtr clip = [] {
        ClipBuilder b("Idle");
        b.Length(2.4).Loop();
        b.Pose(0, {{kSpine, Euler(0, 0, 0)},
                   {kChest, Euler(0, 0, 0)},
                   {kLeftArm, Euler(0, 0, -5)},
                   {kRightArm, Euler(0, 0, 5)},
                   {kLeftForeArm, Euler(-8, 0, 0)},
                   {kRightForeArm, Euler(-8, 0, 0)},
                   {kHead, Euler(0, 0, 0)}});
        // Breathing: the chest lifts, the arms drift out a little, the head looks about.
        b.Pose(1.2, {{kSpine, Euler(-1.5f, 0, 0)},
                     {kChest, Euler(-2, 0, 0)},
                     {kLeftArm, Euler(0, 0, -8)},
                     {kRightArm, Euler(0, 0, 8)},
                     {kLeftForeArm, Euler(-12, 0, 0)},
                     {kRightForeArm, Euler(-12, 0, 0)},
                     {kHead, Euler(2, 8, 0)}});
        b.KeyPosition(0, kHips, {0, kHipsHeight, 0}).KeyPosition(1.2, kHips, {0, kHipsHeight - 0.01f, 0});
        return b.Build();
    }();
    return clip;
}

ClipPtr Walk(float turn) {
    static std::map<int, ClipPtr> cache;
    return Cached(cache, turn, [turn] {
        ClipBuilder b(turn == 0 ? "Walk" : (turn < 0 ? "WalkLeft" : "WalkRight"));
        b.Length(1.0).Loop();
        Cycle(b, 1.0, Gait{-25, 5, 20, 15, 22, -22, 15, 3, kHipsHeight - 0.03f},
              Gait{0, 10, -5, 50, 0, 0, 18, 3, kHipsHeight + 0.01f});
        b.RootMotion({0, 0, kWalkSpeed}, turn * kTurnRate);
        return b.Build();
    });
}

ClipPtr Run(float turn) {
    static std::map<int, ClipPtr> cache;
    return Cached(cache, turn, [turn] {
        ClipBuilder b(turn == 0 ? "Run" : (turn < 0 ? "RunLeft" : "RunRight"));
        b.Length(0.7).Loop();
        Cycle(b, 0.7, Gait{-40, 15, 30, 40, 40, -40, 70, 10, kHipsHeight - 0.06f},
              Gait{-5, 20, -20, 100, 0, 0, 75, 10, kHipsHeight + 0.02f});
        b.RootMotion({0, 0, kRunSpeed}, turn * kTurnRate * 1.5f);
        return b.Build();
    });
}

ClipPtr Sprint() {
    static ClipPtr clip = [] {
        ClipBuilder b("Sprint");
        b.Length(0.55).Loop();
        Cycle(b, 0.55, Gait{-55, 20, 35, 50, 55, -55, 85, 18, kHipsHeight - 0.08f},
              Gait{-10, 25, -30, 120, 0, 0, 90, 18, kHipsHeight + 0.02f});
        b.RootMotion({0, 0, kSprintSpeed});
        return b.Build();
    }();
    return clip;
}

ClipPtr TurnInPlace(float direction) {
    static std::map<int, ClipPtr> cache;
    return Cached(cache, direction, [direction] {
        ClipBuilder b(direction < 0 ? "TurnLeft" : "TurnRight");
        b.Length(1.0).Loop();
        Cycle(b, 1.0, Gait{-8, 5, 5, 5, 5, -5, 10, 0, kHipsHeight - 0.01f},
              Gait{0, 5, -5, 30, 0, 0, 10, 0, kHipsHeight});
        b.RootMotion({0, 0, 0}, direction * kTurnRate);
        return b.Build();
    });
}

ClipPtr JumpTakeOff() {
    static ClipPtr clip = [] {
        ClipBuilder b("JumpTakeOff");
        b.Length(0.3);
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.18, Gait{-45, 80, -45, 80, 30, 30, 30, 25, kHipsHeight - 0.25f});
        KeyGait(b, 0.3, Gait{-10, 10, 5, 5, -150, -150, 10, -5, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr JumpAir() {
    static ClipPtr clip = [] {
        ClipBuilder b("JumpAir");
        b.Length(0.8).Loop();
        KeyGait(b, 0, Gait{-30, 50, 10, 30, -140, -150, 20, 0, kHipsHeight});
        KeyGait(b, 0.4, Gait{-25, 45, 5, 40, -150, -140, 25, 2, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr JumpLand() {
    static ClipPtr clip = [] {
        ClipBuilder b("JumpLand");
        b.Length(0.4);
        KeyGait(b, 0, Gait{-30, 40, -20, 40, -60, -60, 20, 5, kHipsHeight - 0.05f});
        KeyGait(b, 0.12, Gait{-55, 100, -55, 100, 20, 20, 40, 30, kHipsHeight - 0.35f});
        KeyGait(b, 0.4, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr Fall() {
    static ClipPtr clip = [] {
        ClipBuilder b("Fall");
        b.Length(0.9).Loop();
        KeyGait(b, 0, Gait{-35, 40, 15, 35, -120, -160, 30, 5, kHipsHeight});
        KeyGait(b, 0.45, Gait{15, 35, -35, 40, -160, -120, 30, 5, kHipsHeight});
        KeyGait(b, 0.9, Gait{-35, 40, 15, 35, -120, -160, 30, 5, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr CrouchIdle() {
    static ClipPtr clip = [] {
        ClipBuilder b("CrouchIdle");
        b.Length(2.0).Loop();
        KeyGait(b, 0, Gait{-70, 110, -70, 110, 10, 10, 40, 30, kHipsHeight - 0.4f});
        KeyGait(b, 1.0, Gait{-72, 112, -72, 112, 12, 12, 42, 32, kHipsHeight - 0.42f});
        KeyGait(b, 2.0, Gait{-70, 110, -70, 110, 10, 10, 40, 30, kHipsHeight - 0.4f});
        return b.Build();
    }();
    return clip;
}

ClipPtr CrouchWalk() {
    static ClipPtr clip = [] {
        ClipBuilder b("CrouchWalk");
        b.Length(1.2).Loop();
        Cycle(b, 1.2, Gait{-85, 100, -40, 95, 25, -25, 45, 30, kHipsHeight - 0.42f},
              Gait{-60, 120, -70, 130, 0, 0, 45, 30, kHipsHeight - 0.38f});
        b.RootMotion({0, 0, kCrouchSpeed});
        return b.Build();
    }();
    return clip;
}

ClipPtr Swim() {
    static ClipPtr clip = [] {
        ClipBuilder b("Swim");
        b.Length(1.4).Loop();
        // Lying forward in the water: arms sweep from ahead to the sides, legs kick.
        KeyGait(b, 0, Gait{20, 60, 20, 60, -170, -170, 10, 60, kHipsHeight});
        KeyGait(b, 0.5, Gait{5, 10, 5, 10, -90, -90, 30, 60, kHipsHeight});
        KeyGait(b, 0.9, Gait{25, 80, 25, 80, -20, -20, 90, 60, kHipsHeight});
        KeyGait(b, 1.4, Gait{20, 60, 20, 60, -170, -170, 10, 60, kHipsHeight});
        b.RootMotion({0, 0, kSwimSpeed});
        return b.Build();
    }();
    return clip;
}

ClipPtr SwimIdle() {
    static ClipPtr clip = [] {
        ClipBuilder b("SwimIdle");
        b.Length(1.6).Loop();
        // Treading water: upright, arms sculling, legs cycling.
        KeyGait(b, 0, Gait{-30, 60, 10, 30, -60, -40, 60, 5, kHipsHeight});
        KeyGait(b, 0.8, Gait{10, 30, -30, 60, -40, -60, 60, 5, kHipsHeight});
        KeyGait(b, 1.6, Gait{-30, 60, 10, 30, -60, -40, 60, 5, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr GetUp() {
    static ClipPtr clip = [] {
        ClipBuilder b("GetUp");
        b.Length(1.4);
        // From a crouch on one knee with a hand down, pushing up to standing.
        KeyGait(b, 0, Gait{-100, 130, -40, 120, 40, -60, 20, 50, kHipsHeight - 0.55f});
        KeyGait(b, 0.6, Gait{-80, 110, -60, 110, 20, -20, 30, 35, kHipsHeight - 0.4f});
        KeyGait(b, 1.1, Gait{-20, 30, -10, 20, 5, -5, 15, 8, kHipsHeight - 0.08f});
        KeyGait(b, 1.4, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr Climb() {
    static ClipPtr clip = [] {
        ClipBuilder b("ClimbMedium");
        b.Length(1.2);
        // Reach up, hang, pull up with a knee on the ledge, stand.
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.3, Gait{-20, 30, 0, 10, -170, -170, 10, -5, kHipsHeight - 0.1f});
        KeyGait(b, 0.6, Gait{-90, 110, -10, 40, -100, -100, 70, 30, kHipsHeight - 0.2f});
        KeyGait(b, 0.9, Gait{-60, 90, 20, 60, -20, -20, 40, 35, kHipsHeight - 0.25f});
        KeyGait(b, 1.2, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        b.RootKey(0, {0, 0, 0})
            .RootKey(0.3, {0, 0.05f, 0})
            .RootKey(0.7, {0, kClimbHeight * 0.8f, kClimbReach * 0.3f});
        b.RootKey(1.0, {0, kClimbHeight, kClimbReach * 0.8f}).RootKey(1.2, {0, kClimbHeight, kClimbReach});
        b.Event(kClimbStartTime, "ClimbStart").Event(kClimbEndTime, "ClimbEnd");
        return b.Build();
    }();
    return clip;
}

ClipPtr WallClimb() {
    static ClipPtr clip = [] {
        ClipBuilder b("WallClimb");
        b.Length(1.0).Loop();
        // Flat against the wall: hands reach up in turn while the knees push.
        KeyGait(b, 0, Gait{-60, 70, -10, 20, -160, -120, 20, 10, kHipsHeight - 0.1f});
        KeyGait(b, 0.5, Gait{-10, 20, -60, 70, -120, -160, 20, 10, kHipsHeight - 0.1f});
        KeyGait(b, 1.0, Gait{-60, 70, -10, 20, -160, -120, 20, 10, kHipsHeight - 0.1f});
        b.RootMotion({0, kWallClimbSpeed, 0});
        return b.Build();
    }();
    return clip;
}

ClipPtr WallHang() {
    static ClipPtr clip = [] {
        ClipBuilder b("WallHang");
        b.Length(1.0).Loop();
        KeyGait(b, 0, Gait{-30, 40, -30, 40, -150, -150, 20, 10, kHipsHeight - 0.1f});
        KeyGait(b, 1.0, Gait{-30, 40, -30, 40, -150, -150, 20, 10, kHipsHeight - 0.1f});
        return b.Build();
    }();
    return clip;
}

ClipPtr Throw() {
    static ClipPtr clip = [] {
        ClipBuilder b("Throw");
        b.Length(0.9);
        // The right arm wound back over the shoulder, then flung forward; the power leaves the hand.
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.3, Gait{-10, 15, 10, 10, -20, -160, 60, -10, kHipsHeight});
        KeyGait(b, 0.45, Gait{-10, 15, 10, 10, 10, -80, 10, 15, kHipsHeight});
        KeyGait(b, 0.9, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        b.Event(0.5, "WebSpawn");
        return b.Build();
    }();
    return clip;
}

ClipPtr Smash() {
    static ClipPtr clip = [] {
        ClipBuilder b("Smash");
        b.Length(1.0);
        // Both fists raised high, then driven down into the ground from a deep crouch.
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.35, Gait{-20, 20, -20, 20, -170, -170, 20, -10, kHipsHeight});
        KeyGait(b, 0.55, Gait{-80, 100, -80, 100, -60, -60, 10, 50, kHipsHeight - 0.45f});
        KeyGait(b, 1.0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        b.Event(0.55, "Smash");
        return b.Build();
    }();
    return clip;
}

ClipPtr Kick() {
    static ClipPtr clip = [] {
        ClipBuilder b("Kick");
        b.Length(0.9);
        // The right leg drawn up, then shot out straight ahead; the kick lands half a second in.
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.3, Gait{0, 10, -70, 100, 20, -20, 40, -10, kHipsHeight});
        KeyGait(b, 0.5, Gait{10, 10, -95, 0, 30, -30, 40, -20, kHipsHeight});
        KeyGait(b, 0.9, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

namespace {
// Sitting: thighs forward, shins down to the pedals, hands on the wheel; the hips sit at
// kSeatHipsHeight. The standing height is kept for the ends of the get-in and get-out.
const Gait kSeated{-88, 12, -88, 12, -50, -50, 35, -18, kSeatHipsHeight};
const Gait kStanding{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight};

// Astride: knees out round the tank, leaning to the bars.
void KeyAstride(ClipBuilder& b, double t, float thighL, float kneeL, float thighR, float kneeR, float lean) {
    b.Pose(t, {{kLeftUpLeg, Euler(thighL, 0, -18)},
               {kLeftLeg, Euler(kneeL, 0, 0)},
               {kLeftFoot, Euler(-kneeL * 0.4f, 0, 0)},
               {kRightUpLeg, Euler(thighR, 0, 18)},
               {kRightLeg, Euler(kneeR, 0, 0)},
               {kRightFoot, Euler(-kneeR * 0.4f, 0, 0)},
               {kLeftArm, Euler(-60, 0, -12)},
               {kRightArm, Euler(-60, 0, 12)},
               {kLeftForeArm, Euler(-25, 0, 0)},
               {kRightForeArm, Euler(-25, 0, 0)},
               {kSpine, Euler(lean, 0, 0)}});
    b.KeyPosition(t, kHips, {0, kSaddleHipsHeight, 0});
}
}  // namespace

ClipPtr GetInCar() {
    static ClipPtr clip = [] {
        ClipBuilder b("GetInCar");
        b.Length(0.9);
        // A duck under the roof line, then down onto the seat and the hands to the wheel.
        KeyGait(b, 0, Gait{-20, 30, -20, 30, -10, -10, 20, 25, kHipsHeight - 0.1f});
        KeyGait(b, 0.45, Gait{-60, 70, -60, 70, -30, -30, 30, 30, (kHipsHeight + kSeatHipsHeight) * 0.5f});
        KeyGait(b, 0.9, kSeated);
        return b.Build();
    }();
    return clip;
}

ClipPtr SitDrive() {
    static ClipPtr clip = [] {
        ClipBuilder b("SitDrive");
        b.Length(2.0).Loop();
        KeyGait(b, 0, kSeated);
        // The hands work the wheel a little.
        KeyGait(b, 1.0, Gait{-85, 20, -85, 20, -53, -47, 38, -14, kSeatHipsHeight});
        KeyGait(b, 2.0, kSeated);
        return b.Build();
    }();
    return clip;
}

ClipPtr GetOutCar() {
    static ClipPtr clip = [] {
        ClipBuilder b("GetOutCar");
        b.Length(0.8);
        // From the seat's height up out of the door, straightening.
        KeyGait(b, 0, Gait{-80, 40, -80, 40, -20, -20, 30, 20, kSeatHipsHeight + 0.1f});
        KeyGait(b, 0.4, Gait{-40, 50, -30, 45, -10, -10, 20, 25, kHipsHeight - 0.2f});
        KeyGait(b, 0.8, kStanding);
        return b.Build();
    }();
    return clip;
}

ClipPtr Astride() {
    static ClipPtr clip = [] {
        ClipBuilder b("Astride");
        b.Length(2.0).Loop();
        KeyAstride(b, 0, -60, 85, -60, 85, 22);
        KeyAstride(b, 1.0, -60, 85, -60, 85, 25);
        KeyAstride(b, 2.0, -60, 85, -60, 85, 22);
        return b.Build();
    }();
    return clip;
}

ClipPtr Pedal() {
    static ClipPtr clip = [] {
        ClipBuilder b("Pedal");
        b.Length(0.8).Loop();
        // One leg pushes down while the other comes up over the crank.
        KeyAstride(b, 0, -70, 95, -35, 40, 18);
        KeyAstride(b, 0.4, -35, 40, -70, 95, 18);
        KeyAstride(b, 0.8, -70, 95, -35, 40, 18);
        return b.Build();
    }();
    return clip;
}

// The rope. Shot to fly: the right arm reaches up ahead and the legs tuck for the pull.
ClipPtr RopeFly() {
    static ClipPtr clip = [] {
        ClipBuilder b("RopeFly");
        b.Length(0.8);
        KeyGait(b, 0, Gait{-20, 30, -20, 30, 0, -90, 10, 0, kHipsHeight});
        KeyGait(b, 0.15, Gait{-40, 60, -30, 70, 20, -150, 5, -10, kHipsHeight});
        KeyGait(b, 0.8, Gait{-40, 60, -30, 70, 20, -150, 5, -10, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

// Shot at something to pull: the arm thrown ahead, held while the rope catches, then yanked
// back with the body leaning into it on a braced leg.
ClipPtr RopeDrag() {
    static ClipPtr clip = [] {
        ClipBuilder b("RopeDrag");
        b.Length(1.4);
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.25, Gait{0, 5, 10, 5, 10, -95, 5, 5, kHipsHeight});
        KeyGait(b, 0.5, Gait{0, 5, 10, 5, 10, -95, 5, 5, kHipsHeight});
        KeyGait(b, 0.75, Gait{-25, 20, 15, 10, -10, 10, 90, -15, kHipsHeight - 0.08f});
        KeyGait(b, 1.4, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

// A miss: the arm thrown ahead, then dropped and shaken out as the loose rope falls.
ClipPtr RopeFail() {
    static ClipPtr clip = [] {
        ClipBuilder b("RopeFail");
        b.Length(1.2);
        KeyGait(b, 0, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        KeyGait(b, 0.25, Gait{0, 5, 10, 5, 10, -100, 5, 5, kHipsHeight});
        KeyGait(b, 0.6, Gait{0, 5, 0, 5, 5, -20, 30, 10, kHipsHeight});
        KeyGait(b, 0.8, Gait{0, 5, 0, 5, 5, -35, 45, 10, kHipsHeight});
        KeyGait(b, 1.2, Gait{0, 5, 0, 5, 0, 0, 10, 0, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

// Super flight: hovering with the legs hanging and the arms ready, and flying on with one fist
// ahead and the legs trailing.
ClipPtr FlyHover() {
    static ClipPtr clip = [] {
        ClipBuilder b("FlyHover");
        b.Length(1.6).Loop();
        KeyGait(b, 0, Gait{-15, 25, -5, 15, -35, -35, 35, 0, kHipsHeight});
        KeyGait(b, 0.8, Gait{-10, 20, -10, 22, -40, -40, 40, 3, kHipsHeight + 0.03f});
        KeyGait(b, 1.6, Gait{-15, 25, -5, 15, -35, -35, 35, 0, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

ClipPtr FlyForward() {
    static ClipPtr clip = [] {
        ClipBuilder b("FlyForward");
        b.Length(1.2).Loop();
        KeyGait(b, 0, Gait{20, 10, 25, 30, 15, -170, 0, 25, kHipsHeight});
        KeyGait(b, 0.6, Gait{25, 15, 20, 25, 20, -170, 0, 25, kHipsHeight});
        KeyGait(b, 1.2, Gait{20, 10, 25, 30, 15, -170, 0, 25, kHipsHeight});
        return b.Build();
    }();
    return clip;
}

// The glide: arms spread wide, the body leaning into the air, the legs trailing.
ClipPtr Glide() {
    static ClipPtr clip = [] {
        ClipBuilder b("Glide");
        b.Length(1.0).Loop();
        for (double t : {0.0, 0.5, 1.0}) {
            const float sway = t == 0.5 ? 6.f : 0.f;
            b.Pose(t, {{kLeftUpLeg, Euler(15, 0, -8)},
                       {kLeftLeg, Euler(15, 0, 0)},
                       {kRightUpLeg, Euler(20, 0, 8)},
                       {kRightLeg, Euler(20, 0, 0)},
                       {kLeftArm, Euler(-10, 0, -80 - sway)},
                       {kRightArm, Euler(-10, 0, 80 + sway)},
                       {kLeftForeArm, Euler(-5, 0, 0)},
                       {kRightForeArm, Euler(-5, 0, 0)},
                       {kSpine, Euler(20, 0, 0)}});
            b.KeyPosition(t, kHips, {0, kHipsHeight, 0});
        }
        return b.Build();
    }();
    return clip;
}

}  // namespace content::clips
