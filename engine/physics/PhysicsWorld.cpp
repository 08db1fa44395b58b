#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
PhysicsWorld* g_instance = nullptr;
// Contacts count from this separation on (Bullet keeps points a little before they touch).
constexpr float kContactSlop = 0.01f;

// One bit per contact hook, so that pairs nobody listens to in that phase are passed over.
uint8_t HookBit(bool trigger, detail::Phase phase) {
    return static_cast<uint8_t>(1u << ((trigger ? 3 : 0) + static_cast<int>(phase)));
}

uint8_t ContactHooks(const Component& c) {
    using detail::Phase;
    uint8_t h = 0;
    if (c.OverridesHook<&Component::OnCollisionEnter>()) h |= HookBit(false, Phase::Enter);
    if (c.OverridesHook<&Component::OnCollisionStay>()) h |= HookBit(false, Phase::Stay);
    if (c.OverridesHook<&Component::OnCollisionExit>()) h |= HookBit(false, Phase::Exit);
    if (c.OverridesHook<&Component::OnTriggerEnter>()) h |= HookBit(true, Phase::Enter);
    if (c.OverridesHook<&Component::OnTriggerStay>()) h |= HookBit(true, Phase::Stay);
    if (c.OverridesHook<&Component::OnTriggerExit>()) h |= HookBit(true, Phase::Exit);
    return h;
}

// Pair classes in the proxies' filter group and mask, so that the broadphase turns away pairs
// that never collide without reaching for the objects: objects fixed in place (static colliders,
// kinematic bodies) never pair with each other, and a body without shapes pairs with nothing
// (nor searches for pairs as it moves).
constexpr int kFixedClass = 1, kMovingClass = 2;

void PairClass(const btCollisionObject& o, bool shapeless, int& group, int& mask) {
    if (shapeless) {
        group = mask = 0;
    } else if (o.isStaticObject()) {
        group = kFixedClass;
        mask = kMovingClass;
    } else {
        group = kMovingClass;
        mask = kFixedClass | kMovingClass;
    }
}

template <typename Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} threw: {}", what, e.what());
    } catch (...) {
        Log::Error("{} threw", what);
    }
}

}  // namespace

namespace detail {

Settings::Settings() {
    for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
}

Settings* g_settings = nullptr;
uint64_t g_filterChanges = 0;

Settings& MakeSettings() {
    static Settings s;
    if (!g_settings) {
        g_settings = &s;
        World::AddResetHook([] { s = Settings(); });
    }
    return s;
}

void BodyState::ChildrenChanged() {
    tag.single = children.size() == 1 ? children[0] : nullptr;
    tag.id = tag.single ? tag.single->InstanceId() : 0;
    FilterInputsChanged();
}

// ---------------------------------------------------------------- Bullet subclasses

namespace {
bool PartlyIgnored(const btCollisionObject* a, const btCollisionObject* b);
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    return impl->ShouldPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                            static_cast<const btCollisionObject*>(b->m_clientObject));
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && impl->ShouldPair(a, b);
}

void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) {
        // Sleeping pairs keep theirs.
        if (pair.m_algorithm && (o0->isActive() || o1->isActive())) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) {
        // A trigger only asks whether its shapes overlap.
        pair.m_algorithm = TriggerAlgorithm::Create(&dispatcher, &w0, &w1);
        if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    if (!pair.m_algorithm) return;
    auto run = [&](btManifoldResult& result) {
        if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
            pair.m_algorithm->processCollision(&w0, &w1, info, &result);
        } else {
            const btScalar toi = pair.m_algorithm->calculateTimeOfImpact(o0, o1, info, &result);
            if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
        }
    };
    if (PartlyIgnored(o0, o1)) {
        IgnoringResult result(&w0, &w1, *static_cast<Dispatcher&>(dispatcher).impl);
        run(result);
    } else {
        btManifoldResult result(&w0, &w1);
        run(result);
    }
}

void IgnoringResult::addContactPoint(const btVector3& normalOnB, const btVector3& point, btScalar depth) {
    // The indices name the compound children of the wrapped objects (-1 for a whole object).
    if (impl_.IgnoredParts(m_body0Wrap->getCollisionObject(), m_index0, m_body1Wrap->getCollisionObject(), m_index1))
        return;
    btManifoldResult::addContactPoint(normalOnB, point, depth);
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      islands_(IslandManager::Replace(m_islandManager)) {}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    islands_->ObjectsChanged();
    ++objectChanges;
}

void DynamicsWorld::addRigidBody(btRigidBody* b) {
    btDiscreteDynamicsWorld::addRigidBody(b);
    islands_->ObjectsChanged();
    ++objectChanges;
}

void DynamicsWorld::addRigidBody(btRigidBody* b, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    islands_->ObjectsChanged();
    ++objectChanges;
}

void DynamicsWorld::removeRigidBody(btRigidBody* b) {
    btDiscreteDynamicsWorld::removeRigidBody(b);
    islands_->ObjectsChanged();
    ++objectChanges;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    islands_->ObjectsChanged();
    ++objectChanges;
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        const bool damped = body->getLinearDamping() != 0 || body->getAngularDamping() != 0;
        if (!body->isActive() && !damped)
            if (auto* tag = static_cast<const ObjectTag*>(body->getUserPointer()); tag && tag->body) {
                auto& st = tag->body->State();
                st.restStep = impl->steps;
                st.restLinear = body->getLinearVelocity();
                st.restAngular = body->getAngularVelocity();
                st.restDt = dt;
                continue;
            }
        if (damped) body->applyDamping(dt);
        body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(dt);
            return;
        }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    impl->BeforeSolve();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

void DynamicsWorld::integrateTransforms(btScalar dt) {
    impl->BeforeIntegrate(m_nonStaticRigidBodies, dt);
    btDiscreteDynamicsWorld::integrateTransforms(dt);
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
    impl->SaveKinematicStates(dt);
}

void DynamicsWorld::updateAabbs() {
    impl->UpdateBounds();
}

// ---------------------------------------------------------------- WorldImpl

WorldImpl::WorldImpl() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    dispatcher.impl = this;
    dispatcher.setNearCallback(&Dispatcher::NearCallback);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
    world.impl = this;
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(GetSettings().gravity);
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Bullet would refresh the bounds of every object each step, the city's thousands of static
    // ones included; only awake bodies move by themselves, and the pose sync refreshes the bounds
    // of whatever else it moves.
    world.setForceUpdateAllAabbs(false);
}

Collider* WorldImpl::Resolve(const btCollisionObject* o, int index) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    if (tag->single) return tag->single;
    auto& ch = tag->body->State().children;
    if (index >= 0 && static_cast<size_t>(index) < ch.size()) return ch[static_cast<size_t>(index)];
    return nullptr;
}

bool WorldImpl::PerPoint(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    return tag && tag->body && !tag->single;
}

bool WorldImpl::Ignored(const Collider* a, const Collider* b) const {
    if (a->State().ignores == 0 || b->State().ignores == 0) return false;
    uint64_t x = a->InstanceId(), y = b->InstanceId();
    return ignored.count(x < y ? std::make_pair(x, y) : std::make_pair(y, x)) != 0;
}

namespace {

// Calls `fn` with each collider the object stands for until it returns false; false if one did.
template <typename Fn>
bool EachCollider(const ObjectTag* tag, Fn&& fn) {
    if (tag->collider) return fn(tag->collider);
    if (tag->body)
        for (const Collider* c : tag->body->State().children)
            if (!fn(c)) return false;
    return true;
}

bool Stands(const ObjectTag* tag) {
    return tag->collider || (tag->body && !tag->body->State().children.empty());
}

// What the pair filter needs of an object, kept in the object's first user index, with the count
// of changes it was worked out at in its second: the filter then reads the object alone instead of
// its tag, its game object and its colliders (cold for the city's static ones) for every pair.
constexpr int kFilterLayer = 0x3F;   // the layer plus one, 0 without an object
constexpr int kFilterOwned = 1 << 6;  // made moving with a body
constexpr int kFilterAllIgnoring = 1 << 7;  // stands for colliders that all have ignored pairs
constexpr int kFilterSomeIgnoring = 1 << 8;  // stands for a collider with ignored pairs

int FilterWord(const btCollisionObject* o, const ObjectTag* tag, int stamp) {
    if (o->getUserIndex2() == stamp) return o->getUserIndex();
    int word = tag->object ? tag->object->Layer() + 1 : 0;
    if (tag->owner) word |= kFilterOwned;
    bool all = true, some = false;
    EachCollider(tag, [&](const Collider* c) {
        const bool ignoring = c->State().ignores > 0;
        all = all && ignoring;
        some = some || ignoring;
        return all || !some;  // till one of each is found
    });
    if (all && Stands(tag)) word |= kFilterAllIgnoring;
    if (some) word |= kFilterSomeIgnoring;
    auto* own = const_cast<btCollisionObject*>(o);
    own->setUserIndex(word);
    own->setUserIndex2(stamp);
    return word;
}

}  // namespace

bool WorldImpl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->isStaticObject() && b->isStaticObject()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && a->hasContactResponse() &&
        b->hasContactResponse())
        return false;
    auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    if (!ta || !tb) return true;
    // Objects start with -1 in the index; the stamp only takes that after four billion changes.
    const int stamp = static_cast<int>(static_cast<uint32_t>(GameObject::LayerChanges() + g_filterChanges));
    const int wa = FilterWord(a, ta, stamp), wb = FilterWord(b, tb, stamp);
    // An owner may since have gone (the bit is set with it): the tags tell.
    if ((wa & kFilterOwned) && (wb & kFilterOwned) && ta->owner && ta->owner == tb->owner) return false;
    const Settings& settings = GetSettings();
    if (!settings.allLayersCollide && !settings.LayersCollide((wa & kFilterLayer) - 1, (wb & kFilterLayer) - 1))
        return false;
    if (ignored.empty()) return true;
    // Ignored when every collider pair of the two objects is: only objects whose colliders all
    // have ignored pairs can be.
    if (!(wa & kFilterAllIgnoring) || !(wb & kFilterAllIgnoring)) return true;
    return !EachCollider(ta, [&](const Collider* x) {
        return EachCollider(tb, [&](const Collider* y) { return Ignored(x, y); });
    });
}

bool WorldImpl::IgnoredParts(const btCollisionObject* a, int ia, const btCollisionObject* b, int ib) const {
    const Collider* x = Resolve(a, ia);
    const Collider* y = Resolve(b, ib);
    return x && y && Ignored(x, y);
}

namespace {

// Of a pair ShouldPair has just let through: whether some of its collider pairs may be ignored.
bool PartlyIgnored(const btCollisionObject* a, const btCollisionObject* b) {
    // ShouldPair has just brought both words up to date (an object without a tag keeps -1, which
    // the tags below turn away).
    if (!(a->getUserIndex() & b->getUserIndex() & kFilterSomeIgnoring)) return false;
    if (!a->getUserPointer() || !b->getUserPointer()) return false;
    // The filter decides pairs of objects of one collider each whole; a trigger's points give no
    // solver rows, and the pair list passes over its ignored ones.
    if (!WorldImpl::PerPoint(a) && !WorldImpl::PerPoint(b)) return false;
    return a->hasContactResponse() && b->hasContactResponse();
}

}  // namespace

void WorldImpl::DropIgnoredPoints() {
    ignoresAdded = false;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!PerPoint(o0) && !PerPoint(o1)) continue;
        for (int j = m->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (IgnoredParts(o0, p.m_index0, o1, p.m_index1)) m->removeContactPoint(j);
        }
    }
}

void WorldImpl::BeforeSolve() {
    // Materials may change every step: combine them for every contact now (once per run of
    // points of the same collider pair). The solver skips pairs that both sleep, and never takes
    // a trigger's; sleepers are combined again in the step that wakes them.
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        if (o0->getActivationState() == ISLAND_SLEEPING && o1->getActivationState() == ISLAND_SLEEPING)
            continue;
        // Points on an object of one shape all belong to one collider.
        bool each0 = PerPoint(o0), each1 = PerPoint(o1);
        Collider* only0 = each0 ? nullptr : Resolve(o0, -1);
        Collider* only1 = each1 ? nullptr : Resolve(o1, -1);
        Collider* lastA = nullptr;
        Collider* lastB = nullptr;
        btScalar friction = 0, restitution = 0;
        for (int j = 0; j < count; ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            Collider* a = each0 ? Resolve(o0, p.m_index0) : only0;
            Collider* b = each1 ? Resolve(o1, p.m_index1) : only1;
            if (j == 0 || a != lastA || b != lastB) {
                lastA = a;
                lastB = b;
                const PhysicMaterial& ma = a ? a->EffectiveMaterial() : PhysicMaterial::Default();
                const PhysicMaterial& mb = b ? b->EffectiveMaterial() : PhysicMaterial::Default();
                friction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction,
                                                   mb.frictionCombine);
                restitution =
                    PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
            }
            p.m_combinedFriction = friction;
            p.m_combinedRestitution = restitution;
        }
    }
    for (Rigidbody* r : bodies) {
        auto& st = r->State();
        if (st.body) st.tag.velocity = st.body->getLinearVelocity();
    }
}

void WorldImpl::SaveKinematicStates(btScalar dt) {
    for (Rigidbody* r : bodies) {
        auto& st = r->State();
        btRigidBody* b = st.body.get();
        if (!st.inWorld || !b->isKinematicObject() || b->getActivationState() == ISLAND_SLEEPING) continue;
        // Taking the same pose again gives the same pose and no velocity.
        if (st.kinematicStill && !st.kinematicPosed) continue;
        b->saveKinematicState(dt);
        st.kinematicStill = !st.kinematicPosed;
    }
}

void WorldImpl::PredictAtRest(BodyState& st) const {
    // Passed over at the last step (a later one that predicted it left its pose up to date).
    btRigidBody* b = st.body.get();
    if (st.restStep != steps - 1 || b->isActive()) return;
    const btVector3 lin = b->getLinearVelocity(), ang = b->getAngularVelocity();
    b->setLinearVelocity(st.restLinear);
    b->setAngularVelocity(st.restAngular);
    b->predictIntegratedTransform(st.restDt, b->getInterpolationWorldTransform());
    b->setLinearVelocity(lin);
    b->setAngularVelocity(ang);
}

void WorldImpl::UpdateBounds() {
    // Static colliders are refreshed as they move, by the pose sync; the rest go in the library's
    // order of objects, which orders the pairs found. Triggers that follow a body are refreshed
    // at every step as the library does (which keeps them in its tree of moving objects). That
    // order changes only as objects come and go: it is kept till then.
    if (boundsOrderAt != world.objectChanges) {
        boundsOrder.clear();
        for (Rigidbody* r : bodies) {
            auto& st = r->State();
            if (!st.inWorld) continue;
            for (Collider* t : st.triggers)
                if (btCollisionObject* o = t->State().object.get())
                    boundsOrder.push_back({o->getWorldArrayIndex(), o, nullptr});
            boundsOrder.push_back({st.body->getWorldArrayIndex(), st.body.get(), r});
        }
        std::sort(boundsOrder.begin(), boundsOrder.end(),
                  [](const BoundsEntry& a, const BoundsEntry& b) { return a.index < b.index; });
        boundsOrderAt = world.objectChanges;
    }
    for (const BoundsEntry& e : boundsOrder) {
        if (e.body) {
            // Awake bodies, and kinematic ones only when posed since.
            if (!e.object->isActive()) continue;
            if (e.object->isKinematicObject()) {
                auto& st = e.body->State();
                if (!st.kinematicPosed) continue;
                st.kinematicPosed = false;
            }
        }
        btCollisionObject* o = e.object;
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // A trigger's own object takes a pose only from the pose sync, which refreshes its bounds
        // at once: worked out again they would be the ones its proxy holds. Only the proxy's
        // stage is renewed (its counts and lists as the library's update leaves them).
        if (o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && proxy &&
            o->getActivationState() != DISABLE_SIMULATION) {
            broadphase.Renew(proxy);
        } else {
            world.updateSingleAabb(o);
        }
    }
}

void WorldImpl::BeforeIntegrate(const btAlignedObjectArray<btRigidBody*>& moving, btScalar dt) {
    // The library's list of moving bodies: the kinematic and static ones stay out of it.
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* b = moving[i];
        if (!b->isActive()) continue;
        auto* tag = static_cast<const ObjectTag*>(b->getUserPointer());
        if (!tag || !tag->body) continue;
        Rigidbody* r = tag->body;
        auto& st = r->State();
        if (st.body.get() != b || !st.inWorld || r->IsKinematic()) continue;
        // Integrated: its predicted pose becomes its pose.
        st.restStep = -1;
        btVector3 v = b->getLinearVelocity();
        btVector3 w = b->getAngularVelocity();
        v *= std::max(0.f, 1.f - r->Drag() * dt);
        w *= std::max(0.f, 1.f - r->AngularDrag() * dt);
        uint32_t c = r->Constraints();
        uint32_t rot = c & RigidbodyConstraints::FreezeRotation;
        if (rot) {
            // Locks about the object's own axes. A lone roll (or pitch) lock keeps the turn about
            // the world up axis and about the free own axis, so the locked angle stays zero
            // while the body yaws and pitches.
            btMatrix3x3 basis = b->getWorldTransform().getBasis() * st.comFrame.getBasis().transpose();
            const btVector3 up(0, 1, 0);
            if (rot == RigidbodyConstraints::FreezeRotationZ ||
                rot == RigidbodyConstraints::FreezeRotationX) {
                btVector3 free = basis.getColumn(rot == RigidbodyConstraints::FreezeRotationZ ? 0 : 2);
                free -= up * free.dot(up);
                if (free.length2() > 1e-12f) {
                    free.normalize();
                    w = up * w.dot(up) + free * w.dot(free);
                } else {
                    w = up * w.dot(up);
                }
            } else {
                btVector3 local = basis.transpose() * w;
                if (c & RigidbodyConstraints::FreezeRotationX) local.setX(0);
                if (c & RigidbodyConstraints::FreezeRotationY) local.setY(0);
                if (c & RigidbodyConstraints::FreezeRotationZ) local.setZ(0);
                w = basis * local;
            }
        }
        if (c & RigidbodyConstraints::FreezePositionX) v.setX(0);
        if (c & RigidbodyConstraints::FreezePositionY) v.setY(0);
        if (c & RigidbodyConstraints::FreezePositionZ) v.setZ(0);
        float maxW = r->MaxAngularVelocity();
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        b->setLinearVelocity(v);
        b->setAngularVelocity(w);
    }
}

// ---------------------------------------------------------------- attachment

void WorldImpl::RemoveObject(Collider* c) {
    auto& st = c->State();
    if (st.object) {
        StopObjectWatch(c);
        world.removeCollisionObject(st.object.get());
        st.object.reset();
        watches[st.watch] = watches.back();
        watches[st.watch].collider->State().watch = st.watch;
        watches.pop_back();
        st.watch = kNoWatch;
    }
    if (Rigidbody* b = st.body) {
        auto& bs = b->State();
        auto drop = [c](std::vector<Collider*>& v) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
        drop(bs.children);
        bs.ChildrenChanged();
        drop(bs.triggers);
        drop(bs.movingChildren);
        st.childWatch.Watch(nullptr);
        if (!c->IsTrigger() || st.childIndex >= 0) MarkBody(b);
        st.body = nullptr;
        st.SetBodyObject(nullptr);
        st.tag.owner = nullptr;
        st.childIndex = -1;
    }
}

std::shared_ptr<btCollisionShape> WorldImpl::ShareShape(btCollisionShape* made) {
    std::shared_ptr<btCollisionShape> own(made);
    if (!made) return nullptr;
    ShapeKey key;
    int type = made->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE) {
        btVector3 h = static_cast<btBoxShape*>(made)->getHalfExtentsWithoutMargin();
        key = {type, h.x(), h.y(), h.z(), made->getMargin()};
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
        key = {type, static_cast<btSphereShape*>(made)->getRadius(), 0.f, 0.f, made->getMargin()};
    } else {
        return own;
    }
    auto [t, x, y, z, m] = key;
    (void)t;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(m)) return own;
    std::weak_ptr<btCollisionShape>& slot = sharedShapes[key];
    if (auto existing = slot.lock()) return existing;
    slot = own;
    if (sharedShapes.size() >= pruneShapesAt) {
        std::erase_if(sharedShapes, [](const auto& e) { return e.second.expired(); });
        pruneShapesAt = sharedShapes.size() * 2 + 64;
    }
    return own;
}

void WorldImpl::Attach(Collider* c) {
    auto& st = c->State();
    RemoveObject(c);
    st.dirty = false;
    st.scale = glm::abs(c->transform().LossyScale());
    st.shape = ShareShape(c->BuildShape(st.scale));
    if (!st.shape) return;
    Rigidbody* body = c->GetComponentInParent<Rigidbody>();
    if (body && !body->State().registered) body = nullptr;
    st.body = body;
    st.SetBodyObject(body && &body->gameObject() != &c->gameObject() ? &body->gameObject() : nullptr);
    st.tag = ObjectTag{};
    st.tag.collider = c;
    st.tag.owner = body;
    st.tag.object = &c->gameObject();
    st.tag.id = c->InstanceId();
    st.tag.trigger = c->IsTrigger();
    if (body && !c->IsTrigger()) {
        if (!st.shape->isConvex() && !body->IsKinematic()) {
            Log::Error("Concave MeshCollider {} on a dynamic body is skipped (make it convex)", c->Name());
            st.body = nullptr;
            st.SetBodyObject(nullptr);
            st.tag.owner = nullptr;
            return;
        }
        body->State().children.push_back(c);
        body->State().ChildrenChanged();
        if (&c->gameObject() != &body->gameObject()) {
            body->State().movingChildren.push_back(c);
            WatchMoves(st.childWatch, c->transform(), nullptr, body);
        }
        MarkBody(body);
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(st.shape.get());
    obj->setWorldTransform(ColliderWorldPose(*c));
    obj->setUserPointer(&st.tag);
    int flags = 0;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
        body->State().triggers.push_back(c);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    if (c->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    int group, mask;
    PairClass(*obj, false, group, mask);
    world.addCollisionObject(obj.get(), group, mask);
    // The bounds with the contact threshold, as every later refresh gives them (a static object
    // is refreshed only when it moves).
    world.updateSingleAabb(obj.get());
    st.object = std::move(obj);
    st.watch = watches.size();
    watches.push_back({&c->transform(), c->transform().Version(), c});
    WatchMoves(st.objectWatch, c->transform(), c, nullptr);
}

void MoveWatch::Queue() {
    if (!Watched()) return;
    if (collider)
        world->QueueObject(collider);
    else
        world->QueueBody(body);
}

void WorldImpl::QueueObject(Collider* c) {
    auto& st = c->State();
    if (st.queued) return;
    st.queued = true;
    movedObjects.push_back(c);
}

void WorldImpl::QueueBody(Rigidbody* b) {
    auto& st = b->State();
    if (st.queued) return;
    st.queued = true;
    movedBodies.push_back(b);
}

// A transform may be stale when the watch starts, and is then not reported until read: the
// first sync looks at it in any case.
void WorldImpl::WatchMoves(MoveWatch& w, Transform& t, Collider* c, Rigidbody* b) {
    w.world = this;
    w.collider = c;
    w.body = b;
    w.Watch(&t);
    w.Queue();
}

void WorldImpl::StopObjectWatch(Collider* c) {
    auto& st = c->State();
    st.objectWatch.Watch(nullptr);
    if (!st.queued) return;
    st.queued = false;
    movedObjects.erase(std::remove(movedObjects.begin(), movedObjects.end(), c), movedObjects.end());
}

void WorldImpl::StopBodyWatch(Rigidbody* b) {
    auto& st = b->State();
    st.watch.Watch(nullptr);
    for (Collider* c : st.movingChildren) c->State().childWatch.Watch(nullptr);
    if (!st.queued) return;
    st.queued = false;
    movedBodies.erase(std::remove(movedBodies.begin(), movedBodies.end(), b), movedBodies.end());
    heldBodies.erase(std::remove(heldBodies.begin(), heldBodies.end(), b), heldBodies.end());
}

void WorldImpl::MarkBody(Rigidbody* b) {
    auto& st = b->State();
    if (!st.dirty) {
        st.dirty = true;
        dirtyBodies.push_back(b);
    }
    anyDirty = true;
}

void WorldImpl::MarkCollider(Collider* c) {
    auto& st = c->State();
    if (!st.dirty) {
        st.dirty = true;
        dirtyColliders.push_back(c);
    }
    anyDirty = true;
}

void WorldImpl::ReleaseJoints() {
    for (Joint* j : joints) j->Release();
}

void WorldImpl::ReleaseJoints(const btRigidBody* body) {
    // Only the joints holding this body: rebuilt, the others would take their anchors again from
    // wherever their bodies are and wake them, so no jointed set could ever sleep while other
    // bodies come and go.
    for (Joint* j : joints)
        if (const btTypedConstraint* c = j->Constraint();
            c && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body))
            j->Release();
}

void WorldImpl::RemoveBody(Rigidbody* r) {
    auto& st = r->State();
    if (st.inWorld) {
        ReleaseJoints(st.body.get());
        world.removeRigidBody(st.body.get());
        st.inWorld = false;
    }
}

void WorldImpl::RebuildBody(Rigidbody* r) {
    auto& st = r->State();
    st.dirty = false;
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool hadBody = st.body != nullptr;
    if (hadBody) {
        lin = st.body->getLinearVelocity();
        ang = st.body->getAngularVelocity();
    } else {
        lin = ToBt(st.cachedVelocity);
        ang = ToBt(st.cachedAngular);
    }
    RemoveBody(r);
    st.body.reset();
    st.shape.reset();
    if (!st.registered) return;

    const Transform& t = r->transform();
    st.nesting = 0;
    for (const Transform* up = t.Parent(); up; up = up->Parent())
        if (up->gameObject().GetComponent<Rigidbody>()) ++st.nesting;
    Vec3 objPos = t.Position();
    Quat objRot = t.Rotation();
    btTransform objInv = ToBt(objPos, objRot).inverse();
    std::vector<btTransform> local;
    std::vector<btScalar> masses;
    btScalar volume = 0;
    for (Collider* c : st.children) {
        local.push_back(objInv * ColliderWorldPose(*c));
        btVector3 mn, mx;
        c->State().shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        btScalar v = std::max(e.x() * e.y() * e.z(), btScalar(1e-6));
        masses.push_back(v);
        volume += v;
    }
    for (auto& m : masses) m *= r->Mass() / volume;

    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    inertia *= r->Mass() * 0.4f * 0.25f;  // a ball of radius 0.5 when there is no shape
    if (!st.children.empty()) {
        btCompoundShape tmp(false, static_cast<int>(st.children.size()));
        for (size_t i = 0; i < st.children.size(); ++i)
            tmp.addChildShape(local[i], st.children[i]->State().shape.get());
        tmp.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    }
    st.comFrame = principal;
    if (st.comSet) st.comFrame.setOrigin(ToBt(st.com));
    if (st.inertiaSet) {
        st.comFrame.setRotation(ToBt(st.inertiaRot));
        inertia = ToBt(st.inertia);
    }
    st.comInverse = st.comFrame.inverse();
    st.localInertia = inertia;

    btCollisionShape* bodyShape = nullptr;
    if (st.children.empty()) {
        st.shape = std::make_unique<btEmptyShape>();
        bodyShape = st.shape.get();
    } else {
        for (size_t i = 0; i < st.children.size(); ++i) {
            auto& cs = st.children[i]->State();
            cs.childIndex = static_cast<int>(i);
            cs.childLocal = st.comInverse * local[i];
        }
        st.childrenChecked = false;
        auto& first = st.children[0]->State();
        if (st.children.size() == 1 && st.movingChildren.empty() && first.Convex() &&
            first.childLocal.getOrigin().length2() < 1e-12f &&
            std::abs(first.childLocal.getRotation().getW()) > 1.f - 1e-7f) {
            // One convex shape at the centre of mass: Bullet takes it directly, which spares the
            // compound's per-pair work. Contacts and hits then carry no child index.
            first.childLocal.setIdentity();
            bodyShape = first.shape.get();
        } else {
            auto compound = std::make_unique<btCompoundShape>(st.children.size() > 4,
                                                              static_cast<int>(st.children.size()));
            for (Collider* c : st.children)
                compound->addChildShape(c->State().childLocal, c->State().shape.get());
            st.shape = std::move(compound);
            bodyShape = st.shape.get();
        }
    }
    bool kinematic = r->IsKinematic();
    btScalar mass = kinematic ? 0.f : r->Mass();
    btVector3 bodyInertia = kinematic ? btVector3(0, 0, 0) : inertia;
    st.motion.pose = st.BodyFrameFor(objPos, objRot);
    st.kinematicPosed = true;
    st.kinematicStill = false;
    st.restStep = -1;
    btRigidBody::btRigidBodyConstructionInfo ci(mass, &st.motion, bodyShape, bodyInertia);
    ci.m_linearDamping = 0;
    ci.m_angularDamping = 0;
    ci.m_friction = 0.6f;
    st.body = std::make_unique<btRigidBody>(ci);
    btRigidBody* b = st.body.get();
    st.tag.collider = nullptr;
    st.tag.body = st.tag.owner = r;
    st.tag.object = &r->gameObject();
    st.tag.trigger = false;
    st.ChildrenChanged();
    b->setUserPointer(&st.tag);
    int flags = b->getCollisionFlags();
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b->setActivationState(DISABLE_DEACTIVATION);
    }
    if (st.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->setCollisionFlags(flags);
    // No gyroscopic term: the integrator is plain semi-implicit Euler.
    b->setFlags(BT_DISABLE_WORLD_GRAVITY);
    uint32_t c = r->Constraints();
    b->setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                 c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                 c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    // Upright locks are exact as world factors too, which also keeps the solver from spending
    // contact impulses on rotations that are thrown away.
    uint32_t rot = c & RigidbodyConstraints::FreezeRotation;
    if (rot == RigidbodyConstraints::FreezeRotation)
        b->setAngularFactor(0);
    else if (rot == (RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ))
        b->setAngularFactor(btVector3(0, 1, 0));
    int group, mask;
    PairClass(*b, st.children.empty(), group, mask);
    world.addRigidBody(b, group, mask);
    b->setGravity(r->UseGravity() ? GetSettings().gravity : btVector3(0, 0, 0));
    if (!kinematic) {
        b->setLinearVelocity(lin);
        b->setAngularVelocity(ang);
    }
    st.inWorld = true;
    st.version = t.Version();
    for (Collider* tr : st.triggers)
        if (tr->State().watch != kNoWatch) {
            watches[tr->State().watch].version = 0;
            QueueObject(tr);
        }
    // Joints released with this body, and those that waited for it.
    for (Joint* j : joints)
        if (!j->Constraint()) j->MarkForRebuild();
}

void WorldImpl::ProcessDirty() {
    if (!anyDirty) return;
    anyDirty = false;
    while (!dirtyColliders.empty()) {
        std::vector<Collider*> list;
        list.swap(dirtyColliders);
        for (Collider* c : list)
            if (c->State().registered && c->State().dirty) Attach(c);
    }
    std::vector<Rigidbody*> list;
    list.swap(dirtyBodies);
    for (Rigidbody* r : list)
        if (r->State().dirty) RebuildBody(r);
    for (Joint* j : joints)
        if (j->Dirty()) j->Build();
}

namespace {

// A child collider's pose in its body's object frame, from the local values between the two. The
// same values give the same bits wherever the body is; worked out through world poses, a pose
// that did not change would differ in the last bits with the body's distance from the origin.
// `bodyScale` is the body's LossyScale.
btTransform PoseInBody(const Collider& c, const Transform& body, const Vec3& bodyScale) {
    Vec3 p = c.ShapeCenter();
    Quat q{1.f, 0.f, 0.f, 0.f};
    for (const Transform* t = &c.transform(); t != &body; t = t->Parent()) {
        if (!t) return ToBt(body.Position(), body.Rotation()).inverse() * ColliderWorldPose(c);
        p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
        q = t->LocalRotation() * q;
    }
    return ToBt(bodyScale * p, q);
}

}  // namespace

void WorldImpl::SyncPoses(bool forQueries) {
    // Only what the transform watches reported since the last sync, in the order of the full
    // lists (the order of bounds updates makes the broadphase's pairs, and so the solver's order).
    // Everything taken off the lists has its pose read, which lets its watch report again.
    // The places are distinct, so the order is the one sorting by place gives.
    auto byPlace = [](const auto& a, const auto& b) { return a.first < b.first; };
    objectBatch.clear();
    for (Collider* c : movedObjects) objectBatch.emplace_back(c->State().watch, c);
    movedObjects.clear();
    std::sort(objectBatch.begin(), objectBatch.end(), byPlace);
    for (const auto& [place, c] : objectBatch) {
        c->State().queued = false;
        PoseWatch& w = watches[place];
        uint64_t v = w.transform->Version();
        if (v == w.version) continue;
        w.version = v;
        btCollisionObject* o = c->State().object.get();
        o->setWorldTransform(ColliderWorldPose(*c));
        world.updateSingleAabb(o);
    }
    objectBatch.clear();
    bodyBatch.clear();
    for (Rigidbody* r : movedBodies) bodyBatch.emplace_back(r->State().listIndex, r);
    movedBodies.clear();
    // Held bodies are looked at again: one rebuilt since may have become visible.
    for (Rigidbody* r : heldBodies) bodyBatch.emplace_back(r->State().listIndex, r);
    heldBodies.clear();
    std::sort(bodyBatch.begin(), bodyBatch.end(), byPlace);
    for (const auto& entry : bodyBatch) {
        Rigidbody* r = entry.second;
        auto& st = r->State();
        // A kinematic body's pose goes only to its motion state, which the step reads; with parts
        // of its own on other objects its shape would change, which queries see.
        if (forQueries && st.inWorld && r->IsKinematic() && st.movingChildren.empty() && !st.hasMovePos &&
            !st.hasMoveRot) {
            heldBodies.push_back(r);
            continue;
        }
        st.queued = false;
        const Transform& t = r->transform();
        uint64_t v = t.Version();
        if (!st.inWorld) {
            for (Collider* c : st.movingChildren) c->State().childVersion = c->transform().Version();
            continue;
        }
        bool moved = v != st.version || st.hasMovePos || st.hasMoveRot;
        if (moved) {
            Vec3 p = st.hasMovePos ? st.movePos : t.Position();
            Quat q = st.hasMoveRot ? st.moveRot : t.Rotation();
            st.hasMovePos = st.hasMoveRot = false;
            btTransform frame = st.BodyFrameFor(p, q);
            if (r->IsKinematic()) {
                st.motion.pose = frame;
                st.kinematicPosed = true;
            } else {
                st.body->setWorldTransform(frame);
                st.body->setInterpolationWorldTransform(frame);
                st.restStep = -1;
                st.body->activate(true);
                if (v != st.version) world.updateSingleAabb(st.body.get());
            }
            st.version = v;
        }
        if (st.movingChildren.empty()) continue;
        // A child's version covers the body's transform above it, but its pose in the body frame
        // is made of the local values between the two and the body's scale alone: a body moved
        // alone leaves it as it was, and it is worked out again only when one of those changed
        // or the frame was built anew since the last check (the same checks as at every move).
        bool stale = false, due = !st.childrenChecked;
        for (Collider* c : st.movingChildren) {
            auto& cs = c->State();
            const Transform& ct = c->transform();
            uint64_t cv = ct.Version();
            if (cv == cs.childVersion) continue;
            cs.childVersion = cv;
            stale = true;
            if (uint64_t lv = ct.VersionBelow(t); lv != cs.childLocalVersion || lv == Transform::kNotBelow) {
                cs.childLocalVersion = lv;
                due = true;
            }
        }
        if (!stale || !st.shape || !st.shape->isCompound()) continue;
        const Vec3 scale = t.LossyScale();
        if (scale != st.childScale) {
            st.childScale = scale;
            due = true;
        }
        if (!due) continue;
        st.childrenChecked = true;
        auto* compound = static_cast<btCompoundShape*>(st.shape.get());
        bool changed = false;
        for (Collider* c : st.movingChildren) {
            auto& cs = c->State();
            btTransform rel = st.comInverse * PoseInBody(*c, t, scale);
            if ((rel.getOrigin() - cs.childLocal.getOrigin()).length2() > 1e-10f ||
                rel.getRotation().angleShortestPath(cs.childLocal.getRotation()) > 1e-5f) {
                cs.childLocal = rel;
                compound->updateChildTransform(cs.childIndex, rel, false);
                changed = true;
            }
        }
        if (changed) {
            compound->recalculateLocalAabb();
            PredictAtRest(st);
            world.updateSingleAabb(st.body.get());
        }
    }
    bodyBatch.clear();
}

void WorldImpl::Sync(bool forQueries) {
    ProcessDirty();
    SyncPoses(forQueries);
}

// ---------------------------------------------------------------- stepping

void WorldImpl::KeepFixedTreeTight() {
    // The library marks its fixed tree for re-insertion of all its leaves whenever an object comes
    // to rest in it. Instead leaves come and go one by one (its insert keeps a sound tree, and
    // lists of leaves kept elsewhere need forget only what a change touches), and the tree is
    // rebuilt whole after a batch of new objects (a loaded scene) or once the leaves changed since
    // its last rebuild are a real share of it.
    btDbvt& fixed = broadphase.m_sets[1];
    broadphase.m_fixedleft = 0;
    const uint64_t changed = broadphase.FixedTreeChanges().Count() - fixedTreeRebuiltAt;
    const bool batch = fixed.m_leaves > fixedTreeLeaves + fixedTreeLeaves / 8 + 16;
    if (!batch && changed <= static_cast<uint64_t>(fixedTreeLeaves / 4 + 16)) return;
    broadphase.RebuildFixedTree();
    fixedTreeLeaves = fixed.m_leaves;
    fixedTreeRebuiltAt = broadphase.FixedTreeChanges().Count();
}

void WorldImpl::ApplyPushes(float dt) {
    (void)dt;
    // Only bodies pushed since the last step carry pushes.
    for (Rigidbody* r : pushed) {
        auto& st = r->State();
        st.pushQueued = false;
        if (st.gravityQueued && st.body) {
            st.gravityQueued = false;
            const btVector3 g = r->UseGravity() ? GetSettings().gravity : btVector3(0, 0, 0);
            if (st.body->getGravity() != g) {
                st.body->setGravity(g);
                if (r->UseGravity() && st.inWorld && !r->IsKinematic()) st.body->activate(true);
            }
        }
        if (!st.inWorld || r->IsKinematic()) {
            st.dv = st.dw = st.dwDirect = Vec3{0.f};
            continue;
        }
        bool lin = st.dv != Vec3{0.f}, ang = st.dw != Vec3{0.f} || st.dwDirect != Vec3{0.f};
        if (!lin && !ang) continue;
        btRigidBody* b = st.body.get();
        if (lin) b->setLinearVelocity(b->getLinearVelocity() + ToBt(st.dv) * b->getLinearFactor());
        if (ang) {
            btVector3 dw = b->getInvInertiaTensorWorld() * ToBt(st.dw) + ToBt(st.dwDirect);
            b->setAngularVelocity(b->getAngularVelocity() + dw * b->getAngularFactor());
        }
        b->activate(true);
        st.dv = st.dw = st.dwDirect = Vec3{0.f};
    }
    pushed.clear();
}

void WorldImpl::WriteBack() {
    // A body under another body is written after it: the parent's write carries its children
    // along, and a child written first would be left off its own pose (and taken back into the
    // solver from there at the next sync), pulling jointed bones apart in fast flight.
    nestedWrites.clear();
    for (Rigidbody* r : bodies) {
        auto& st = r->State();
        if (!st.inWorld || r->IsKinematic() || !st.body->isActive()) continue;
        if (st.nesting > 0) {
            nestedWrites.push_back(r);
            continue;
        }
        WriteBack(*r);
    }
    std::stable_sort(nestedWrites.begin(), nestedWrites.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->State().nesting < b->State().nesting; });
    for (Rigidbody* r : nestedWrites) WriteBack(*r);
}

void WorldImpl::WriteBack(Rigidbody& body) {
    Rigidbody* r = &body;
    auto& st = r->State();
    Vec3 p;
    Quat q;
    st.ObjectPose(p, q);
    uint32_t rot = r->Constraints() & RigidbodyConstraints::FreezeRotation;
    if (rot == RigidbodyConstraints::FreezeRotationZ || rot == RigidbodyConstraints::FreezeRotationX) {
        // A step's turn about two axes leaves a second-order remainder about the third:
        // the locked angle keeps its value from before the step (the transform still holds
        // it, with any direct write since), so it cannot creep and a written lean stays.
        const int axis = rot == RigidbodyConstraints::FreezeRotationZ ? 2 : 0;
        Vec3 e = math::EulerAngles(q);
        const Quat& held = r->transform().Rotation();
        e[axis] = axis == 2 ? math::EulerAngleZ(held) : math::EulerAngleX(held);
        q = math::Euler(e);
        btTransform frame = st.BodyFrameFor(p, q);
        st.body->setWorldTransform(frame);
        st.body->setInterpolationWorldTransform(frame);
    }
    Transform& t = r->transform();
    // The body's own watch is not told: the version read at once leaves it watching again, and
    // a body whose transform holds its step's pose has nothing to sync (its parts' watches are).
    st.watch.muted = true;
    t.SetPositionAndRotation(p, q);
    st.watch.muted = false;
    st.version = t.Version();
}

void WorldImpl::CollectPairs() {
    fresh.clear();
    freshContacts.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!ShouldPair(o0, o1)) continue;
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Only a body of several shapes needs its points resolved one by one.
        auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        bool each0 = PerPoint(o0), each1 = PerPoint(o1);
        Collider* only0 = each0 ? nullptr : Resolve(o0, -1);
        Collider* only1 = each1 ? nullptr : Resolve(o1, -1);
        // Points of one manifold mostly share a collider pair: a record per run of equal pairs,
        // runs of the same pair are merged after sorting.
        Collider* run0 = nullptr;
        Collider* run1 = nullptr;
        bool swap = false;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            float d = p.getDistance();
            if (trigger ? d > 0.f : d > kContactSlop) continue;
            Collider* c0 = each0 ? Resolve(o0, p.m_index0) : only0;
            Collider* c1 = each1 ? Resolve(o1, p.m_index1) : only1;
            if (c0 != run0 || c1 != run1) {
                run0 = c0;
                run1 = c1;
                if (!c0 || !c1 || c0 == c1 || Ignored(c0, c1)) {
                    run0 = run1 = nullptr;
                    continue;
                }
                uint64_t id0 = each0 ? c0->InstanceId() : t0->id, id1 = each1 ? c1->InstanceId() : t1->id;
                swap = id1 < id0;
                PairRecord& rec = fresh.emplace_back();
                rec.a = swap ? c1 : c0;
                rec.b = swap ? c0 : c1;
                rec.key = swap ? std::make_pair(id1, id0) : std::make_pair(id0, id1);
                rec.trigger = trigger;
                rec.first = static_cast<uint32_t>(freshContacts.size());
                // Own objects that follow a body are triggers: only body objects carry a velocity.
                auto vel = [](const ObjectTag* t, const btCollisionObject* o) {
                    return t->body && o->hasContactResponse() ? t->velocity : btVector3(0, 0, 0);
                };
                btVector3 va = swap ? vel(t1, o1) : vel(t0, o0), vb = swap ? vel(t0, o0) : vel(t1, o1);
                rec.relativeVelocity = FromBt(vb - va);
            } else if (!run0) {
                continue;
            }
            if (trigger) continue;
            PairRecord& rec = fresh.back();
            // normalWorldOnB points from body 1 towards body 0.
            btVector3 towardA = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            ContactPoint& cp = freshContacts.emplace_back();
            cp.point = FromBt(p.m_positionWorldOnB);
            cp.normal = FromBt(towardA);
            cp.separation = d;
            ++rec.count;
            rec.impulse += FromBt(towardA * p.getAppliedImpulse());
        }
    }
    // By pair, and in manifold order within a pair (records are made in that order); indices
    // are sorted, then the records are moved once into that order.
    order.clear();
    uint64_t lo = UINT64_MAX, hi = 0;
    for (const PairRecord& r : fresh) {
        lo = std::min(lo, r.key.first);  // the lower id comes first
        hi = std::max(hi, r.key.second);
    }
    if (!fresh.empty() && hi - lo < (uint64_t{1} << 24) && fresh.size() < (size_t{1} << 16)) {
        // The usual case: both ids and the index fit in one integer, which sorts fastest.
        packed.clear();
        for (size_t i = 0; i < fresh.size(); ++i)
            packed.push_back((fresh[i].key.first - lo) << 40 | (fresh[i].key.second - lo) << 16 | i);
        std::sort(packed.begin(), packed.end());
        for (uint64_t v : packed) order.push_back(static_cast<uint32_t>(v & 0xFFFFu));
    } else {
        for (size_t i = 0; i < fresh.size(); ++i) order.push_back(static_cast<uint32_t>(i));
        std::sort(order.begin(), order.end(), [this](uint32_t x, uint32_t y) {
            return fresh[x].key != fresh[y].key ? fresh[x].key < fresh[y].key : x < y;
        });
    }
    sorted.clear();
    for (uint32_t index : order) {
        PairRecord& more = fresh[index];
        if (!sorted.empty() && sorted.back().key == more.key) {
            PairRecord& keep = sorted.back();
            if (more.count > 0) {
                if (keep.first + keep.count != more.first) {
                    // Not adjacent in the pool: move both runs to its end.
                    size_t start = freshContacts.size();
                    for (uint32_t k = 0; k < keep.count; ++k)
                        freshContacts.push_back(freshContacts[keep.first + k]);
                    for (uint32_t k = 0; k < more.count; ++k)
                        freshContacts.push_back(freshContacts[more.first + k]);
                    keep.first = static_cast<uint32_t>(start);
                }
                keep.count += more.count;
            }
            keep.impulse += more.impulse;
            continue;
        }
        sorted.push_back(std::move(more));
    }
    fresh.swap(sorted);
    sorted.clear();
}

void WorldImpl::MakeCollision(Collision& c, const PairRecord& rec, const ContactPoint* contacts, bool forA) {
    Collider* self = forA ? rec.wa.Get() : rec.wb.Get();
    Collider* other = forA ? rec.wb.Get() : rec.wa.Get();
    c.collider = other;
    c.rigidbody = other ? other->State().body : nullptr;
    c.gameObject = other ? &other->gameObject() : nullptr;
    GameObject* bodyObject = other ? other->State().bodyObject : nullptr;
    c.transform = bodyObject ? &bodyObject->transform() : (other ? &other->transform() : nullptr);
    float s = forA ? 1.f : -1.f;
    c.impulse = rec.impulse * s;
    c.relativeVelocity = rec.relativeVelocity * s;
    c.contacts.clear();
    for (uint32_t i = 0; i < rec.count; ++i) {
        ContactPoint& q = c.contacts.emplace_back(contacts[rec.first + i]);
        q.normal *= s;
        q.thisCollider = self;
        q.otherCollider = other;
    }
}

WorldImpl::Scratch& WorldImpl::EnterScratch() {
    if (scratchDepth == scratch.size()) scratch.push_back(std::make_unique<Scratch>());
    return *scratch[scratchDepth++];
}

template <typename Fn>
void WorldImpl::ForEachReceiver(Collider* self, const Weak<Collider>& selfAlive, uint8_t hook, Scratch& s,
                                Fn&& fn) {
    ColliderState* st = &self->State();
    GameObject* objs[2] = {&self->gameObject(), st->bodyObject};
    for (int k = 0; k < 2; ++k) {
        GameObject* go = objs[k];
        if (!go || !go->ActiveInHierarchy()) continue;
        // The cache lives on the collider, which the first object's receivers may have destroyed;
        // then the level's scratch list is scanned anew.
        const bool kept = k == 0 || selfAlive.Get();
        if (!kept) s.scanned.valid = false;
        ColliderState::Receivers& cache = kept ? st->receivers[k] : s.scanned;
        if (!cache.valid || cache.version != go->ComponentsVersion()) {
            cache.valid = true;
            cache.version = go->ComponentsVersion();
            cache.hooks = cache.shared = 0;
            cache.list.clear();
            for (const auto& c : go->AllComponents())
                if (c->IsBehaviour()) {
                    const uint8_t h = ContactHooks(*c);
                    cache.list.emplace_back(c.get(), h);
                    cache.shared |= cache.hooks & h;
                    cache.hooks |= h;
                    for (int b = 0; b < 6; ++b)
                        if (h >> b & 1) cache.only[b] = c.get();
                }
        }
        // None of them has this hook: calling the empty ones would do nothing.
        if (!(cache.hooks & hook)) continue;
        // The usual single script, without a list. Components are only part-destroyed while a
        // collider's removal drops its pairs; then the filtering list below skips them.
        if (cache.list.size() == 1 && dropDepth == 0) {
            fn(cache.list[0].first);
            continue;
        }
        // One of several has the hook: nothing runs before it that could destroy it, so it needs
        // no list (whose entries each take and give back a share of the component's life token).
        if (dropDepth == 0 && !(cache.shared & hook)) {
            Component* c = cache.only[std::countr_zero(hook)];
            if (!c->DestroyPending()) fn(c);
            continue;
        }
        // A receiver may destroy another one at once. Only those with the hook are called.
        s.alive.clear();
        if (dropDepth == 0) {
            for (const auto& [c, h] : cache.list)
                if ((h & hook) && !c->DestroyPending()) s.alive.emplace_back(c);
        } else {
            for (Component* c : go->GetComponents<Component>())
                if (c->IsBehaviour() && (ContactHooks(*c) & hook)) s.alive.emplace_back(c);
        }
        for (auto& w : s.alive)
            if (Component* c = w.Get()) fn(c);
        s.alive.clear();
    }
}

void WorldImpl::Notify(const PairRecord& rec, Phase phase, const ContactPoint* contacts) {
    const uint8_t hook = HookBit(rec.trigger, phase);
    Scratch& s = EnterScratch();
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? rec.wa.Get() : rec.wb.Get();
        Collider* other = side == 0 ? rec.wb.Get() : rec.wa.Get();
        if (!self || !other) continue;
        if (rec.trigger) {
            ForEachReceiver(self, side == 0 ? rec.wa : rec.wb, hook, s, [&](Component* c) {
                Guarded("trigger notification", [&] {
                    if (phase == Phase::Enter)
                        c->OnTriggerEnter(*other);
                    else if (phase == Phase::Stay)
                        c->OnTriggerStay(*other);
                    else
                        c->OnTriggerExit(*other);
                });
            });
        } else {
            // Built for the first receiver only, so that pairs nobody listens to cost nothing.
            bool built = false;
            ForEachReceiver(self, side == 0 ? rec.wa : rec.wb, hook, s, [&](Component* c) {
                if (!built) {
                    MakeCollision(s.collision, rec, contacts, side == 0);
                    built = true;
                }
                Guarded("collision notification", [&] {
                    if (phase == Phase::Enter)
                        c->OnCollisionEnter(s.collision);
                    else if (phase == Phase::Stay)
                        c->OnCollisionStay(s.collision);
                    else
                        c->OnCollisionExit(s.collision);
                });
            });
        }
    }
    --scratchDepth;
}

void WorldImpl::DeliverEvents() {
    events.clear();
    exits.clear();
    auto toExit = [&](PairRecord& old) {
        PairRecord& e = exits.emplace_back(std::move(old));
        e.count = 0;
        e.impulse = Vec3{0.f};
        events.push_back({static_cast<uint32_t>(exits.size() - 1), Phase::Exit, true});
    };
    auto keep = [](PairRecord& rec) {
        rec.wa = rec.a;
        rec.wb = rec.b;
    };
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < fresh.size()) {
        if (i < pairs.size() && pairs[i].dropped) {
            ++i;
        } else if (j == fresh.size() || (i < pairs.size() && pairs[i].key < fresh[j].key)) {
            toExit(pairs[i++]);
        } else if (i == pairs.size() || fresh[j].key < pairs[i].key) {
            keep(fresh[j]);
            events.push_back({static_cast<uint32_t>(j++), Phase::Enter, false});
        } else {
            if (pairs[i].trigger != fresh[j].trigger) {
                toExit(pairs[i]);
                keep(fresh[j]);
                events.push_back({static_cast<uint32_t>(j), Phase::Enter, false});
            } else {
                fresh[j].wa = std::move(pairs[i].wa);
                fresh[j].wb = std::move(pairs[i].wb);
                events.push_back({static_cast<uint32_t>(j), Phase::Stay, false});
            }
            ++i;
            ++j;
        }
    }
    pairs.swap(fresh);
    pairContacts.swap(freshContacts);
    fresh.clear();  // while the moved-from records are still in the cache
    // Receivers may drop pairs meanwhile: those are only marked, so the records stay in place.
    delivering = true;
    for (const PairEvent& e : events) {
        const PairRecord& rec = e.exit ? exits[e.index] : pairs[e.index];
        Collider* a = rec.wa.Get();
        Collider* b = rec.wb.Get();
        if (!a || !b) continue;
        // A collider that left the world dropped its pairs (their exits went out).
        if (e.phase != Phase::Exit && rec.dropped) continue;
        Notify(rec, e.phase, pairContacts.data());
    }
    delivering = false;
    exits.clear();
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const PairRecord& p) { return p.dropped; }),
                pairs.end());
}

void WorldImpl::DropPairs(Collider* c) {
    std::vector<PairRecord> gone;
    for (PairRecord& p : pairs)
        if (!p.dropped && (p.a == c || p.b == c)) {
            PairRecord& e = gone.emplace_back();
            e.key = p.key;
            e.a = p.a;
            e.b = p.b;
            e.wa = p.wa;
            e.wb = p.wb;
            e.trigger = p.trigger;
            e.relativeVelocity = p.relativeVelocity;
            p.dropped = true;
        }
    if (gone.empty()) return;
    if (!delivering)
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const PairRecord& p) { return p.dropped; }),
                    pairs.end());
    // Receivers on inactive objects are skipped, so a deactivated collider's own object hears
    // nothing while its body's object still does.
    ++dropDepth;
    for (const PairRecord& p : gone) Notify(p, Phase::Exit, nullptr);
    --dropDepth;
}

void WorldImpl::Step(float dt) {
    Sync();
    for (size_t i = 0; i < hooks.size(); ++i) {
        auto fn = hooks[i].second;
        Guarded("physics pre-step hook", [&] { fn(dt); });
    }
    ProcessDirty();
    ApplyPushes(dt);
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i]->Constraint()) joints[i]->BeforeStep(dt);
    KeepFixedTreeTight();
    if (ignoresAdded) DropIgnoredPoints();
    world.stepSimulation(dt, 0, dt);
    ++steps;
    WriteBack();
    for (size_t i = 0; i < joints.size(); ++i) joints[i]->CheckBreak(dt);
    CollectPairs();
    DeliverEvents();
}

}  // namespace detail

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {
    g_instance = this;
}

PhysicsWorld::~PhysicsWorld() {
    auto& w = *impl_;
    w.ReleaseJoints();
    for (Joint* j : w.joints) j->Detach();
    for (Collider* c : w.colliders) {
        auto& st = c->State();
        if (st.object) w.world.removeCollisionObject(st.object.get());
        st.object.reset();
        st.watch = detail::WorldImpl::kNoWatch;
        st.objectWatch.Watch(nullptr);
        st.childWatch.Watch(nullptr);
        st.queued = false;
        st.registered = false;
        st.body = nullptr;
        st.SetBodyObject(nullptr);
    }
    for (Rigidbody* r : w.bodies) {
        auto& st = r->State();
        if (st.inWorld) w.world.removeRigidBody(st.body.get());
        st.inWorld = false;
        st.watch.Watch(nullptr);
        st.queued = false;
        st.body.reset();
        st.shape.reset();
        st.registered = false;
        st.children.clear();
        st.ChildrenChanged();
        st.triggers.clear();
        st.movingChildren.clear();
    }
    for (auto& [key, pair] : w.ignored) pair.first->State().ignores = pair.second->State().ignores = 0;
    detail::FilterInputsChanged();
    if (g_instance == this) g_instance = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (g_instance) return *g_instance;
    return World::Get().GetOrAddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return g_instance;
}

void PhysicsWorld::OnFixedStep(double dt) {
    impl_->Step(static_cast<float>(dt));
}

int PhysicsWorld::AddPreStepHook(std::function<void(float)> hook) {
    int id = ++impl_->nextHook;
    impl_->hooks.emplace_back(id, std::move(hook));
    return id;
}

void PhysicsWorld::RemovePreStepHook(int id) {
    auto& h = impl_->hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& e) { return e.first == id; }), h.end());
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::SyncForQueries() {
    auto& w = *impl_;
    // Everything written since the last sync waits on the moved lists, so a query sees each write
    // made before it, and one with nothing written since costs no sync.
    if (w.anyDirty || !w.movedObjects.empty() || !w.movedBodies.empty()) w.Sync(true);
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return impl_->world;
}

int64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}

void PhysicsWorld::GravityChanged() {
    btVector3 g = detail::GetSettings().gravity;
    impl_->world.setGravity(g);
    for (Rigidbody* r : impl_->bodies)
        if (auto* b = r->State().body.get()) {
            b->setGravity(r->UseGravity() ? g : btVector3(0, 0, 0));
            b->activate(true);
        }
}

void PhysicsWorld::Register(Collider* c) {
    auto& st = c->State();
    if (st.registered) return;
    st.registered = true;
    st.listIndex = impl_->colliders.size();
    impl_->colliders.push_back(c);
    st.dirty = false;
    impl_->MarkCollider(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& w = *impl_;
    auto& st = c->State();
    if (!st.registered) return;
    st.registered = false;
    // A collider marked dirty (its body went first) must leave the list before it is freed.
    if (st.dirty) {
        w.dirtyColliders.erase(std::remove(w.dirtyColliders.begin(), w.dirtyColliders.end(), c),
                               w.dirtyColliders.end());
        st.dirty = false;
    }
    Rigidbody* body = st.childIndex >= 0 ? st.body : nullptr;
    w.DropPairs(c);
    w.RemoveObject(c);
    st.shape.reset();
    // The body must not keep the freed shape: rebuild it at once.
    if (body) w.RebuildBody(body);
    size_t i = st.listIndex;
    w.colliders[i] = w.colliders.back();
    w.colliders[i]->State().listIndex = i;
    w.colliders.pop_back();
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->State().registered) impl_->MarkCollider(c);
}

void PhysicsWorld::Register(Rigidbody* r) {
    auto& st = r->State();
    if (st.registered) return;
    st.registered = true;
    st.listIndex = impl_->bodies.size();
    impl_->bodies.push_back(r);
    // Pushed while away: applied at the next step, as pushes since then are.
    if (st.dv != Vec3{0.f} || st.dw != Vec3{0.f} || st.dwDirect != Vec3{0.f}) QueuePush(r);
    st.dirty = false;
    impl_->MarkBody(r);
    impl_->WatchMoves(st.watch, r->transform(), nullptr, r);
    // Colliders below join this body (they may have been static or on a body further up).
    for (Collider* c : r->gameObject().GetComponentsInChildren<Collider>())
        if (c->State().registered) impl_->MarkCollider(c);
}

void PhysicsWorld::Unregister(Rigidbody* r) {
    auto& w = *impl_;
    auto& st = r->State();
    if (!st.registered) return;
    if (st.body) {
        st.cachedVelocity = FromBt(st.body->getLinearVelocity());
        st.cachedAngular = FromBt(st.body->getAngularVelocity());
    }
    st.registered = false;
    if (st.pushQueued) {
        // Its pushes stay with it until it comes back.
        w.pushed.erase(std::find(w.pushed.begin(), w.pushed.end(), r));
        st.pushQueued = false;
    }
    w.StopBodyWatch(r);
    w.RemoveBody(r);
    std::vector<Collider*> members = st.children;
    members.insert(members.end(), st.triggers.begin(), st.triggers.end());
    for (Collider* c : members) {
        c->State().body = nullptr;
        c->State().SetBodyObject(nullptr);
        c->State().tag.owner = nullptr;
        c->State().childIndex = -1;
        w.MarkCollider(c);
    }
    st.children.clear();
    st.ChildrenChanged();
    st.triggers.clear();
    st.movingChildren.clear();
    st.body.reset();
    st.shape.reset();
    size_t i = st.listIndex;
    w.bodies[i] = w.bodies.back();
    w.bodies[i]->State().listIndex = i;
    w.bodies.pop_back();
    w.dirtyBodies.erase(std::remove(w.dirtyBodies.begin(), w.dirtyBodies.end(), r), w.dirtyBodies.end());
    st.dirty = false;
}

void PhysicsWorld::QueuePush(Rigidbody* r) {
    auto& st = r->State();
    if (st.pushQueued || !st.registered) return;
    st.pushQueued = true;
    impl_->pushed.push_back(r);
}

void PhysicsWorld::MarkDirty(Rigidbody* r) {
    if (r->State().registered) impl_->MarkBody(r);
}

void PhysicsWorld::Register(Joint* j) {
    auto& v = impl_->joints;
    if (std::find(v.begin(), v.end(), j) == v.end()) v.push_back(j);
    impl_->anyDirty = true;
}

void PhysicsWorld::Unregister(Joint* j) {
    j->Release();
    auto& v = impl_->joints;
    v.erase(std::remove(v.begin(), v.end(), j), v.end());
}

void PhysicsWorld::PairIgnoreChanged(Collider* a, Collider* b, bool ignore) {
    uint64_t x = a->InstanceId(), y = b->InstanceId();
    if (x > y) {
        std::swap(x, y);
        std::swap(a, b);
    }
    auto& s = impl_->ignored;
    auto it = s.find({x, y});
    if (ignore && it == s.end()) {
        s.emplace(std::make_pair(x, y), std::make_pair(a, b));
        ++a->State().ignores;
        ++b->State().ignores;
        impl_->ignoresAdded = true;
    } else if (!ignore && it != s.end()) {
        --a->State().ignores;
        --b->State().ignores;
        s.erase(it);
    }
    detail::FilterInputsChanged();
}

bool PhysicsWorld::PairIgnored(const Collider* a, const Collider* b) const {
    return impl_->Ignored(a, b);
}

// A collider's pairs go with it (each entry is dropped by the first of its two to go, so the
// other one named is still alive).
void PhysicsWorld::ForgetIgnores(const Collider* c) {
    if (c->State().ignores == 0) return;
    uint64_t id = c->InstanceId();
    auto& s = impl_->ignored;
    for (auto it = s.begin(); it != s.end();) {
        if (it->first.first == id || it->first.second == id) {
            --it->second.first->State().ignores;
            --it->second.second->State().ignores;
            it = s.erase(it);
            detail::FilterInputsChanged();
        } else {
            ++it;
        }
    }
}

}  // namespace engine
