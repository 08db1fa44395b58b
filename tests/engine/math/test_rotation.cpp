// Rotations: the frame (X right, Y up, Z forward), Euler angles composed and read back Z, X, Y.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/SlerpArc.h"
#include "engine/math/Vector.h"

namespace engine::math {
namespace {

using test::AngleNear;
using test::SameRotation;
using test::VecNear;

// A reference for Euler() built from three single-axis turns. In a quaternion product the
// rightmost factor acts on the vector first, so this rolls about Z, then pitches about X, then
// yaws about Y.
Quat Composed(float x, float y, float z) {
    return AngleAxis(y, vec3::Up) * AngleAxis(x, vec3::Right) * AngleAxis(z, vec3::Forward);
}

// ---- turn directions ----

TEST(MathRotation, PositiveYawTurnsForwardToRight) {
    EXPECT_TRUE(VecNear(Euler(0, 90, 0) * vec3::Forward, vec3::Right, 1e-6f));
    EXPECT_TRUE(VecNear(Euler(0, -90, 0) * vec3::Forward, vec3::Left, 1e-6f));
    EXPECT_TRUE(VecNear(Euler(0, 180, 0) * vec3::Forward, vec3::Back, 1e-6f));
    EXPECT_TRUE(VecNear(AngleAxis(90, vec3::Up) * vec3::Forward, vec3::Right, 1e-6f));
}

TEST(MathRotation, PositivePitchTurnsForwardDown) {
    EXPECT_TRUE(VecNear(Euler(90, 0, 0) * vec3::Forward, vec3::Down, 1e-6f));
    EXPECT_TRUE(VecNear(Euler(-90, 0, 0) * vec3::Forward, vec3::Up, 1e-6f));
    // The same quarter turn seen on another axis: as forward goes down, up comes round to forward.
    EXPECT_TRUE(VecNear(Euler(90, 0, 0) * vec3::Up, vec3::Forward, 1e-6f));
}

TEST(MathRotation, PositiveRollTurnsRightToUp) {
    EXPECT_TRUE(VecNear(Euler(0, 0, 90) * vec3::Right, vec3::Up, 1e-6f));
    // Roll turns about the forward axis, so that axis stays where it is.
    EXPECT_TRUE(VecNear(Euler(0, 0, 90) * vec3::Forward, vec3::Forward, 1e-6f));
}

TEST(MathRotation, EulerMatchesTheCameraDirectionFormula) {
    // Yaw y, pitch p (down positive): forward = (cos p sin y, -sin p, cos p cos y).
    for (float p : {-60.f, -20.f, 0.f, 15.f, 45.f, 80.f}) {
        for (float y : {-170.f, -45.f, 0.f, 30.f, 90.f, 200.f}) {
            // For example p = 0, y = 90 gives (1, 0, 0), which is right, and p = 45, y = 0 gives
            // about (0, -0.707, 0.707), forward and down.
            Vec3 expected{std::cos(p * Deg2Rad) * std::sin(y * Deg2Rad), -std::sin(p * Deg2Rad),
                          std::cos(p * Deg2Rad) * std::cos(y * Deg2Rad)};
            EXPECT_TRUE(VecNear(Forward(Euler(p, y, 0)), expected, 1e-6f)) << p << " " << y;
            // Roll does not move the forward axis.
            EXPECT_TRUE(VecNear(Forward(Euler(p, y, 37)), expected, 1e-6f)) << p << " " << y;
        }
    }
}

TEST(MathRotation, EulerComposesZThenXThenY) {
    for (float x = -180; x <= 180; x += 30)
        for (float y = -180; y <= 180; y += 45)
            for (float z = -180; z <= 180; z += 60) {
                // The grid passes through pitches of -90 and 90, where different angle triples
                // mean one rotation. That does no harm here, since rotations are compared and not
                // angles.
                EXPECT_TRUE(SameRotation(Euler(x, y, z), Composed(x, y, z), 1e-4f)) << x << " " << y << " " << z;
                EXPECT_TRUE(SameRotation(Euler(Vec3{x, y, z}), Euler(x, y, z), 0.f));
            }
    // The order matters: a yaw then pitch is not a pitch then yaw.
    EXPECT_FALSE(SameRotation(Euler(30, 60, 0), AngleAxis(30, vec3::Right) * AngleAxis(60, vec3::Up), 1.f));
}

// ---- Euler read-back ----

TEST(MathRotation, EulerAnglesHandTable) {
    // The expected angles lie from 0 up to 360, so -10 reads 350 and 450 reads 90. A pitch of 120
    // cannot be read back as such: it becomes 180 - 120 = 60, with yaw and roll each turned by
    // 180.
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},      {{0, 0, -45}, {0, 0, 315}},     {{0, 450, 0}, {0, 90, 0}},
        {{-30, -120, -170}, {330, 240, 190}},
        {{45, 180, 0}, {45, 180, 0}},
        {{120, 0, 0}, {60, 180, 180}},   // pitch past vertical reads as the equivalent triple
        {{180, 0, 0}, {0, 180, 180}},
        {{0, 180, 180}, {0, 180, 180}},
        {{90, 0, 0}, {90, 0, 0}},        {{-90, 0, 0}, {270, 0, 0}},     {{270, 0, 0}, {270, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec3 e = EulerAngles(Euler(c.in));
        // The second comparison accepts a value just across the wrap, such as 359.9999 where 0 is
        // expected, which the plain vector comparison would reject.
        EXPECT_TRUE(VecNear(e, c.out, 2e-3f) || (AngleNear(e.x, c.out.x, 2e-3f) && AngleNear(e.y, c.out.y, 2e-3f) &&
                                                 AngleNear(e.z, c.out.z, 2e-3f)))
            << c.in.x << " " << c.in.y << " " << c.in.z << " -> " << e.x << " " << e.y << " " << e.z;
    }
}

TEST(MathRotation, EulerAnglesRoundTripGrid) {
    // Pitch inside (-90, 90): the same angles come back (mod 360). Everywhere: the same rotation.
    for (float x = -180; x < 180; x += 15)
        for (float y = -180; y < 360; y += 30)
            for (float z = -180; z < 180; z += 40) {
                Quat q = Euler(x, y, z);
                Vec3 e = EulerAngles(q);
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.f);
                    // The upper bound is strict: a full turn has to read 0, not 360.
                    EXPECT_LT(a, 360.f);
                }
                EXPECT_TRUE(SameRotation(Euler(e), q, 1e-3f)) << x << " " << y << " " << z;
                // The pitch read back stays between straight up (270) and straight down (90),
                // passing through 0; steeper input comes back as the equivalent triple.
                EXPECT_TRUE(e.x <= 90.f || e.x >= 270.f) << e.x;
                // Left out are the pitches at -90 and 90, where yaw and roll merge, and those
                // beyond, which read back as another triple. For both, the rotation check above
                // still holds.
                if (std::abs(x) < 89.f) {
                    EXPECT_TRUE(AngleNear(e.x, x, 1e-3f)) << x << " " << y << " " << z;
                    EXPECT_TRUE(AngleNear(e.y, y, 1e-3f)) << x << " " << y << " " << z;
                    EXPECT_TRUE(AngleNear(e.z, z, 1e-3f)) << x << " " << y << " " << z;
                }
            }
}

TEST(MathRotation, EulerAnglesRoundTripRandom) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-720.f, 720.f);
    std::uniform_real_distribution<float> p(-89.5f, 89.5f);
    for (int i = 0; i < 2000; ++i) {
        // These pitches may lie far past vertical, so the angles can differ from the input and
        // just the rotation is compared.
        Quat q = Euler(d(rng), d(rng), d(rng));
        EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q, 1e-3f));
        // Here the pitch stays half a degree short of vertical, so the angles themselves must come
        // back, modulo 360.
        float x = p(rng), y = d(rng), z = d(rng);
        Vec3 e = EulerAngles(Euler(x, y, z));
        EXPECT_TRUE(AngleNear(e.x, x, 2e-3f) && AngleNear(e.y, y, 2e-3f) && AngleNear(e.z, z, 2e-3f))
            << x << " " << y << " " << z << " -> " << e.x << " " << e.y << " " << e.z;
    }
}

TEST(MathRotation, EulerAnglesNearGimbalLock) {
    // Approaches vertical from both sides and passes it, since the read-back has to change its
    // method somewhere in this range without a visible jump.
    const float pitches[] = {89.f,  89.9f,  89.99f,  89.999f,  89.9999f,  90.f,  90.0001f,  90.001f, 90.1f,
                             -89.f, -89.9f, -89.99f, -89.999f, -89.9999f, -90.f, -90.0001f, -90.01f, 270.f};
    for (float x : pitches)
        for (float y : {0.f, 30.f, -75.f, 160.f, 300.f})
            for (float z : {0.f, 10.f, -45.f, 120.f}) {
                Quat q = Euler(x, y, z);
                Vec3 e = EulerAngles(q);
                // So close to vertical, yaw and roll trade off against each other, so the triple
                // may differ from the input as long as it builds the same rotation.
                EXPECT_TRUE(SameRotation(Euler(e), q, 2e-3f))
                    << x << " " << y << " " << z << " -> " << e.x << " " << e.y << " " << e.z;
                // The forward axis (what a camera sees) is kept.
                EXPECT_TRUE(VecNear(Forward(Euler(e)), Forward(q), 1e-5f)) << x << " " << y << " " << z;
                // Pitches past vertical read mirrored: 90.1 comes back as 180 - 90.1 = 89.9.
                EXPECT_TRUE(AngleNear(e.x, x, 0.01f) || AngleNear(e.x, 180.f - x, 0.01f)) << x << " -> " << e.x;
            }
}

// The single angles read the same bits as the full read-back, at and round gimbal lock too, for
// quaternions of any length and for the zero quaternion.
TEST(MathRotation, SingleEulerAnglesAreTheFullReadBacksOwn) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-720.f, 720.f), scale(0.25f, 4.f);
    // Starts with the two extremes: the zero quaternion, which is no rotation, and the identity.
    std::vector<Quat> qs = {Quat{0.f, 0.f, 0.f, 0.f}, Quat{1.f, 0.f, 0.f, 0.f}};
    for (float x : {90.f, -90.f, 89.9999f, 90.0001f, 270.f})
        for (float y : {0.f, 30.f, 160.f}) qs.push_back(Euler(x, y, 45.f));
    for (int i = 0; i < 2000; ++i) {
        Quat q = Euler(d(rng), d(rng), d(rng));
        // Even rounds are scaled by 0.25 to 4, so a shortcut that assumes unit length would show
        // up as a difference.
        qs.push_back(i % 2 ? q : q * scale(rng));
    }
    for (const Quat& q : qs) {
        const Vec3 e = EulerAngles(q);
        // Compared without a tolerance, so a caller can replace the full read-back by a single
        // angle without changing its results.
        EXPECT_EQ(EulerAngleX(q), e.x) << q.w << " " << q.x << " " << q.y << " " << q.z;
        EXPECT_EQ(EulerAngleZ(q), e.z) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

// At pitch 90 the forward axis points down, so a roll by z is a yaw by -z and the two merge into y
// - z. At pitch -90 it points up and they merge into y + z. With y = 30 and z = 20 the yaw reads
// 10 looking down and 50 looking up.
TEST(MathRotation, GimbalLockPutsTheTurnIntoYaw) {
    // At x = 90 (looking straight down) only y - z is defined; z reads 0.
    for (float y : {0.f, 30.f, 100.f, -60.f})
        for (float z : {0.f, 20.f, -50.f}) {
            Vec3 down = EulerAngles(Euler(90, y, z));
            EXPECT_NEAR(down.x, 90.f, 1e-3f);
            // A plain difference, not one modulo 360: the roll has to read about 0, and 359.999
            // would fail.
            EXPECT_NEAR(down.z, 0.f, 1e-3f);
            EXPECT_TRUE(AngleNear(down.y, y - z, 1e-3f)) << y << " " << z << " -> " << down.y;
            Vec3 up = EulerAngles(Euler(-90, y, z));
            EXPECT_NEAR(up.x, 270.f, 1e-3f);
            EXPECT_NEAR(up.z, 0.f, 1e-3f);
            EXPECT_TRUE(AngleNear(up.y, y + z, 1e-3f)) << y << " " << z << " -> " << up.y;
        }
    // Float noise on a locked rotation (as products of rotations leave it) still reads z = 0.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-4e-8f, 4e-8f);
    for (int i = 0; i < 200; ++i) {
        // Odd rounds look straight down and even rounds straight up, while the multiples of 7 and
        // 13 vary yaw and roll.
        float x = (i % 2) ? 90.f : -90.f;
        Quat q = Euler(x, static_cast<float>(i * 7 % 360), static_cast<float>(i * 13 % 360));
        // The sum is not normalised again, so lock must be recognised on a quaternion slightly off
        // unit length. If the noise were taken for a real tilt, the turn would be split between
        // yaw and roll and the check on z would fail.
        Quat n{q.w + noise(rng), q.x + noise(rng), q.y + noise(rng), q.z + noise(rng)};
        Vec3 e = EulerAngles(n);
        EXPECT_TRUE(AngleNear(e.x, x, 1e-3f)) << i << ": " << e.x;
        EXPECT_TRUE(AngleNear(e.z, 0.f, 1e-3f)) << i << ": " << e.z;
        EXPECT_TRUE(SameRotation(Euler(e), n, 1e-3f)) << i;
    }
}

// ---- LookRotation ----

TEST(MathRotation, LookRotationProperties) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (int i = 0; i < 500; ++i) {
        Vec3 f{d(rng), d(rng), d(rng)};
        // Very short vectors are skipped here, as are directions within about 2.6 degrees of
        // vertical below, where level right is poorly defined. The zero and vertical cases have
        // their own checks in the table test.
        if (Magnitude(f) < 0.05f) continue;
        Vec3 n = Normalized(f);
        if (std::abs(n.y) > 0.999f) continue;
        Quat q = LookRotation(f);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_TRUE(VecNear(Forward(q), n, 1e-5f));
        EXPECT_NEAR(Right(q).y, 0.f, 1e-5f);   // no roll: right stays level
        EXPECT_GT(Up(q).y, 0.f);               // and up points up
        EXPECT_TRUE(AngleNear(EulerAngles(q).z, 0.f, 1e-3f));
        // With another up hint the up axis lies in the plane of the hint and forward.
        Vec3 hint = Normalized(Vec3{d(rng), d(rng), d(rng)});
        // The length of this cross product is the sine of the angle between hint and forward.
        // Below 0.05, about 3 degrees, the hint hardly fixes a roll.
        if (Magnitude(Cross(hint, n)) < 0.05f) continue;
        Quat q2 = LookRotation(f, hint);
        EXPECT_TRUE(VecNear(Forward(q2), n, 1e-5f));
        // Right at a right angle to the hint puts up in the plane of hint and forward; the next
        // check picks the side of that plane the hint is on.
        EXPECT_NEAR(Dot(Right(q2), hint), 0.f, 1e-5f);
        EXPECT_GT(Dot(Up(q2), hint), 0.f);
    }
}

TEST(MathRotation, LookRotationEulerTable) {
    // Positive pitch is down, so (0, -1, 1) reads 45 and (0, 1, 1) reads 315. The last row shows
    // that the length of the direction does not matter.
    const struct {
        Vec3 forward, euler;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}},   {{1, 0, 0}, {0, 90, 0}},     {{-1, 0, 0}, {0, 270, 0}}, {{0, 0, -1}, {0, 180, 0}},
        {{0, -1, 1}, {45, 0, 0}}, {{0, 1, 1}, {315, 0, 0}},    {{1, 0, 1}, {0, 45, 0}},
        {{0, -1, 0}, {90, 0, 0}}, {{0, 1, 0}, {270, 0, 0}},   // parallel to up: FromToRotation(+Z, forward)
        {{0, 3, 0}, {270, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec3 e = EulerAngles(LookRotation(c.forward));
        EXPECT_TRUE(AngleNear(e.x, c.euler.x, 1e-3f) && AngleNear(e.y, c.euler.y, 1e-3f) &&
                    AngleNear(e.z, c.euler.z, 1e-3f))
            << c.forward.x << " " << c.forward.y << " " << c.forward.z << " -> " << e.x << " " << e.y << " " << e.z;
    }
    // A zero vector has no direction, so the result is exactly the identity and not NaN.
    EXPECT_TRUE(SameRotation(LookRotation(vec3::Zero), kIdentity, 0.f));
    // A direction parallel to its up hint leaves the roll open; the shortest turn from +Z is used
    // instead.
    EXPECT_TRUE(SameRotation(LookRotation(vec3::Right, vec3::Right), FromToRotation(vec3::Forward, vec3::Right), 1e-4f));
    // Looking straight up or down keeps the right axis (a pitch, no yaw flip).
    EXPECT_TRUE(VecNear(Right(LookRotation(vec3::Up)), vec3::Right, 1e-6f));
    EXPECT_TRUE(VecNear(Right(LookRotation(vec3::Down)), vec3::Right, 1e-6f));
    // An up hint of Left rolls by +90 (right turns to up).
    Quat rolled = LookRotation(vec3::Forward, vec3::Left);
    EXPECT_TRUE(VecNear(Up(rolled), vec3::Left, 1e-6f));
    EXPECT_TRUE(AngleNear(EulerAngles(rolled).z, 90.f, 1e-3f));
}

// ---- FromToRotation ----

TEST(MathRotation, FromToRotationProperties) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-2.f, 2.f);
    for (int i = 0; i < 500; ++i) {
        Vec3 a{d(rng), d(rng), d(rng)}, b{d(rng), d(rng), d(rng)};
        // The inputs need not be unit vectors, but very short ones are skipped because their
        // direction is too sensitive to rounding.
        if (Magnitude(a) < 0.05f || Magnitude(b) < 0.05f) continue;
        Quat q = FromToRotation(a, b);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_TRUE(VecNear(q * Normalized(a), Normalized(b), 1e-5f));
        // The shortest turn: its angle is the angle between the vectors, about their cross product.
        EXPECT_NEAR(Angle(kIdentity, q), Angle(a, b), 1e-3f);
        // The cross product is the axis of the turn, so the turn must leave it in place. A turn
        // with extra twist would still map a to b but would fail here.
        EXPECT_TRUE(VecNear(q * Normalized(Cross(a, b)), Normalized(Cross(a, b)), 1e-4f));
    }
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::Forward, vec3::Right), Euler(0, 90, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::Forward, vec3::Down), Euler(90, 0, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::Up, vec3::Right), Euler(0, 0, -90), 1e-4f));
    // Only the direction counts: parallel vectors of lengths 2 and 5 need no turn. In the two
    // checks below, a zero vector on either side also gives the exact identity.
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3{0, 2, 0}, Vec3{0, 5, 0}), kIdentity, 0.f));
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::Zero, vec3::Up), kIdentity, 0.f));
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::Up, vec3::Zero), kIdentity, 0.f));
}

TEST(MathRotation, FromToRotationOpposite) {
    // Forward to back: 180 about X (Euler (0, 180, 180)), as the original engine.
    Quat q = FromToRotation(vec3::Forward, vec3::Back);
    EXPECT_TRUE(VecNear(q * vec3::Forward, vec3::Back, 1e-6f));
    // Between opposite vectors any perpendicular axis gives a half turn, so mapping forward to
    // back does not settle the result. Right staying in place pins the axis to X.
    EXPECT_TRUE(VecNear(q * vec3::Right, vec3::Right, 1e-6f));
    EXPECT_TRUE(AngleNear(EulerAngles(q).y, 180.f, 1e-3f));
    EXPECT_TRUE(AngleNear(EulerAngles(q).z, 180.f, 1e-3f));
    // For these vectors the choice of axis is left open; what counts is that a lands on -a after a
    // half turn. The last one is almost exactly down, with a tiny z part that must not upset the
    // choice of axis.
    for (Vec3 a : {vec3::Up, vec3::Right, Vec3{1, 2, 3}, Vec3{0, -1, 1e-9f}}) {
        Quat r = FromToRotation(a, -a);
        EXPECT_TRUE(VecNear(r * Normalized(a), -Normalized(a), 1e-5f));
        EXPECT_NEAR(Angle(kIdentity, r), 180.f, 1e-3f);
    }
    // Nearly opposite still maps exactly.
    Vec3 almost{1e-4f, 0, -1};
    // The cosine here is about -1 + 5e-9, which rounds to -1 in float. Treating that as exactly
    // opposite would miss the target by 1e-4, a hundred times the tolerance.
    EXPECT_TRUE(VecNear(FromToRotation(vec3::Forward, almost) * vec3::Forward, Normalized(almost), 1e-6f));
}

// ---- interpolation ----

TEST(MathRotation, SlerpAndLerp) {
    Quat a = kIdentity, b = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.f), a, 1e-5f));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 1.f), b, 1e-4f));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2.f), b, 1e-4f));    // clamped
    EXPECT_TRUE(SameRotation(Slerp(a, b, -1.f), a, 1e-5f));
    // Unclamped, t = 2 carries on past b by the same arc again: 90 becomes 180.
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, 2.f), Euler(0, 180, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, -0.5f), Euler(0, -45, 0), 1e-4f));
    // The shorter way round, whichever sign b has.
    Quat negB{-b.w, -b.x, -b.y, -b.z};
    // negB is the same rotation as b but has a negative dot product with a. Without flipping its
    // sign the blend would take the 270 degree way round and stand at yaw -135 halfway.
    EXPECT_TRUE(SameRotation(Slerp(a, negB, 0.5f), Euler(0, 45, 0), 1e-4f));
    // From 350 to 10 the short way crosses 0, whereas averaging the angles would give 180.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f), kIdentity, 1e-4f));
    EXPECT_NEAR(glm::length(Slerp(Euler(10, 20, 30), Euler(-40, 170, 5), 0.3f)), 1.f, 1e-6f);
    // Slerp moves at a constant rate: the angle to the start is t times the whole.
    Quat p = Euler(10, 20, 30), r = Euler(-40, 170, 5);
    float whole = Angle(p, r);
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) EXPECT_NEAR(Angle(p, Slerp(p, r, t)), t * whole, 1e-3f);
    // Nearly equal inputs.
    Quat tiny = AngleAxis(1e-4f, vec3::Up);
    // In float the dot product of these two rounds to 1, so the plain formula would divide by a
    // sine of 0. The tolerance is well below the 5e-5 degrees moved, so returning either end would
    // fail too.
    EXPECT_TRUE(SameRotation(Slerp(kIdentity, tiny, 0.5f), AngleAxis(5e-5f, vec3::Up), 1e-5f));

    // Away from the middle a linear blend does not turn at a constant rate, so it is compared with
    // the spherical result at the midpoint and the ends.
    EXPECT_TRUE(SameRotation(Lerp(a, b, 0.5f), Euler(0, 45, 0), 1e-4f));  // symmetric: the midpoint agrees
    EXPECT_TRUE(SameRotation(Lerp(a, b, 3.f), b, 1e-4f));
    EXPECT_TRUE(SameRotation(Lerp(a, negB, 0.5f), Euler(0, 45, 0), 1e-4f));
    // The raw blend at 0.3 has a length of about 0.94, so this fails if the result is not
    // normalised.
    EXPECT_NEAR(glm::length(Lerp(a, b, 0.3f)), 1.f, 1e-6f);
}

TEST(MathRotation, SlerpAlongMatchesTheClosedFormInLongDoubleToAFloatsRounding) {
    // Arcs of every size up to the half turn a slerp takes the short way round, blended within
    // and beyond the arc: each component within a unit in the last place of a float.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-180.f, 180.f);
    for (int k = 0; k < 300; ++k) {
        const Quat a = Euler(angle(rng), angle(rng), angle(rng)), b = Euler(angle(rng), angle(rng), angle(rng));
        // The arc depends on a and b alone, so it is made once and used for the whole list of t.
        const SlerpArc arc = MakeSlerpArc(a, b);
        // The values 1.7, -0.6 and 3 lie outside the arc; SlerpAlong has to extend it and not
        // clamp.
        for (float t : {0.f, 0.001f, 0.125f, 0.37f, 0.5f, 0.81f, 0.999f, 1.f, 1.7f, -0.6f, 3.f}) {
            const Quat q = SlerpAlong(a, b, arc, t);
            long double d = static_cast<long double>(a.w) * b.w + static_cast<long double>(a.x) * b.x +
                            static_cast<long double>(a.y) * b.y + static_cast<long double>(a.z) * b.z;
            // A negative dot product means b lies the long way round. The sign goes into b's
            // weight below, and the absolute value keeps theta within a quarter turn.
            const long double sign = d < 0 ? -1 : 1;
            d = std::fabs(d);
            if (d > 1 - 1e-7L) continue;  // the linear blend of nearly equal rotations
            // The usual division by sin(theta) is missing on purpose: it is common to both weights
            // and drops out when the result is divided by its length n.
            const long double theta = std::acos(d), wa = std::sin((1 - t) * theta), wb = sign * std::sin(t * theta);
            const long double w = wa * a.w + wb * b.w, x = wa * a.x + wb * b.x, y = wa * a.y + wb * b.y,
                              z = wa * a.z + wb * b.z, n = std::sqrt(w * w + x * x + y * y + z * z);
            EXPECT_NEAR(q.w, static_cast<double>(w / n), 1.2e-7) << k << " t " << t;
            EXPECT_NEAR(q.x, static_cast<double>(x / n), 1.2e-7) << k << " t " << t;
            EXPECT_NEAR(q.y, static_cast<double>(y / n), 1.2e-7) << k << " t " << t;
            EXPECT_NEAR(q.z, static_cast<double>(z / n), 1.2e-7) << k << " t " << t;
        }
    }
}

TEST(MathRotation, RotateTowards) {
    Quat from = kIdentity, to = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30.f), Euler(0, 30, 0), 1e-3f));
    EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30.f)), 30.f, 1e-3f);
    Quat reached = RotateTowards(from, to, 100.f);
    // Compared exactly, because the stepping loop below ends on q != goal; a result that was
    // merely close could keep it running.
    EXPECT_EQ(reached, to);  // exactly the target once within reach
    // A step equal to the remaining angle already counts as reaching the target.
    EXPECT_EQ(RotateTowards(from, to, 90.f), to);
    EXPECT_EQ(RotateTowards(to, to, 5.f), to);
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 0.f), from, 1e-5f));
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, -10.f), Euler(0, -10, 0), 1e-3f));  // away
    // Stepping converges in ceil(angle / step) steps.
    Quat q = Euler(20, 0, 0);
    Quat goal = Euler(-30, 120, 10);
    int steps = 0;
    // The bound of 100 turns a failure to converge into a failed count instead of an endless loop.
    while (q != goal && steps < 100) {
        float before = Angle(q, goal);
        q = RotateTowards(q, goal, 7.f);
        // The last step is left out, since it covers whatever remains, which may be less than 7
        // degrees.
        if (q != goal) {
            EXPECT_NEAR(Angle(q, goal), before - 7.f, 2e-3f);
        }
        ++steps;
    }
    // Rounded up because the shorter last step counts as well: an angle of 50 would need 8 steps,
    // as 50 / 7 is about 7.1.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(Angle(Euler(20, 0, 0), goal) / 7.f)));
}

TEST(MathRotation, AngleBetweenRotations) {
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 90, 0)), 90.f, 1e-4f);
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 270, 0)), 90.f, 1e-4f);  // the shorter way
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 180, 0)), 180.f, 1e-4f);
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.f, 1e-4f);
    EXPECT_NEAR(Angle(Euler(30, 0, 0), Euler(0, 0, 0)), 30.f, 1e-4f);
    Quat q = Euler(12, 34, 56);
    // Exactly 0, not merely small, although rounding can leave the dot product of q with itself
    // slightly off 1.
    EXPECT_EQ(Angle(q, q), 0.f);
    EXPECT_NEAR(Angle(q, Quat{-q.w, -q.x, -q.y, -q.z}), 0.f, 1e-5f);  // same rotation
    // Small angles are resolved (the camera blend's tolerance is 0.001 degrees).
    EXPECT_NEAR(Angle(kIdentity, AngleAxis(0.01f, vec3::Up)), 0.01f, 1e-5f);
    EXPECT_NEAR(Angle(q, q * AngleAxis(0.0005f, vec3::Right)), 0.0005f, 2e-5f);
    // Euler round trip in float is far inside that tolerance.
    EXPECT_LT(Angle(q, Euler(EulerAngles(q))), 1e-3f);
}

TEST(MathRotation, InverseNormalizeDotAxes) {
    Quat q = Euler(25, -70, 110);
    EXPECT_TRUE(SameRotation(Inverse(q) * q, kIdentity, 1e-4f));
    EXPECT_TRUE(VecNear(Inverse(q) * (q * Vec3{1, 2, 3}), Vec3{1, 2, 3}, 1e-5f));
    // Three times a unit quaternion: normalising must restore the length without changing the
    // rotation.
    Quat scaled{q.w * 3, q.x * 3, q.y * 3, q.z * 3};
    EXPECT_NEAR(glm::length(Normalize(scaled)), 1.f, 1e-6f);
    EXPECT_TRUE(SameRotation(Normalize(scaled), q, 1e-4f));
    EXPECT_NEAR(Dot(q, q), 1.f, 1e-6f);
    // The dot product is the cosine of half the angle between the rotations, so a half turn gives
    // cos 90 = 0.
    EXPECT_NEAR(Dot(kIdentity, Euler(0, 180, 0)), 0.f, 1e-6f);
    // With a tolerance of 0, Forward has to agree exactly with rotating the forward axis.
    EXPECT_TRUE(VecNear(Forward(q), q * vec3::Forward, 0.f));
    EXPECT_TRUE(VecNear(Right(Euler(0, 90, 0)), vec3::Back, 1e-6f));
    EXPECT_TRUE(VecNear(Up(Euler(90, 0, 0)), vec3::Forward, 1e-6f));
    // Right, up, forward stay a left-handed basis: cross(up, forward) = right.
    EXPECT_TRUE(VecNear(Cross(Up(q), Forward(q)), Right(q), 1e-5f));
}

TEST(MathRotation, AngleAxisRoundTrip) {
    for (float deg : {0.f, 1.f, 45.f, 90.f, 179.f, 200.f, 359.f}) {
        Vec3 axis = Normalized(Vec3{1, -2, 0.5f});
        Quat q = AngleAxis(deg, axis);
        float outDeg;
        Vec3 outAxis;
        ToAngleAxis(q, outDeg, outAxis);
        // A zero turn has no axis of its own, so outAxis is left unchecked.
        if (deg == 0.f) {
            EXPECT_EQ(outDeg, 0.f);
            continue;
        }
        // Angles above 180 come back unchanged: 200 about the axis, not 160 about its opposite.
        EXPECT_NEAR(outDeg, deg, 1e-3f);
        EXPECT_TRUE(VecNear(outAxis, axis, 1e-5f));
    }
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vec3{0, 5, 0}), Euler(0, 45, 0), 1e-4f));  // axis length ignored
    // Without an axis there is nothing to turn about, so the angle of 45 is ignored.
    EXPECT_TRUE(SameRotation(AngleAxis(45, vec3::Zero), kIdentity, 0.f));
}

}  // namespace
}  // namespace engine::math
