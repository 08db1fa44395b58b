#include "engine/math/Rotation.h"

#include "engine/math/SlerpArc.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine::math {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2RadD = kPi / 180.0;
constexpr double kRad2DegD = 180.0 / kPi;

float Wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    if (f >= 360.f) f = 0.f;  // a value just below 360 may round up in float
    return f;
}

// The sine and cosine of x for |x| <= 1.6 (a slerp's angle is at most pi / 2), from their series
// up to the terms below a double's rounding (x^23 / 23! and x^24 / 24! are under 1e-18); about
// half what the library's general sincos takes, in the inner loop of clip sampling.
void SinCosSmall(double x, double& s, double& c) {
    // 1 / n! for the odd n from 21 down to 3, and the even n from 22 down to 2, signed.
    static constexpr double kSin[] = {1.0 / 51090942171709440000.0, -1.0 / 121645100408832000.0,
                                      1.0 / 355687428096000.0,      -1.0 / 1307674368000.0,
                                      1.0 / 6227020800.0,           -1.0 / 39916800.0,
                                      1.0 / 362880.0,               -1.0 / 5040.0,
                                      1.0 / 120.0,                  -1.0 / 6.0};
    static constexpr double kCos[] = {-1.0 / 1124000727777607680000.0, 1.0 / 2432902008176640000.0,
                                      -1.0 / 6402373705728000.0,       1.0 / 20922789888000.0,
                                      -1.0 / 87178291200.0,            1.0 / 479001600.0,
                                      -1.0 / 3628800.0,                1.0 / 40320.0,
                                      -1.0 / 720.0,                    1.0 / 24.0,
                                      -1.0 / 2.0};
    const double x2 = x * x;
    double ps = 0, pc = 0;
    for (double k : kSin) ps = ps * x2 + k;
    for (double k : kCos) pc = pc * x2 + k;
    s = x + x * x2 * ps;
    c = 1.0 + x2 * pc;
}

Quat MakeQuat(double w, double x, double y, double z) {
    return Quat{static_cast<float>(w), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

Quat Negated(const Quat& q) { return Quat{-q.w, -q.x, -q.y, -q.z}; }
}  // namespace

Quat AngleAxis(float deg, const Vec3& axis) {
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-12) return kIdentity;
    double half = 0.5 * deg * kDeg2RadD;
    double s = std::sin(half) / len;
    return MakeQuat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
    // q = Ry * Rx * Rz, multiplied out in double (Z first, then X, then Y).
    double hx = 0.5 * xDeg * kDeg2RadD, hy = 0.5 * yDeg * kDeg2RadD, hz = 0.5 * zDeg * kDeg2RadD;
    double cx = std::cos(hx), sx = std::sin(hx);
    double cy = std::cos(hy), sy = std::sin(hy);
    double cz = std::cos(hz), sz = std::sin(hz);
    return MakeQuat(cy * cx * cz + sy * sx * sz,   // w
                    cy * sx * cz + sy * cx * sz,   // x
                    sy * cx * cz - cy * sx * sz,   // y
                    cy * cx * sz - sy * sx * cz);  // z
}

Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }

namespace {
// q normalised in double, with the entries of M = Ry * Rx * Rz (mRC = row R, column C) that the
// pitch and roll are read from; false for a zero q.
//   row 0: cy cz + sy sx sz, -cy sz + sy sx cz, sy cx
//   row 1: cx sz,            cx cz,             -sx
struct Unit {
    double w, x, y, z;
    double m10, m11, m12, cosX;
};
bool Normalised(const Quat& qIn, Unit& u) {
    double w = qIn.w, x = qIn.x, y = qIn.y, z = qIn.z;
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-30) return false;
    w /= n, x /= n, y /= n, z /= n;
    u.w = w, u.x = x, u.y = y, u.z = z;
    u.m10 = 2.0 * (x * y + w * z), u.m11 = 1.0 - 2.0 * (x * x + z * z), u.m12 = 2.0 * (y * z - w * x);
    // Pitch from atan2 (well conditioned near +-90, unlike asin).
    u.cosX = std::hypot(u.m10, u.m11);
    return true;
}
bool Locked(const Unit& u) { return !(u.cosX > 1e-6); }
// In radians; at gimbal lock the whole turn goes into y, and the roll reads 0.
double Pitch(const Unit& u) { return Locked(u) ? (u.m12 < 0.0 ? kPi / 2 : -kPi / 2) : std::atan2(-u.m12, u.cosX); }
double Roll(const Unit& u) { return Locked(u) ? 0.0 : std::atan2(u.m10, u.m11); }
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
    Unit u;
    if (!Normalised(qIn, u)) return vec3::Zero;
    const double w = u.w, x = u.x, y = u.y, z = u.z;
    double m00 = 1.0 - 2.0 * (y * y + z * z), m01 = 2.0 * (x * y - w * z), m02 = 2.0 * (x * z + w * y);
    const double ax = Pitch(u), az = Roll(u);
    const double sinX = Locked(u) ? (u.m12 < 0.0 ? 1.0 : -1.0) : std::sin(ax);
    const double cosXn = Locked(u) ? 0.0 : std::cos(ax);
    // Yaw fitted to the remaining rotation Ry = M * (Rx * Rz)^T, so that Euler(result) reproduces q
    // even where x and z are ill-conditioned (near gimbal lock).
    double sz = std::sin(az), cz = std::cos(az);
    double ryCos = m00 * cz - m01 * sz;                          // row 0 . (Rx Rz) row 0
    double rySin = m00 * sinX * sz + m01 * sinX * cz + m02 * cosXn;  // row 0 . (Rx Rz) row 2
    double ay = std::atan2(rySin, ryCos);
    return {Wrap360(ax * kRad2DegD), Wrap360(ay * kRad2DegD), Wrap360(az * kRad2DegD)};
}

float EulerAngleX(const Quat& q) {
    Unit u;
    return Normalised(q, u) ? Wrap360(Pitch(u) * kRad2DegD) : 0.f;
}

float EulerAngleZ(const Quat& q) {
    Unit u;
    return Normalised(q, u) ? Wrap360(Roll(u) * kRad2DegD) : 0.f;
}

Quat FromToRotation(const Vec3& fromIn, const Vec3& toIn) {
    double fx = fromIn.x, fy = fromIn.y, fz = fromIn.z;
    double tx = toIn.x, ty = toIn.y, tz = toIn.z;
    double lf = std::sqrt(fx * fx + fy * fy + fz * fz);
    double lt = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (lf < 1e-12 || lt < 1e-12) return kIdentity;
    fx /= lf, fy /= lf, fz /= lf;
    tx /= lt, ty /= lt, tz /= lt;
    double cxv = fy * tz - fz * ty, cyv = fz * tx - fx * tz, czv = fx * ty - fy * tx;
    double sinA = std::sqrt(cxv * cxv + cyv * cyv + czv * czv);
    double cosA = fx * tx + fy * ty + fz * tz;
    if (sinA < 1e-9) {
        if (cosA > 0.0) return kIdentity;
        // Opposite: 180 degrees about c x from, c the coordinate axis least aligned with from
        // (the original engine's choice; the Z axis turns about X).
        double ax = std::abs(fx), ay = std::abs(fy), az = std::abs(fz);
        double c[3] = {0, 0, 0};
        if (ax < ay) {
            c[ax < az ? 0 : 2] = 1.0;
        } else {
            c[ay < az ? 1 : 2] = 1.0;
        }
        double px = c[1] * fz - c[2] * fy, py = c[2] * fx - c[0] * fz, pz = c[0] * fy - c[1] * fx;
        double lp = std::sqrt(px * px + py * py + pz * pz);
        return MakeQuat(0.0, px / lp, py / lp, pz / lp);
    }
    double angle = std::atan2(sinA, cosA);
    double s = std::sin(0.5 * angle) / sinA;
    return MakeQuat(std::cos(0.5 * angle), cxv * s, cyv * s, czv * s);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return kIdentity;
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up parallel to forward (or zero): as the original engine, the shortest turn from +Z.
        return FromToRotation(vec3::Forward, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    Mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

SlerpArc MakeSlerpArc(const Quat& a, const Quat& b) {
    SlerpArc arc;
    double d = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    if (d < 0.0) {  // the shorter way round
        arc.flip = true;
        d = -d;
    }
    // Nearly equal: linear blend (normalised below).
    arc.linear = d > 1.0 - 1e-7;
    if (!arc.linear) {
        arc.theta = std::acos(std::min(d, 1.0));
        arc.sinTheta = std::sin(arc.theta);
        arc.cosTheta = std::min(d, 1.0);
    }
    return arc;
}

Quat SlerpAlong(const Quat& a, const Quat& bIn, const SlerpArc& arc, float t) {
    const Quat b = arc.flip ? Negated(bIn) : bIn;
    double wa, wb;
    if (arc.linear) {
        wa = 1.0 - t;
        wb = t;
    } else {
        // sin((1 - t) theta) from the sine and cosine of t theta (one sincos); the common factor
        // 1 / sin(theta) goes in the normalisation below.
        const double x = t * arc.theta;
        double s, c;
        if (std::abs(x) <= 1.6) {
            SinCosSmall(x, s, c);
        } else {
            s = std::sin(x);
            c = std::cos(x);
        }
        wa = arc.sinTheta * c - arc.cosTheta * s;
        wb = s;
    }
    double w = wa * a.w + wb * b.w, x = wa * a.x + wb * b.x, y = wa * a.y + wb * b.y, z = wa * a.z + wb * b.z;
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-30) return kIdentity;
    return MakeQuat(w / n, x / n, y / n, z / n);
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) { return SlerpAlong(a, b, MakeSlerpArc(a, b), t); }

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Lerp(const Quat& a, const Quat& bIn, float t) {
    t = Clamp01(t);
    Quat b = Dot(a, bIn) < 0.f ? Negated(bIn) : bIn;
    double w = a.w + (double(b.w) - a.w) * t, x = a.x + (double(b.x) - a.x) * t;
    double y = a.y + (double(b.y) - a.y) * t, z = a.z + (double(b.z) - a.z) * t;
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-30) return kIdentity;
    return MakeQuat(w / n, x / n, y / n, z / n);
}

float Angle(const Quat& a, const Quat& b) {
    if (a == b) return 0.f;
    // Relative rotation r = a^-1 * b (conjugate; the scale cancels in the atan2).
    Quat r = glm::conjugate(a) * b;
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    double w = std::abs(double(r.w));
    return static_cast<float>(2.0 * std::atan2(v, w) * kRad2DegD);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }
Quat Normalize(const Quat& q) { return glm::normalize(q); }
float Dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }

Vec3 Forward(const Quat& q) { return q * vec3::Forward; }
Vec3 Right(const Quat& q) { return q * vec3::Right; }
Vec3 Up(const Quat& q) { return q * vec3::Up; }

void ToAngleAxis(const Quat& qIn, float& angleDeg, Vec3& axis) {
    Quat q = glm::normalize(qIn);
    double v = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (v < 1e-12) {
        angleDeg = 0.f;
        axis = vec3::Right;
        return;
    }
    angleDeg = Wrap360(2.0 * std::atan2(v, double(q.w)) * kRad2DegD);
    axis = Vec3{static_cast<float>(q.x / v), static_cast<float>(q.y / v), static_cast<float>(q.z / v)};
}

}  // namespace engine::math
