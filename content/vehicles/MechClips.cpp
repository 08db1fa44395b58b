/*
 * Builds the animator controllers of the two mechs, with clips computed from a few joint angles.
 * BigfootPose and SpiderPose key all the driven joints at one time; the clip makers differ in
 * which poses they key and in how they move the root. BigfootAnimator and SpiderAnimator turn the
 * clips into states and wire the transitions. The folding clips start and end on the poses of the
 * sitting and idle clips, so heights and angles they share have to change together.
 */
#include "content/vehicles/MechClips.h"

#include "content/vehicles/MechModels.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/math/Rotation.h"

#include <string>

namespace content::vehicles {

namespace {

using engine::ClipBuilder;
using engine::Vec3;
using engine::math::Euler;

// A big-foot pose: the pelvis height and, per leg, the hip, knee and foot swing (positive swings
// a hanging part toward the model's front, -Z).
struct LegAngles {
    // In degrees, all zero for the straight standing leg. The angles add up down the chain from
    // hip to foot, so a sum of zero keeps the sole level with the pelvis.
    float hip = 0, knee = 0, foot = 0;
};
// Keys the pelvis and both legs together, so each call gives a complete pose. `l` goes to index 0
// of the bone arrays, `r` to index 1.
void BigfootPose(ClipBuilder& b, double t, float pelvisY, LegAngles l, LegAngles r, float lean = 0.f) {
    b.KeyPosition(t, kBigfootPelvis, Vec3(0.f, pelvisY, 0.f));
    b.Key(t, kBigfootPelvis, Euler(lean, 0.f, 0.f));
    const LegAngles legs[2] = {l, r};
    for (int i = 0; i < 2; ++i) {
        b.Key(t, kBigfootHip[i], Euler(legs[i].hip, 0.f, 0.f));
        b.Key(t, kBigfootKnee[i], Euler(legs[i].knee, 0.f, 0.f));
        b.Key(t, kBigfootFoot[i], Euler(legs[i].foot, 0.f, 0.f));
    }
}
constexpr LegAngles kStand{};
// Folded: thigh forward, shin back, foot flat on the ground.
constexpr LegAngles kFolded{60.f, -120.f, 60.f};

// A held pose: one key in a looping clip, both legs alike and no root motion.
std::shared_ptr<engine::AnimationClip> BigfootStatic(const std::string& name, float pelvisY, LegAngles legs) {
    ClipBuilder b(name);
    b.Length(1.0).Loop();
    BigfootPose(b, 0.0, pelvisY, legs, legs);
    return b.Build();
}

// `down` swaps the two end poses and flips the lean of the middle one. The clip does not loop, so
// the controller can leave it at its end.
std::shared_ptr<engine::AnimationClip> BigfootFold(const std::string& name, bool down) {
    ClipBuilder b(name);
    b.Length(kMechStandUpSeconds);
    // Half-way angles, again summing to zero: 35 - 70 + 35.
    const LegAngles half{35.f, -70.f, 35.f};
    // The extra 0.15 lifts the pelvis above the mean height. Legs bent by 35 degrees still reach
    // cos 35 = 0.82 of their length, more than the 0.75 midway between straight (1) and folded
    // (cos 60 = 0.5).
    const float mid = (kBigfootPelvisHeight + kBigfootSitHeight) * 0.5f + 0.15f;
    BigfootPose(b, 0.0, down ? kBigfootPelvisHeight : kBigfootSitHeight, down ? kStand : kFolded, down ? kStand : kFolded);
    BigfootPose(b, kMechStandUpSeconds * 0.5, mid, half, half, down ? 6.f : -6.f);
    BigfootPose(b, kMechStandUpSeconds, down ? kBigfootSitHeight : kBigfootPelvisHeight, down ? kFolded : kStand,
                down ? kFolded : kStand);
    return b.Build();
}

// Two steps a cycle; `dir` +1 forward, -1 back. Root motion along the front (-Z) and a turn.
std::shared_ptr<engine::AnimationClip> BigfootStep(const std::string& name, float dir, float speed, float yawRate,
                                                   double length) {
    ClipBuilder b(name);
    // The root moves along -Z for `dir` +1: at 2.4 m/s a cycle of 1.6 s covers 3.84 m, or 1.92 m a
    // step.
    b.Length(length).Loop().RootMotion(Vec3(0.f, 0.f, -dir * speed), yawRate);
    const float swing = 24.f * dir;
    // The foot angle cancels hip and knee so that the soles stay level: walking forward, ahead is
    // 24 - 10 - 14 = 0 and behind is -24 - 5 + 29 = 0.
    const LegAngles ahead{swing, -10.f, -swing + 10.f}, behind{-swing, -5.f, swing + 5.f};
    const LegAngles lifted{4.f * dir, -45.f, 20.f};
    const float h = kBigfootPelvisHeight;
    // Spread legs reach less far down than a straight one, so the pelvis dips by 0.12 here and
    // rises as one leg passes the other. The second half of the cycle repeats the first with the
    // legs exchanged.
    BigfootPose(b, 0.0, h - 0.12f, ahead, behind);
    BigfootPose(b, length * 0.25, h, LegAngles{0.f, -5.f, 5.f}, lifted);
    BigfootPose(b, length * 0.5, h - 0.12f, behind, ahead);
    BigfootPose(b, length * 0.75, h, lifted, LegAngles{0.f, -5.f, 5.f});
    return b.Build();
}

// Stepping on the spot, turning by `yawRate` degrees per second (or `yaw` over a once clip).
std::shared_ptr<engine::AnimationClip> BigfootTurn(const std::string& name, double length, float yawRate, float yaw,
                                                   bool loop) {
    ClipBuilder b(name);
    b.Length(length);
    // A looping turn carries a constant yaw rate for the blend; a once clip keys the root from 0
    // to `yaw`, so its full length gives exactly that angle.
    if (loop) {
        b.Loop().RootMotion(Vec3(0.f), yawRate);
    } else {
        b.RootKey(0.0, Vec3(0.f), 0.f).RootKey(length, Vec3(0.f), yaw);
    }
    const LegAngles up{15.f, -40.f, 25.f}, down{0.f, -5.f, 5.f};
    const float h = kBigfootPelvisHeight;
    // A once clip takes about one step per 0.4 s, at least two: 1.6 s gives 4 and 2.6 s gives 6.
    // The loop's 2 steps make its last key equal its first, so it closes without a jump.
    const int steps = loop ? 2 : std::max(2, int(length / 0.4));
    for (int k = 0; k <= steps; ++k) {
        const double t = length * double(k) / steps;
        // Odd keys raise the left leg, even keys the right one, with the pelvis 0.08 lower on the
        // even keys.
        const bool left = k % 2 == 1;
        BigfootPose(b, t, h - (k % 2 ? 0.f : 0.08f), left ? up : down, left ? down : up);
    }
    return b.Build();
}

// A spider pose: the body height and per leg the swing (about its mount's up axis) and lift.
struct SpiderLeg {
    float swing = 0, lift = 0;
};
// `knee` bends all four shins by the same extra angle. Sitting, lift 20 and knee 25 leave the shin
// at -20 + 25 = 5 degrees.
void SpiderPose(ClipBuilder& b, double t, float bodyY, const SpiderLeg (&legs)[4], float knee = 0.f) {
    b.KeyPosition(t, kSpiderBody, Vec3(0.f, bodyY, 0.f));
    for (int i = 0; i < 4; ++i) {
        b.Key(t, kSpiderLeg[i], Euler(0.f, legs[i].swing, legs[i].lift));
        // The shin stays upright under a lifted thigh (and splays out as the body sits).
        b.Key(t, kSpiderShin[i], Euler(0.f, 0.f, -legs[i].lift + knee));
    }
}

std::shared_ptr<engine::AnimationClip> SpiderStatic(const std::string& name, float bodyY, float lift, float knee) {
    ClipBuilder b(name);
    b.Length(1.0).Loop();
    const SpiderLeg l{0.f, lift};
    SpiderPose(b, 0.0, bodyY, {l, l, l, l}, knee);
    return b.Build();
}

// Only the two end poses are keyed. Lift 20 and knee 25 at the sitting end match the "SpiderSit"
// clip; with other values the legs would shift as one state hands over to the other.
std::shared_ptr<engine::AnimationClip> SpiderFold(const std::string& name, bool down) {
    ClipBuilder b(name);
    b.Length(kMechStandUpSeconds);
    const SpiderLeg stand{0.f, 0.f}, sit{0.f, 20.f};
    const SpiderLeg from = down ? stand : sit, to = down ? sit : stand;
    SpiderPose(b, 0.0, down ? kSpiderBodyHeight : kSpiderSitHeight, {from, from, from, from}, down ? 0.f : 25.f);
    SpiderPose(b, kMechStandUpSeconds, down ? kSpiderSitHeight : kSpiderBodyHeight, {to, to, to, to}, down ? 25.f : 0.f);
    return b.Build();
}

// Diagonal pairs step together (front left with back right).
std::shared_ptr<engine::AnimationClip> SpiderGait(const std::string& name, float forward, float yawRate,
                                                  double length) {
    ClipBuilder b(name);
    // `forward` is signed: a negative speed moves the root toward +Z, which is walking back.
    b.Length(length).Loop().RootMotion(Vec3(0.f, 0.f, -forward), yawRate);
    // The swing is 18 degrees walking and 14 turning on the spot, negative for going back or
    // turning left. `yawRate` affects it only when `forward` is zero.
    const float s = forward != 0.f ? (forward > 0.f ? 18.f : -18.f) : (yawRate > 0.f ? 14.f : -14.f);
    const float h = kSpiderBodyHeight;
    // Walking, a leg's swing is toward the front on both sides; turning, all swing one way.
    auto swingOf = [&](int leg, float phase) {
        // Legs 1 and 3 are on the right. Their yaw is mirrored when walking, so that both sides
        // swing the same way along the body.
        const bool rightSide = leg == 1 || leg == 3;
        const float sign = forward != 0.f ? (rightSide ? -1.f : 1.f) : 1.f;
        return sign * s * phase;
    };
    // Five keys over the cycle, the fifth equal to the first so that the loop closes.
    for (int k = 0; k <= 4; ++k) {
        const double t = length * k / 4.0;
        SpiderLeg legs[4];
        for (int i = 0; i < 4; ++i) {
            const bool pairA = i == 0 || i == 3;
            const float phase[5] = {1.f, 0.f, -1.f, 0.f, 1.f};
            // The pairs run half a cycle apart. Walking forward at k = 0, leg 0 gets 18 and its
            // partner leg 3, mirrored, -18; legs 1 and 2 get 18 and -18 from the opposite phase.
            const float p = pairA ? phase[k] : -phase[k];
            // A pair is lifted as its phase falls from 1 to -1 and stays down as it rises again,
            // so at each key at least two legs are down.
            const bool lifting = (pairA && k == 1) || (!pairA && k == 3);
            legs[i] = {swingOf(i, p), lifting ? 15.f : 0.f};
        }
        // The body sinks by 0.06 at the even keys, where no leg is lifted.
        SpiderPose(b, t, h - (k % 2 ? 0.f : 0.06f), legs);
    }
    return b.Build();
}

}  // namespace

std::shared_ptr<engine::AnimatorController> BigfootAnimator() {
    auto c = std::make_shared<engine::AnimatorController>("Bigfoot");
    c->AddFloat("Forward");
    c->AddFloat("Turn");
    // The turn triggers carry the names of the states they start, which lets one loop further down
    // wire all three.
    for (const char* t : {"Up", "Down", "Right90", "Left90", "Turn180"}) c->AddTrigger(t);
    c->AddBool("MakeShoot");
    auto& base = c->AddLayer("Base");
    base.AddState("Sit", BigfootStatic("BigfootSit", kBigfootSitHeight, kFolded));
    base.AddState("StandUp", BigfootFold("BigfootStandUp", false));
    const auto idle = BigfootStatic("BigfootIdle", kBigfootPelvisHeight, kStand);
    // The blend's first axis is "Turn" and its second "Forward", so {1, 0} is the right turn. The
    // idle clip in the middle has no root motion: with both at zero the mech stays where it is.
    base.AddState("Move", engine::BlendTree::Freeform2D("Turn", "Forward")
                              .Add({0.f, 0.f}, idle)
                              .Add({0.f, 1.f}, BigfootStep("BigfootWalk", 1.f, kBigfootWalkSpeed, 0.f, 1.6))
                              .Add({0.f, -1.f}, BigfootStep("BigfootWalkBack", -1.f, kBigfootBackSpeed, 0.f, 1.8))
                              .Add({1.f, 0.f}, BigfootTurn("BigfootTurnRight", 1.6, kBigfootTurnRate, 0.f, true))
                              .Add({-1.f, 0.f}, BigfootTurn("BigfootTurnLeft", 1.6, -kBigfootTurnRate, 0.f, true)));
    base.AddState("Right90", BigfootTurn("BigfootRight90", kBigfootTurn90Seconds, 0.f, 90.f, false));
    base.AddState("Left90", BigfootTurn("BigfootLeft90", kBigfootTurn90Seconds, 0.f, -90.f, false));
    base.AddState("Turn180", BigfootTurn("BigfootTurn180", kBigfootTurn180Seconds, 0.f, 180.f, false));
    {
        ClipBuilder b("BigfootShoot");
        b.Length(1.0).Loop();
        // Braced: the pelvis is 0.35 lower over bent knees, whose angles cancel as 12 - 25 + 13 =
        // 0. Without root motion the mech holds its place in this state.
        BigfootPose(b, 0.0, kBigfootPelvisHeight - 0.35f, {12.f, -25.f, 13.f}, {12.f, -25.f, 13.f}, -4.f);
        base.AddState("Shoot", b.Build());
    }
    base.AddState("SitDown", BigfootFold("BigfootSitDown", true));

    base.State("Sit").AddTransition("StandUp").If("Up").Duration(0.1f);
    base.State("StandUp").AddTransition("Move").ExitTime(1.f).Duration(0.2f);
    // A turn starts only from "Move" and returns at exit time 1, when its clip has keyed the full
    // angle; an earlier exit would leave the mech short of it.
    for (const char* turn : {"Right90", "Left90", "Turn180"}) {
        base.State("Move").AddTransition(turn).If(turn).Duration(0.15f);
        base.State(turn).AddTransition("Move").ExitTime(1.f).Duration(0.15f);
    }
    // A bool, not a trigger: the pose holds while it is set and is left once it is cleared.
    base.State("Move").AddTransition("Shoot").If("MakeShoot").Duration(0.25f);
    base.State("Shoot").AddTransition("Move").IfNot("MakeShoot").Duration(0.25f);
    // Taken from any state, so the mech can also sit down in the middle of a turn or while braced.
    base.AddAnyStateTransition("SitDown").If("Down").Duration(0.2f);
    base.State("SitDown").AddTransition("Sit").ExitTime(1.f).Duration(0.1f);
    // Up again while still sitting down.
    base.State("SitDown").AddTransition("StandUp").If("Up").Duration(0.2f);
    return c;
}

// Wired like the big-foot but without the quarter-turn, half-turn and braced states: the spider
// turns only through the "Turn" axis of its blend.
std::shared_ptr<engine::AnimatorController> SpiderAnimator() {
    auto c = std::make_shared<engine::AnimatorController>("Spider");
    c->AddFloat("Forward");
    c->AddFloat("Turn");
    for (const char* t : {"Up", "Down", "Right90", "Left90", "Turn180"}) c->AddTrigger(t);
    c->AddBool("MakeShoot");
    auto& base = c->AddLayer("Base");
    base.AddState("Sit", SpiderStatic("SpiderSit", kSpiderSitHeight, 20.f, 25.f));
    base.AddState("StandUp", SpiderFold("SpiderStandUp", false));
    base.AddState("Move", engine::BlendTree::Freeform2D("Turn", "Forward")
                              .Add({0.f, 0.f}, SpiderStatic("SpiderIdle", kSpiderBodyHeight, 0.f, 0.f))
                              .Add({0.f, 1.f}, SpiderGait("SpiderWalk", kSpiderWalkSpeed, 0.f, 1.0))
                              .Add({0.f, -1.f}, SpiderGait("SpiderWalkBack", -kSpiderBackSpeed, 0.f, 1.2))
                              .Add({1.f, 0.f}, SpiderGait("SpiderTurnRight", 0.f, kSpiderTurnRate, 1.0))
                              .Add({-1.f, 0.f}, SpiderGait("SpiderTurnLeft", 0.f, -kSpiderTurnRate, 1.0)));
    base.AddState("SitDown", SpiderFold("SpiderSitDown", true));
    base.State("Sit").AddTransition("StandUp").If("Up").Duration(0.1f);
    base.State("StandUp").AddTransition("Move").ExitTime(1.f).Duration(0.2f);
    base.AddAnyStateTransition("SitDown").If("Down").Duration(0.2f);
    base.State("SitDown").AddTransition("Sit").ExitTime(1.f).Duration(0.1f);
    base.State("SitDown").AddTransition("StandUp").If("Up").Duration(0.2f);
    return c;
}

}  // namespace content::vehicles
