/*
 * Builds one track layout twice, from the engine's components and from Bullet objects directly,
 * and drives both in fixed steps. The free functions give both sides the same enemy, coin and shot
 * places, so their numbers can be compared. A Step moves the enemies, fires the shots marked
 * spent, advances the world by kStep and adds to running sums that the averages divide by the step
 * count. EngineTrack hears of touches through component callbacks, while RawTrack reads them from
 * Bullet's contact manifolds and compares them with the step before.
 */
#include "bench/support/track_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace brakmoor::bench {

// Five columns 1.6 apart around x = 0, with integer division choosing the row and rows 9 apart.
// Index 7 is column 2 of row 1: x = 3.2 - 3.2 = 0, z = 6 + 9 = 15.
Vector3 EnemyHome(int index) {
    return {static_cast<float>(index % 5) * 1.6f - 3.2f, 0.9f, 6.0f + 3.0f * static_cast<float>(index / 5) * 3.0f};
}

// The index shifts the sine, so neighbours walk out of step, up to 0.8 to either side of home.
Vector3 EnemyAt(int index, float phase) {
    return EnemyHome(index) + Vector3(std::sin(phase + static_cast<float>(index)) * 0.8f, 0, 0);
}

Vector3 CoinAt(int index) {
    return {static_cast<float>(index % 6) - 2.5f, 0.8f + static_cast<float>(index % 3) * 0.3f,
            3.0f + static_cast<float>(index) * 1.5f};
}

// 8 and 5 share no factor, so the 40 shots start at 40 different spots.
Vector3 Muzzle(int index) { return {static_cast<float>(index % 8) * 0.5f - 2.0f, 1.2f, static_cast<float>(index % 5)}; }

// With kStep = 0.02 a shot covers 150 * 0.02 = 3 units a step, far more than a blocker's thickness
// of 0.2, so both tracks need continuous detection for shots.
Vector3 ShotVelocity(int index) { return {std::sin(static_cast<float>(index)) * 3.0f, 0.0f, 150.0f}; }

namespace {

// Counts the first collision after firing and ignores further ones until Step clears spent, so one
// flight adds at most one hit.
class BenchShot : public Component {
    BRAKMOOR_REFLECT(BenchShot)
public:
    bool spent = false;
    int* hits = nullptr;
    void OnCollisionEnter(const Collision&) override {
        if (spent) return;
        spent = true;
        ++*hits;
    }
};
BRAKMOOR_COMPONENT(BenchShot)

class BenchSensor : public Component {
    BRAKMOOR_REFLECT(BenchSensor)
public:
    int* count = nullptr;
    // Enter and exit share one counter, so passing through adds two.
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
};
BRAKMOOR_COMPONENT(BenchSensor)

GameObject* Object(const char* name, const Vector3& at, int layer) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(at);
    object->SetLayer(layer);
    return object;
}

template <class T>
T* Add(GameObject* object, bool trigger) {
    T* collider = object->AddComponent<T>();
    collider->SetIsTrigger(trigger);
    return collider;
}

}  // namespace

// The components keep the addresses of hits and triggers, so both must stay in one place, which
// the heap-allocated Parts gives them. The pointers here own nothing.
struct EngineTrack::Parts {
    std::vector<Transform*> enemies;
    std::vector<GameObject*> shots;
    std::vector<BenchShot*> shotState;
    int hits = 0;
    int triggers = 0;
    int step = 0;
    double manifoldSum = 0;
};

EngineTrack::EngineTrack() : parts_(std::make_unique<Parts>()) {
    for (int s = 0; s < kSegments; ++s) {
        // Segments are 30 long and laid end to end. The floor's top is at y = 0 and the walls'
        // inner faces at x = -4 and 4, flush with the floor's edges.
        const float z = 30.0f * static_cast<float>(s);
        Add<BoxCollider>(Object("Floor", {0, -0.5f, z + 15.0f}, 12), false)->SetSize({8, 1, 30});
        Add<BoxCollider>(Object("WallL", {-4.5f, 1.5f, z + 15.0f}, 12), false)->SetSize({1, 3, 30});
        Add<BoxCollider>(Object("WallR", {4.5f, 1.5f, z + 15.0f}, 12), false)->SetSize({1, 3, 30});
        Add<BoxCollider>(Object("Blocker", {0, 1.5f, z + 29.0f}, 12), false)->SetSize({8, 3, 0.2f});
        Add<BoxCollider>(Object("BeginTrigger", {0, 1, z + 1.0f}, 14), true)->SetSize({8, 2, 0.5f});
        Add<BoxCollider>(Object("EndTrigger", {0, 1, z + 25.0f}, 14), true)->SetSize({8, 2, 0.5f});
    }
    for (int e = 0; e < kEnemies; ++e) {
        GameObject* enemy = Object("Enemy", EnemyHome(e), 10);
        auto* body = enemy->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = Add<CapsuleCollider>(enemy, false);
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        Add<SphereCollider>(enemy, true)->SetRadius(1.5f);
        enemy->AddComponent<BenchSensor>()->count = &parts_->triggers;
        parts_->enemies.push_back(enemy->transform());
    }
    for (int b = 0; b < kBullets; ++b) {
        GameObject* shot = Object("Bullet", Muzzle(b), 11);
        auto* body = shot->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        body->SetMass(0.05f);
        Add<SphereCollider>(shot, false)->SetRadius(0.05f);
        auto* state = shot->AddComponent<BenchShot>();
        state->hits = &parts_->hits;
        // Starting as spent makes the first Step fire the shot.
        state->spent = true;
        parts_->shots.push_back(shot);
        parts_->shotState.push_back(state);
    }
    for (int c = 0; c < kCoins; ++c) {
        GameObject* coin = Object("Coin", CoinAt(c), 9);
        coin->SetTag("Coin");
        // The remainder picks the kind: 0 is a dynamic body with a solid box, 1 a kinematic body
        // with the trigger sphere alone, 2 no body. Coin 4 is kinematic, as 4 % 3 = 1.
        if (c % 3 != 2) {
            auto* body = coin->AddComponent<Rigidbody>();
            body->SetIsKinematic(c % 3 == 1);
        }
        if (c % 3 == 0) Add<BoxCollider>(coin, false)->SetSize(Vector3(0.3f));
        Add<SphereCollider>(coin, true)->SetRadius(0.4f);
    }
}

EngineTrack::~EngineTrack() = default;

void EngineTrack::Step() {
    Parts& p = *parts_;
    const float phase = static_cast<float>(++p.step) * 0.05f;
    for (size_t e = 0; e < p.enemies.size(); ++e) p.enemies[e]->SetPosition(EnemyAt(static_cast<int>(e), phase));
    for (size_t b = 0; b < p.shots.size(); ++b) {
        // A shot still in flight keeps its course. Clearing spent before FixedStep lets a
        // collision in this same step count.
        if (!p.shotState[b]->spent) continue;
        p.shotState[b]->spent = false;
        p.shots[b]->transform()->SetPosition(Muzzle(static_cast<int>(b)));
        p.shots[b]->GetComponent<Rigidbody>()->SetVelocity(ShotVelocity(static_cast<int>(b)));
    }
    PhysicsWorld::Instance().FixedStep(kStep);
    p.manifoldSum += PhysicsWorld::Instance().manifoldCount();
}

int EngineTrack::hits() const { return parts_->hits; }
int EngineTrack::triggers() const { return parts_->triggers; }
double EngineTrack::averageManifolds() const {
    return parts_->step > 0 ? parts_->manifoldSum / parts_->step : 0.0;
}
double EngineTrack::averageHits() const { return parts_->step > 0 ? static_cast<double>(parts_->hits) / parts_->step : 0.0; }

// ---- raw Bullet ----

namespace {

// The same pair rules as the engine's, written for this world: layers by the matrix,
// triggers only with a body, solids only with a dynamic side.
enum RawFlags { kTrigger = 1, kBody = 2, kDynamic = 4, kShapeless = 8 };

// The engine's body settings: its sleep thresholds and its default angular drag of 0.05
// a second turned into Bullet's damping for this step.
constexpr float kSleepThreshold = 0.15f;
// Bullet scales angular velocity by (1 - damping) to the power of the step, while the drag wanted
// here divides it by 1 + 0.05 * kStep. Solving for damping at kStep = 0.02 gives 1 - (1 /
// 1.001)^50, about 0.0487.
const float kAngularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);

// Takes the place of Bullet's group and mask test once installed on the pair cache. It reads what
// Static and Body store on an object: the layer in the user index, RawFlags in the second index,
// the owner in the user pointer.
class RawFilter final : public btOverlapFilterCallback {
public:
    explicit RawFilter(const PhysicsSettings& settings) : settings_(settings) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (!settings_.Collides(first->getUserIndex(), second->getUserIndex())) return false;
        // Parts of one body never meet (an enemy's capsule and the trigger riding it).
        if (first->getUserPointer() == second->getUserPointer()) return false;
        const int f = first->getUserIndex2();
        const int g = second->getUserIndex2();
        // A body without solid colliders has nothing to touch (its triggers ride along).
        if ((f | g) & kShapeless) return false;
        if ((f | g) & kTrigger) return ((f | g) & kBody) != 0;
        // An enemy against a wall gives kBody | 0 = 2, and 2 & 4 is 0, so they make no pair even
        // where the walk reaches into the wall.
        return ((f | g) & kDynamic) != 0;
    }

private:
    const PhysicsSettings& settings_;
};

// The engine's touch: a trigger pair overlapping, a solid pair within the contact offset
// or pushed apart by the solver.
constexpr float kContactOffset = 0.01f;

// Bullet keeps contact points for shapes still slightly apart, so a point alone proves no touch.
// At distance 0.005 a solid point counts and a trigger point does not.
bool Touches(const btManifoldPoint& point, bool trigger) {
    return trigger ? point.getDistance() <= 0.0f
                   : point.getDistance() <= kContactOffset || point.getAppliedImpulse() > 0.0f;
}

bool IsTrigger(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

// Field order matters, as fields are built from top to bottom and destroyed in reverse. filter
// refers to settings, and world to the configuration, dispatcher, broadphase and solver above it.
// shapes comes before objects and bodies, which point at their shapes without owning them.
struct RawTrack::Parts {
    PhysicsSettings settings;
    std::string error;
    RawFilter filter{settings};
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> enemies;
    std::vector<btCollisionObject*> enemyTriggers;
    std::vector<btRigidBody*> shots;
    std::vector<char> spent;
    // What each shot touched after the last step and after this one: a shot is spent only
    // by a touch that begins, as the engine tells a collision.
    std::vector<std::pair<size_t, const btCollisionObject*>> touchedBefore, touchedNow;
    // Dynamic coins with their pickup spheres. Kinematic coins are left out because Step does not
    // move them.
    std::vector<std::pair<btRigidBody*, btCollisionObject*>> pickups;
    int touching = 0;
    int hits = 0;
    int step = 0;
    double manifoldSum = 0;

    btCollisionShape* Shape(btCollisionShape* shape) {
        shapes.emplace_back(shape);
        return shape;
    }
    // Flags and owner are set before the object enters the world: the broadphase pairs
    // it as it enters, by what the filter reads then.
    btCollisionObject* Static(btCollisionShape* shape, const Vector3& at, bool trigger, int layer, int flags = 0,
                              void* owner = nullptr, bool awake = false) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setUserIndex(layer);
        object->setUserIndex2(flags ? flags : (trigger ? kTrigger : 0));
        object->setUserPointer(owner ? owner : object.get());
        world.addCollisionObject(object.get(), -1, -1);
        // Bullet skips a pair when both sides sleep, and with forced updates off it refreshes the
        // bounds of active objects alone. Plain statics may sleep, but triggers riding a body stay
        // awake.
        object->forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        objects.push_back(std::move(object));
        return objects.back().get();
    }
    btRigidBody* Body(btCollisionShape* shape, const Vector3& at, float mass, bool kinematic, int layer, int flags = 0) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // setWorldTransform does not wake a body, so a kinematic one that fell asleep would
            // leave its bounds behind.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserIndex(layer);
        body->setUserIndex2(flags ? flags : kBody | (kinematic ? 0 : kDynamic));
        body->setUserPointer(body.get());
        body->setSleepingThresholds(kSleepThreshold, kSleepThreshold);
        body->setDamping(0.0f, kAngularDamping);
        world.addRigidBody(body.get(), -1, -1);
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
};

RawTrack::RawTrack(const std::string& assetRoot) : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    // On failure the world stays empty, so read error() before using any of the numbers.
    if (!p.settings.Load(assetRoot, p.error)) return;
    p.world.setForceUpdateAllAabbs(false);
    p.world.setGravity(btVector3(p.settings.gravity.x, p.settings.gravity.y, p.settings.gravity.z));
    p.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&p.filter);
    for (int s = 0; s < kSegments; ++s) {
        const float z = 30.0f * static_cast<float>(s);
        // Bullet's boxes take half extents, so the engine's {8, 1, 30} becomes {4, 0.5, 15}. These
        // places, sizes and layers repeat EngineTrack's constructor and must change together with
        // it.
        p.Static(p.Shape(new btBoxShape({4, 0.5f, 15})), {0, -0.5f, z + 15.0f}, false, 12);
        p.Static(p.Shape(new btBoxShape({0.5f, 1.5f, 15})), {-4.5f, 1.5f, z + 15.0f}, false, 12);
        p.Static(p.Shape(new btBoxShape({0.5f, 1.5f, 15})), {4.5f, 1.5f, z + 15.0f}, false, 12);
        auto* blocker = new btBoxShape({4, 1.5f, 0.1f});
        blocker->setMargin(0.04f);
        p.Static(p.Shape(blocker), {0, 1.5f, z + 29.0f}, false, 12);
        p.Static(p.Shape(new btBoxShape({4, 1, 0.25f})), {0, 1, z + 1.0f}, true, 14);
        p.Static(p.Shape(new btBoxShape({4, 1, 0.25f})), {0, 1, z + 25.0f}, true, 14);
    }
    for (int e = 0; e < kEnemies; ++e) {
        // Bullet's capsule height leaves out the round ends: 1.0 + 2 * 0.4 gives the engine's 1.8.
        p.enemies.push_back(p.Body(p.Shape(new btCapsuleShape(0.4f, 1.0f)), EnemyHome(e), 0.0f, true, 10));
        p.enemyTriggers.push_back(p.Static(p.Shape(new btSphereShape(1.5f)), EnemyHome(e), true, 10, kTrigger | kBody,
                                           p.enemies.back(), true));
    }
    for (int b = 0; b < kBullets; ++b) {
        btRigidBody* shot = p.Body(p.Shape(new btSphereShape(0.05f)), Muzzle(b), 0.05f, false, 11);
        // Entering the world gave the body the world's gravity, so it is zeroed here. The flag
        // keeps a later setGravity on the world from restoring it.
        shot->setFlags(shot->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        shot->setGravity(btVector3(0, 0, 0));
        // Bullet sweeps a body whose motion in one step exceeds this threshold, and a fired shot
        // moves about 3 units.
        shot->setCcdMotionThreshold(0.05f);
        shot->setCcdSweptSphereRadius(0.045f);
        p.shots.push_back(shot);
        p.spent.push_back(1);
    }
    // Room for 8 touches a shot, 320 in all, so steps within that do not allocate here.
    p.touchedBefore.reserve(8 * kBullets);
    p.touchedNow.reserve(8 * kBullets);
    for (int c = 0; c < kCoins; ++c) {
        const Vector3 at = CoinAt(c);
        if (c % 3 == 0) {
            // The dynamic coin's box is its body; its pickup sphere rides along.
            btRigidBody* coin = p.Body(p.Shape(new btBoxShape({0.15f, 0.15f, 0.15f})), at, 1.0f, false, 9);
            p.pickups.emplace_back(coin, p.Static(p.Shape(new btSphereShape(0.4f)), at, true, 9,
                                                  kTrigger | kBody | kDynamic, coin, true));
        } else if (c % 3 == 1) {
            // A kinematic body with only a trigger: the body has no shape of its own and
            // the pickup sphere is a second object riding it, as in the engine.
            btRigidBody* coin = p.Body(p.Shape(new btEmptyShape()), at, 0.0f, true, 9, kBody | kShapeless);
            p.Static(p.Shape(new btSphereShape(0.4f)), at, true, 9, kTrigger | kBody, coin, true);
        } else {
            p.Static(p.Shape(new btSphereShape(0.4f)), at, true, 9);
        }
    }
}

RawTrack::~RawTrack() {
    Parts& p = *parts_;
    // bodies and objects are declared after world and would be destroyed before it. Removing them
    // first keeps the world's teardown from reaching freed objects.
    for (auto& body : p.bodies) p.world.removeRigidBody(body.get());
    for (auto& object : p.objects) p.world.removeCollisionObject(object.get());
}

void RawTrack::Step() {
    Parts& p = *parts_;
    const float phase = static_cast<float>(++p.step) * 0.05f;
    for (size_t e = 0; e < p.enemies.size(); ++e) {
        const Vector3 at = EnemyAt(static_cast<int>(e), phase);
        const btTransform pose(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        p.enemies[e]->setWorldTransform(pose);
        p.enemyTriggers[e]->setWorldTransform(pose);
        p.world.updateSingleAabb(p.enemyTriggers[e]);
    }
    for (size_t b = 0; b < p.shots.size(); ++b) {
        if (!p.spent[b]) continue;
        p.spent[b] = 0;
        const Vector3 at = Muzzle(static_cast<int>(b));
        const Vector3 v = ShotVelocity(static_cast<int>(b));
        p.shots[b]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        p.shots[b]->setInterpolationWorldTransform(p.shots[b]->getWorldTransform());
        p.shots[b]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        // Setting a velocity does not wake a body, so a sleeping shot would stay at the muzzle.
        p.shots[b]->activate(true);
    }
    // With 0 substeps Bullet advances once by exactly kStep instead of saving up time, so one call
    // is one step.
    p.world.stepSimulation(kStep, 0);
    for (auto& [coin, pickup] : p.pickups) {
        // A sleeping coin has not moved, so its sphere is already in place. The contacts read
        // below still come from the sphere's earlier place.
        if (!coin->isActive()) continue;
        pickup->setWorldTransform(coin->getWorldTransform());
        p.world.updateSingleAabb(pickup);
    }
    p.touching = 0;
    p.touchedNow.clear();
    p.manifoldSum += p.dispatcher.getNumManifolds();
    for (int i = 0; i < p.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = p.dispatcher.getManifoldByIndexInternal(i);
        const bool trigger = IsTrigger(manifold->getBody0()) || IsTrigger(manifold->getBody1());
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            // Points that are apart are passed over and the first touching one ends the loop, so a
            // manifold counts once.
            if (!Touches(manifold->getContactPoint(j), trigger)) continue;
            ++p.touching;
            // A trigger it passes through tells the shot nothing, as in the engine.
            if (trigger) break;
            // A shot can be on either side of the manifold, so both are compared and the other
            // object is recorded.
            for (size_t b = 0; b < p.shots.size(); ++b) {
                if (manifold->getBody0() == p.shots[b]) p.touchedNow.emplace_back(b, manifold->getBody1());
                if (manifold->getBody1() == p.shots[b]) p.touchedNow.emplace_back(b, manifold->getBody0());
            }
            break;
        }
    }
    // A shot touching the floor and a wall in one step adds one hit, since the first entry marks
    // it spent. A pair listed in steps 7 and 8 can count in 7 but not in 8.
    for (const auto& touch : p.touchedNow) {
        if (p.spent[touch.first]) continue;
        if (std::find(p.touchedBefore.begin(), p.touchedBefore.end(), touch) != p.touchedBefore.end()) continue;
        p.spent[touch.first] = 1;
        ++p.hits;
    }
    // This step's touches become the next step's past, and both buffers keep their capacity.
    p.touchedBefore.swap(p.touchedNow);
}

const std::string& RawTrack::error() const { return parts_->error; }
int RawTrack::touching() const { return parts_->touching; }
int RawTrack::hits() const { return parts_->hits; }
// Gives 0 before the first step instead of dividing by zero.
double RawTrack::averageManifolds() const { return parts_->step > 0 ? parts_->manifoldSum / parts_->step : 0.0; }
double RawTrack::averageHits() const { return parts_->step > 0 ? static_cast<double>(parts_->hits) / parts_->step : 0.0; }
// The dispatcher's present count, unlike averageManifolds, which uses the sum kept by Step.
int RawTrack::manifolds() const { return parts_->dispatcher.getNumManifolds(); }

}  // namespace brakmoor::bench
