#include "engine/physics/detail/ShapeRay.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine::detail {

namespace {

// Entry of `from` + t * `delta` into the sphere of radius `r` about `centre`, from outside.
bool EntersSphere(const btVector3& centre, btScalar r, const btVector3& from, const btVector3& delta, btScalar& t) {
    const btVector3 o = from - centre;
    const btScalar a = delta.length2();
    const btScalar c = o.length2() - r * r;
    if (c <= 0 || a <= 0) return false;
    const btScalar b = o.dot(delta);
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= 1;
}

bool EntersCapsule(int axis, btScalar half, btScalar r, const btVector3& from, const btVector3& delta,
                   btScalar& fraction, btVector3& normal) {
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = std::fmax(-half, std::fmin(half, from[axis]));
    if ((from - onAxis).length2() <= r * r) return false;
    btScalar best = std::numeric_limits<btScalar>::infinity();
    // The side: the infinite cylinder, kept between the cap centres.
    btVector3 o = from, d = delta;
    o[axis] = 0;
    d[axis] = 0;
    const btScalar a = d.length2();
    if (a > btScalar(1e-12)) {
        const btScalar b = o.dot(d);
        const btScalar disc = b * b - a * (o.length2() - r * r);
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            if (t >= 0 && t <= 1 && std::fabs(from[axis] + t * delta[axis]) <= half) {
                best = t;
                normal = (o + t * d) / r;
            }
        }
    }
    // The caps: the first entry into the union of side and spheres is the earliest of them.
    for (btScalar s : {btScalar(-1), btScalar(1)}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = s * half;
        btScalar t;
        if (EntersSphere(centre, r, from, delta, t) && t < best) {
            best = t;
            normal = (from + t * delta - centre) / r;
        }
    }
    if (!(best <= 1)) return false;
    fraction = best;
    return true;
}

}  // namespace

bool RayEntersBox(const btVector3& half, const btVector3& from, const btVector3& delta, btScalar& fraction,
                  btVector3& normal) {
    btScalar tMin = 0, tMax = 1;
    int axis = -1;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar oi = from[i], di = delta[i], h = half[i];
        if (std::fabs(di) < btScalar(1e-9)) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        btScalar t0 = (-h - oi) / di, t1 = (h - oi) / di;
        btScalar s0 = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s0 = 1;
        }
        if (t0 > tMin) {
            tMin = t0;
            axis = i;
            sign = s0;
        }
        tMax = std::fmin(tMax, t1);
        if (tMin > tMax) return false;
    }
    if (axis < 0) return false;  // starts inside
    normal.setValue(0, 0, 0);
    normal[axis] = sign;
    fraction = tMin;
    return true;
}

ShapeRay RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return ShapeRay::Unhandled;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        btScalar t;
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
        if (!EntersSphere(pose.getOrigin(), r, from, to - from, t)) return ShapeRay::Miss;
        fraction = t;
        normal = (from.lerp(to, t) - pose.getOrigin()) / r;
        return ShapeRay::Hit;
    }
    const btVector3 localFrom = pose.invXform(from);
    const btVector3 localDelta = pose.getBasis().transpose() * (to - from);
    btVector3 n;
    bool hit;
    if (type == BOX_SHAPE_PROXYTYPE) {
        hit = RayEntersBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), localFrom, localDelta,
                           fraction, n);
    } else {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        hit = EntersCapsule(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), localFrom, localDelta,
                            fraction, n);
    }
    if (!hit) return ShapeRay::Miss;
    normal = pose.getBasis() * n;
    return ShapeRay::Hit;
}

}  // namespace engine::detail
