/*
 * Builds cars, two-wheelers, a tank and a helicopter out of engine components and registers them
 * as named templates: recipes that give a root object its body, colliders, health, entry points,
 * looks and sounds. A car or two-wheeler model yields an interior, a wreck and the vehicle itself,
 * whose recipe fetches the other parts by name through Templates::Get. RegisterVehicleTemplates is
 * the entry point and fixes the order, with the shared effects and controllers ahead of the
 * vehicles that use them. Car recipes are also kept in a map, so BuildCar can run one on an object
 * that already exists.
 */
#include "content/vehicles/VehicleTemplates.h"

#include "content/AnimationClips.h"
#include "content/vehicles/MechTemplates.h"
#include "content/vehicles/VehicleModels.h"
#include "content/vehicles/VehicleTemplateParts.h"
#include "content/vehicles/WheelModelFollower.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "combat/Explosion.h"
#include "content/combat/CombatTemplates.h"
#include "engine/physics/HingeJoint.h"
#include "vehicles/CarController.h"
#include "vehicles/BikeController.h"
#include "vehicles/BikeTrigger.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableBike.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterGunController.h"
#include "vehicles/HelicopterSpecific.h"
#include "vehicles/MotorcycleController.h"
#include "vehicles/PoliceSiren.h"
#include "vehicles/MotorcycleSpecific.h"
#include "vehicles/DrivableMotorcycle.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/TankController.h"
#include "vehicles/TankGunController.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleStatus.h"

#include <map>
#include <memory>
#include <string>

namespace content::vehicles {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace Game::Vehicle;
namespace L = engine::PhysicsLayer;

// These strings are template keys, used both to register a part and to fetch it again, so one
// constant at both ends keeps the two from drifting apart.
constexpr const char* kSmokeLow = "VehicleSmokeLow";
constexpr const char* kSmokeMedium = "VehicleSmokeMedium";
constexpr const char* kSmokeCritical = "VehicleSmokeCritical";
// The same key as kVehicleExplosion, which is declared outside this unnamed namespace, so a change
// of key belongs there and not here.
constexpr const char* kExplosion = kVehicleExplosion;
constexpr const char* kExplosionFx = "VehicleExplosionFx";
constexpr const char* kHelicopterWreck = "HelicopterWreck";
// In degrees. DoorController uses it as it is for the left door and negated for the right one, so
// that both swing outwards as mirror images.
constexpr float kDoorOpenAngle = 70.f;

}  // namespace

// The smoke effects of the status stages, shared by every vehicle.
std::vector<VehicleStatus::Smoke> SmokeStages() {
    // The effects are looked up again on every call. RegisterEffects is what registers them, so it
    // has to come before any vehicle recipe asks for its stages.
    return {{VehicleStatus::SmokeState::Low, engine::Templates::Get(kSmokeLow)},
            {VehicleStatus::SmokeState::Medium, engine::Templates::Get(kSmokeMedium)},
            {VehicleStatus::SmokeState::Critical, engine::Templates::Get(kSmokeCritical)}};
}

// One material stands in for everything drawn without a material of its own, across all vehicles.
// It is created on the first call and lives until the program ends, and a change to it would show
// on details, wheels and wrecks alike. The white leaves the colours stored in the meshes untinted.
std::shared_ptr<engine::Material> VertexColoured() {
    static auto m = engine::Material::Create(Color::White(), engine::ShaderKind::Lit, "VehicleParts");
    return m;
}

// The offset is in the parent's space. For the parts hung straight from a vehicle's root, y
// therefore counts from the root, which rests at ground level when the vehicle is parked.
GameObject* Child(const std::string& name, GameObject& parent, const Vec3& local) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    return go;
}

// The volume that sensors and drivers see a vehicle by. It starts above the ground so that a
// resting vehicle's trigger does not touch the road and the pavement every physics step.
void AddSource(GameObject& root, float width, float bottom, float top, float length) {
    // The caller gives the bottom and top edges, and the box is derived from them: with a bottom
    // of 0.2 and a top of 1.5 it is 1.3 high with its centre at 0.85. A top below the bottom would
    // give a negative height. Being a trigger, it reports overlaps but pushes nothing.
    GameObject* source = Child("Source", root);
    source->SetLayer(L::BigDynamic);
    source->AddComponent<engine::BoxCollider>(Vec3(width, top - bottom, length), Vec3(0.f, (top + bottom) * 0.5f, 0.f))
        ->SetIsTrigger(true);
    source->AddComponent<VehicleSource>();
}

// A null material falls back to the shared vertex-coloured one. The renderer is returned so that
// the look builders can remember which parts take the paint.
engine::MeshRenderer* Draw(GameObject& go, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material) {
    return go.AddComponent<engine::MeshRenderer>(std::move(mesh), material ? material : VertexColoured());
}

// A burnt-out hulk of any kind: a loose heavy body with one box and the wreck's look.
void BuildWreck(GameObject& root, float mass, const Vec3& size, const Vec3& centre, std::shared_ptr<engine::Mesh> look) {
    // The body and the box sit on the root while the mesh hangs on a child, so the look can be
    // moved or replaced without disturbing the physics. The size and centre are in the root's
    // space, and the callers choose them to fit the hulk.
    root.SetLayer(L::BigDynamic);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetAngularDrag(0.5f);
    root.AddComponent<engine::BoxCollider>(size, centre);
    Draw(*Child("Look", root), std::move(look));
}

namespace {

// The paint slot every car body shares; each car takes one of its model's paints on a take.
std::shared_ptr<engine::Material> BodySlot() {
    // The two-wheelers' bodies use this slot as well. Since the material is shared, painting one
    // vehicle means giving its renderers another material; recolouring this one would change them
    // all.
    static auto m = engine::Material::Create(Color::White(), engine::ShaderKind::Lit, "CarBody#colored");
    return m;
}

// Keeps the order of the model's paints, so index i here is paint i there. Each call creates new
// materials, and a model with no paints gives an empty list.
std::vector<std::shared_ptr<engine::Material>> Paints(const CarModel& model) {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const Color& c : model.paints)
        out.push_back(engine::Material::Create(c, engine::ShaderKind::Lit, model.name + "Paint#colored"));
    return out;
}

// The whole look of a car under `root`: body, details and both doors as hinged children.
std::vector<engine::Weak<engine::Renderer>> BuildCarLook(GameObject& root, const CarModel& model,
                                                        const CarMeshes& meshes, GameObject** doorL = nullptr,
                                                        GameObject** doorR = nullptr) {
    // Collects only what is to be painted: the body and the two door panels, in the order body,
    // left, right. The details are left out and so keep their own colours. The references are
    // weak, so the list does not keep a renderer alive once its object is gone.
    std::vector<engine::Weak<engine::Renderer>> body;
    body.emplace_back(Draw(*Child("Body", root), meshes.body, BodySlot()));
    Draw(*Child("Details", root), meshes.details);
    // The doors stand one centimetre outside half the width, so that they do not share a plane
    // with the body's side: a car 1.8 wide has them at 0.91 from the middle. The hinge line lies
    // five centimetres behind the front of the cabin.
    const float hw = model.width * 0.5f + 0.01f;
    const float hinge = model.cabinFront - 0.05f;
    // The door is two objects: this one marks the hinge, and the panel hangs below it. Turning the
    // hinge object swings the panel about that line. The names DoorL and DoorR are also the bone
    // names in DoorController's clips, so renaming one side alone would leave that door still.
    GameObject* l = Child("DoorL", root, Vec3(-hw, 0.f, hinge));
    body.emplace_back(Draw(*Child("Panel", *l), meshes.door, BodySlot()));
    GameObject* r = Child("DoorR", root, Vec3(hw, 0.f, hinge));
    body.emplace_back(Draw(*Child("Panel", *r), meshes.door, BodySlot()));
    if (doorL) *doorL = l;
    if (doorR) *doorR = r;
    return body;
}

// Doors swing open and shut again over the exit time; "LeftOpen" and "RightOpen" start them.
std::shared_ptr<engine::AnimatorController> DoorController(float seconds) {
    using engine::ClipBuilder;
    using engine::math::Euler;
    // The keys are fractions of the whole time, so the clip scales with it. For 1.5 seconds the
    // door is fully open at 0.3, stays open until 0.9 and is shut again at 1.5. The equal keys at
    // 0.2 and 0.6 are what hold it open.
    auto swing = [seconds](const char* name, const char* bone, float angle) {
        return ClipBuilder(name)
            .Length(seconds)
            .Key(0.0, bone, Euler(0, 0, 0))
            .Key(seconds * 0.2, bone, Euler(0, angle, 0))
            .Key(seconds * 0.6, bone, Euler(0, angle, 0))
            .Key(seconds, bone, Euler(0, 0, 0))
            .Build();
    };
    // The parameter names are declared before the transitions that test them, and the states
    // before the transitions that lead to them by name.
    auto c = std::make_shared<engine::AnimatorController>("CarDoors");
    c->AddTrigger(CarSpecific::LeftDoorOpenTrigger);
    c->AddTrigger(CarSpecific::RightDoorOpenTrigger);
    c->AddBool(CarSpecific::EnterInCarAnimatorBool);
    c->AddTrigger("CloseDoor");
    c->AddTrigger("outvehicle");
    auto& layer = c->AddLayer("Base");
    layer.AddState("Closed");
    // An exit time of 1 lets the clip play to its end before the state returns to Closed. Left and
    // Right have no transition to each other, so the second door can only start once the first has
    // come back to Closed.
    layer.AddState("Left", swing("LeftDoor", "DoorL", kDoorOpenAngle)).AddTransition("Closed").ExitTime(1.f);
    layer.AddState("Right", swing("RightDoor", "DoorR", -kDoorOpenAngle)).AddTransition("Closed").ExitTime(1.f);
    // No blending on the way in: the clip begins at angle zero, which is the closed pose, so the
    // door starts to move at once without a jump.
    layer.State("Closed").AddTransition("Left").If(CarSpecific::LeftDoorOpenTrigger).Duration(0.f);
    layer.State("Closed").AddTransition("Right").If(CarSpecific::RightDoorOpenTrigger).Duration(0.f);
    return c;
}

// The police light bar's flashing halves and the siren.
void AddSiren(GameObject& root, const CarModel& model) {
    // Both materials are shared by all light bars. They are unlit, so the lamps show their full
    // colour at night as well.
    static auto red = engine::Material::Create(Color{1.f, 0.1f, 0.1f}, engine::ShaderKind::Unlit, "SirenRed");
    static auto blue = engine::Material::Create(Color{0.2f, 0.35f, 1.f}, engine::ShaderKind::Unlit, "SirenBlue");
    const float cz = (model.cabinFront + model.cabinBack) * 0.5f;
    auto* siren = root.AddComponent<PoliceSiren>();
    // The two boxes form one bar over the middle of the cabin. Their centres are 0.3 to each side
    // and their scale is 0.58, which leaves a gap of two centimetres between unit boxes. The 0.09
    // is half of the 0.18 height, so the bar rests on the roof; change the two together.
    GameObject* r = engine::CreatePrimitive(engine::PrimitiveType::Box, "RedLight", &root.transform(), red);
    r->transform().SetLocalPosition(Vec3(-0.3f, model.height + 0.09f, cz));
    r->transform().SetLocalScale(Vec3(0.58f, 0.18f, 0.26f));
    GameObject* b = engine::CreatePrimitive(engine::PrimitiveType::Box, "BlueLight", &root.transform(), blue);
    b->transform().SetLocalPosition(Vec3(0.3f, model.height + 0.09f, cz));
    b->transform().SetLocalScale(Vec3(0.58f, 0.18f, 0.26f));
    siren->RedLight = r;
    siren->BlueLight = b;
    auto* sound = root.AddComponent<engine::AudioSource>();
    sound->spatialBlend = 1.f;
    sound->volume = 0.7f;
    siren->SirenAudioSource = sound;
    siren->SirenSound = engine::AudioSynth::Siren();
}

void AddWheel(GameObject& root, const CarModel& model, const CarMeshes& meshes, const char* name, float x, float z,
              std::vector<engine::Weak<engine::WheelCollider>>* steer) {
    // Long travel also keeps the levelling torque (which grows as 1 / travel) gentle.
    const float travel = 0.4f, target = 0.3f;
    // About 1.7 Hz on its share of the weight, damped at half of critical.
    const float perWheel = model.mass * 0.25f;
    // Stiffness and damping are both multiples of the load, so every car rides alike whatever its
    // mass. For 1400 kg a wheel carries 350 kg, which gives a spring of 38500 and a damper of
    // 3850. The quarter share assumes four wheels and an even load.
    const engine::JointSpring spring{perWheel * 110.f, perWheel * 11.f, target};
    // The mount sits so that the parked car rests with its root on the ground.
    const float restCompression = target * travel + perWheel * 9.81f / spring.spring;
    // The rest compression is 0.3 * 0.4 = 0.12 to reach the spring's target plus 9.81 / 110 =
    // 0.089 of sag under the load, about 0.209 in all. The mount thus lies 0.191 above the wheel's
    // radius, at 0.541 for a radius of 0.35. Changing the travel, target or spring moves the mount
    // along with it, so the car neither drops nor hops when it appears.
    GameObject* w = Child(name, root, Vec3(x, model.wheelRadius + travel - restCompression, z));
    w->SetLayer(L::BigDynamic);
    auto* wc = w->AddComponent<engine::WheelCollider>();
    wc->SetRadius(model.wheelRadius);
    wc->SetSuspensionDistance(travel);
    wc->SetSuspensionSpring(spring);
    wc->SetMass(20.f);
    // The sideways grip peaks at 1.2 for a slip of 0.3 and falls to 0.9 at a slip of 1, so a car
    // that has begun to slide holds less well than one that is just about to.
    engine::WheelFrictionCurve side;
    side.extremumSlip = 0.3f;
    side.extremumValue = 1.2f;
    side.asymptoteSlip = 1.f;
    side.asymptoteValue = 0.9f;
    wc->SetSidewaysFriction(side);
    // The visible wheel is a sibling of the collider, not its child, and starts at the same place.
    // The follower is given both and links them.
    GameObject* modelGo = Child("WheelModel", root, w->transform().LocalPosition());
    Draw(*modelGo, meshes.wheel);
    auto* follower = w->AddComponent<WheelModelFollower>();
    follower->Wheel = wc;
    follower->Model = modelGo;
    // Only wheels passed with a list are entered for steering; a null list marks a wheel that does
    // not steer.
    if (steer) steer->emplace_back(wc);
}

// Keyed by the plain model name, not by the template name with its prefix. RegisterCar fills it,
// so it is empty until the templates have been registered. As a function static it is also ready
// no matter how early it is first asked for.
std::map<std::string, engine::Templates::Recipe>& CarRecipes() {
    static std::map<std::string, engine::Templates::Recipe> recipes;
    return recipes;
}

// The meshes are built once and handed to all three recipes. The lambdas capture the model, meshes
// and names by value because they outlive this call; capturing by reference would leave them
// pointing at locals that are gone.
void RegisterCar(const CarModel& model) {
    const CarMeshes meshes = BuildCarMeshes(model);
    const std::string interiorName = "CarInterior_" + model.name;
    const std::string wreckName = "CarWreck_" + model.name;

    engine::Templates::Register(interiorName, [model, meshes](GameObject& root) {
        auto* interior = root.AddComponent<CarSpecific>();
        interior->Name = model.list;
        interior->MaxLength = model.length;
        interior->MaxWidth = model.width;
        interior->MaxHeight = model.height;
        interior->GetOutAnimationTime = 1.5f;
        // The raised pitch is for models faster than 130; one at exactly 130 still gets none.
        interior->PitchOffset = model.maxSpeed > 130.f ? 0.15f : 0.f;
        interior->EngineSounds = {engine::AudioSynth::EngineLoop()};
        interior->PlayerDriverStatusPosition = Vec3(-0.4f, model.groundClearance + 0.5f, 0.f);
        // The animator goes on this object because the door hinges are its direct children, under
        // the names that the clips use.
        GameObject* look = Child("Look", root);
        interior->BodyRenderers = BuildCarLook(*look, model, meshes);
        auto* animator = look->AddComponent<engine::Animator>();
        // The clips take their length from the get-out time, so that must be set first. A later
        // change to it would not alter clips already built.
        animator->SetController(DoorController(interior->GetOutAnimationTime));
        interior->CarAnimator = animator;
        const float hl = model.length * 0.5f;
        // This is the ground clearance plus the part of the body below the cabin, less 0.15:
        // cabinHeight acts as the cabin's share of the body's height. With a height of 1.5, a
        // clearance of 0.2 and a share of 0.4 it gives 0.9 + 0.08 - 0.15 = 0.83, just under the
        // cabin's lower edge at 0.98.
        const float y = model.height * (1.f - model.cabinHeight) + model.groundClearance * model.cabinHeight - 0.15f;
        for (float s : {-1.f, 1.f}) {
            GameObject* light = Child("Taillight", root, Vec3(s * 0.31f * model.width, y, -hl - 0.03f));
            Draw(*light, meshes.taillight);
            // The lights start switched off, and the interior gets the references by which they
            // can be turned on.
            light->SetActive(false);
            interior->Taillights.emplace_back(light);
        }
    });

    engine::Templates::Register(wreckName, [model, meshes](GameObject& root) {
        // The box spans from the ground clearance to the roof, which is why its centre is half the
        // sum of the two. The wreck weighs four fifths of the car: 1120 kg for one of 1400.
        BuildWreck(root, model.mass * 0.8f, Vec3(model.width, model.height - model.groundClearance, model.length),
                   Vec3(0.f, (model.height + model.groundClearance) * 0.5f, 0.f), meshes.wreck);
        root.AddComponent<DestroyedCar>();
    });

    // Kept in a variable because it is used twice below: for the template and for the map that
    // BuildCar reads. Both copies do exactly the same work.
    engine::Templates::Recipe car = [model, meshes, interiorName, wreckName](GameObject& root) {
        root.SetLayer(L::BigDynamic);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(model.mass);
        body->SetDrag(0.02f);
        body->SetAngularDrag(0.3f);
        auto* car = root.AddComponent<DrivableCar>();
        car->VehicleControllerPrefab = engine::Templates::Get(kCarController);
        // The result of the lookup is used at once, so the interior has to be registered before
        // this recipe runs. The prefab is the component, not its object, and the lookup is by the
        // base type that the interiors share.
        car->VehicleSpecificPrefab = engine::Templates::Get(interiorName)->GetComponent<VehicleSpecific>();
        car->MaxSpeed = model.maxSpeed;
        car->Acceleration = model.acceleration;
        car->Tuning = true;
        car->BodyMaterials = Paints(model);
        auto* sounds = root.AddComponent<VehicleSound>();
        sounds->EngineSounds = {engine::AudioSynth::EngineLoop()};
        car->SoundsPrefab = sounds;

        // The solid box starts five centimetres above the ground clearance and ends at the roof,
        // leaving room for the suspension to move. With a height of 1.5 and a clearance of 0.2 it
        // is 1.25 high, from 0.25 to 1.5.
        const float hullHeight = model.height - model.groundClearance - 0.05f;
        GameObject* statusGo = Child("Status", root);
        statusGo->SetLayer(L::BigDynamic);
        statusGo->AddComponent<engine::BoxCollider>(Vec3(model.width, hullHeight, model.length),
                                                    Vec3(0.f, model.groundClearance + 0.05f + hullHeight * 0.5f, 0.f));
        auto* status = statusGo->AddComponent<VehicleStatus>();
        status->Health.Max = model.health;
        // The vehicle starts at full health; setting only the maximum would leave the current
        // value at whatever the component starts with.
        status->Health.Current = model.health;
        status->HitEffect = Game::Character::HitEffectType::Sparks;
        status->DestroyReplace = engine::Templates::Get(wreckName);
        status->Explosion = engine::Templates::Get(kExplosion);
        GameObject* smokePoint = Child("SmokePoint", root, Vec3(0.f, model.height * 0.75f, model.length * 0.38f));
        status->SmokePoint = smokePoint;
        status->CarSmokes = SmokeStages();

        AddSource(root, model.width, model.groundClearance, model.height, model.length);

        // The centre of mass is set by hand, low and slightly forward, rather than left to the
        // shapes of the colliders. Raising it makes the car lean more and tip over more easily.
        car->VehiclePoints.CenterOfMass = Child("CenterOfMass", root, Vec3(0.f, model.groundClearance + 0.25f, 0.1f));
        // The seat's hips just above the floor of the body; the seated clips hang the body from there.
        car->VehiclePoints.DriverPosition = Child(
            "DriverPosition", root, Vec3(-0.4f, model.groundClearance + 0.15f - clips::kSeatHipsHeight, -0.1f));
        // The traffic driver's look-ahead reaches forward from here: the front of the bonnet.
        car->VehiclePoints.TrafficDriverPosition =
            Child("TrafficDriverPosition", root, Vec3(0.f, model.groundClearance + 0.3f, model.length * 0.5f - 0.2f));
        // The standing distance from the car's middle line: half the width plus 0.6, so 1.5 for a
        // car 1.8 wide.
        const float side = model.width * 0.5f + 0.6f;
        // The order matters to anything that picks a point by index: left door, right door, then
        // three more on the left that are further out, further forward and further back.
        // Two-wheelers begin with the right side instead.
        const Vec3 points[] = {{-side, 0.f, 0.2f}, {side, 0.f, 0.2f}, {-side - 0.6f, 0.f, 0.2f}, {-side, 0.f, 0.9f},
                               {-side, 0.f, -0.5f}};
        for (const Vec3& p : points)
            car->VehiclePoints.EnterFromPositions.emplace_back(Child("EnterFrom", root, p));
        car->VehiclePoints.JumpOutPosition = Child("JumpOut", root, Vec3(-side - 1.f, 0.f, -0.5f));
        car->ExitLeftMinDistance = car->ExitRightMinDistance = side;

        // A second copy of the look, besides the one in the interior template. This one belongs to
        // the car itself and its renderers go in the car's own list, so that both can be painted.
        GameObject* simple = Child("SimpleModel", root);
        car->SimpleModel = simple;
        car->BodyRenderers = BuildCarLook(*simple, model, meshes);

        if (model.lightBar) AddSiren(root, model);

        auto* steering = root.AddComponent<SteeringWheels>();
        // The wheels are set in from the body's edges by 0.22 at the sides and 0.85 at the ends. A
        // car of 1.8 by 4.4 has them at 0.68 and 1.35, which makes a wheelbase of 2.7. A very
        // short model would bring the axles together.
        const float wx = model.width * 0.5f - 0.22f, wz = model.length * 0.5f - 0.85f;
        AddWheel(root, model, meshes, "WheelFL", -wx, wz, &steering->Wheels);
        AddWheel(root, model, meshes, "WheelFR", wx, wz, &steering->Wheels);
        AddWheel(root, model, meshes, "WheelRL", -wx, -wz, nullptr);
        AddWheel(root, model, meshes, "WheelRR", wx, -wz, nullptr);
    };
    // Registering a second model under the same name replaces the first recipe here.
    CarRecipes()[model.name] = car;
    engine::Templates::Register(CarTemplateName(model.name), car);
}

// Sets up the rising smoke shared by the three stages. It ends in its starting colour with no
// opacity, so it fades rather than changes hue. The negative gravity makes it climb, and the
// quarter turn stands the emitter's forward axis upright. It does not play by itself: something
// has to start it. With a lifetime of 2 seconds, a rate of 6 keeps about 12 puffs alive and a rate
// of 18 about 36.
GameObject* Smoke(GameObject& root, const Color& start, float rate, float size) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->startColor = start;
    ps->endColor = start.WithAlpha(0.f);
    ps->emissionRate = rate;
    ps->startSize = size;
    ps->endSizeFactor = 3.f;
    ps->startSpeed = 1.5f;
    ps->startLifetime = 2.f;
    ps->coneAngle = 15.f;
    ps->gravity = -0.5f;
    ps->playOnAwake = false;
    root.transform().SetLocalRotation(engine::math::Euler(-90.f, 0.f, 0.f));
    return &root;
}

void RegisterEffects() {
    engine::Templates::Register(kSmokeLow, [](GameObject& root) { Smoke(root, Color{0.8f, 0.8f, 0.8f, 0.5f}, 6.f, 0.4f); });
    engine::Templates::Register(kSmokeMedium,
                                [](GameObject& root) { Smoke(root, Color{0.35f, 0.35f, 0.35f, 0.7f}, 12.f, 0.6f); });
    engine::Templates::Register(kSmokeCritical, [](GameObject& root) {
        Smoke(root, Color{0.1f, 0.1f, 0.1f, 0.8f}, 18.f, 0.8f);
        // The flames are a system of their own because one system holds a single set of colour,
        // rate and lifetime. They shrink as they age, where the smoke grows, and like the smoke
        // they wait to be started.
        GameObject* fire = Child("Fire", root);
        auto* flames = fire->AddComponent<engine::ParticleSystem>();
        flames->startColor = Color{1.f, 0.55f, 0.1f, 0.9f};
        flames->endColor = Color{1.f, 0.15f, 0.f, 0.f};
        flames->emissionRate = 30.f;
        flames->startSize = 0.5f;
        flames->endSizeFactor = 0.3f;
        flames->startSpeed = 2.f;
        flames->startLifetime = 0.6f;
        flames->playOnAwake = false;
    });
    engine::Templates::Register(kExplosionFx, [](GameObject& root) {
        // A single burst: 600 particles a second for 0.2 seconds is about 120, and looping is off
        // so that it does not repeat. Unlike the smoke, it and its sound play on awake, so
        // creating the object is enough to set it off.
        auto* blast = root.AddComponent<engine::ParticleSystem>();
        blast->loop = false;
        blast->duration = 0.2f;
        blast->startColor = Color{1.f, 0.7f, 0.2f, 1.f};
        blast->endColor = Color{0.3f, 0.3f, 0.3f, 0.f};
        blast->emissionRate = 600.f;
        blast->startSize = 1.2f;
        blast->endSizeFactor = 3.f;
        blast->startSpeed = 9.f;
        blast->startLifetime = 1.2f;
        blast->coneAngle = 80.f;
        blast->playOnAwake = true;
        root.transform().SetLocalRotation(engine::math::Euler(-90.f, 0.f, 0.f));
        auto* boom = root.AddComponent<engine::AudioSource>();
        boom->SetClip(engine::AudioSynth::Explosion());
        boom->spatialBlend = 1.f;
        boom->playOnAwake = true;
    });
    engine::Templates::Register(kExplosion, [](GameObject& root) {
        auto* e = root.AddComponent<Game::Effects::Explosion>();
        using engine::Layers;
        // Starts from the default raycast layers and takes away the interface and the water, so
        // neither counts as something hit by the blast.
        e->AffectedLayerMask = Layers::kDefaultRaycast & ~(Layers::Bit(L::UI) | Layers::Bit(L::Water));
        // Only fixed scenery is on the blocking layers. Vehicles are on BigDynamic, so one car
        // does not shield another.
        e->ExplosionBlockerLayerMask = Layers::Bit(L::SimpleStaticObject) | Layers::Bit(L::ComplexStaticObject);
        e->ExplosionFxPrefab = engine::Templates::Get(kExplosionFx);
        e->ExplosionRange = 8.f;
        e->MaxDamage = 120.f;
        e->MaxForce = 1500.f;
    });
}

}  // namespace

// The looping engine source and the brake source of a driving controller.
void AddEngineSounds(GameObject& root, VehicleController& c, float volume) {
    // Both sources are left without a clip here, so the caller or the vehicle has to supply one.
    // The engine source is the looping one; the brake source is not set to loop. Both are fully
    // spatial, so they fade with distance.
    auto* engineSound = root.AddComponent<engine::AudioSource>();
    engineSound->loop = true;
    engineSound->spatialBlend = 1.f;
    engineSound->volume = volume;
    c.EngineAudioSource = engineSound;
    auto* brake = root.AddComponent<engine::AudioSource>();
    brake->spatialBlend = 1.f;
    c.BrakeAudioSource = brake;
}

namespace {

void RegisterCarController() {
    engine::Templates::Register(kCarController, [](GameObject& root) {
        auto* c = root.AddComponent<CarController>();
        c->ConfigName = "Default";
        AddEngineSounds(root, *c, 0.6f);
        c->standartFrictionMaterial = nullptr;
    });
}

// The overload for two-wheelers, chosen by the type of the model; it follows the same rules as the
// one for cars.
std::vector<std::shared_ptr<engine::Material>> Paints(const TwoWheelerModel& model) {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const Color& c : model.paints)
        out.push_back(engine::Material::Create(c, engine::ShaderKind::Lit, model.name + "Paint#colored"));
    return out;
}

// The whole look of a two-wheeler under `root`; the helm is returned for the interior to turn.
std::vector<engine::Weak<engine::Renderer>> BuildTwoWheelerLook(GameObject& root, const TwoWheelerModel& model,
                                                               const TwoWheelerMeshes& meshes, GameObject** helm) {
    std::vector<engine::Weak<engine::Renderer>> body;
    // Only the body takes the paint and is returned; the frame and the helm keep their own
    // colours.
    body.emplace_back(Draw(*Child("Body", root), meshes.body, BodySlot()));
    Draw(*Child("Frame", root), meshes.frame);
    // The helm is a separate object so that it can turn while the frame stays still. It sits 0.12
    // above the seat and 0.2 behind the front axle: at z = 0.5 for a wheelbase of 1.4.
    GameObject* h = Child("Helm", root, Vec3(0.f, model.seatHeight + 0.12f, model.wheelbase * 0.5f - 0.2f));
    Draw(*h, meshes.helm);
    if (helm) *helm = h;
    return body;
}

// Follows the pattern of RegisterCar, with model.motor choosing between motorcycle and bicycle
// parts. The interior and the vehicle test the same flag, so their components match.
void RegisterTwoWheeler(const TwoWheelerModel& model) {
    const TwoWheelerMeshes meshes = BuildTwoWheelerMeshes(model);
    const std::string interiorName = "TwoWheelerInterior_" + model.name;
    const std::string wreckName = "TwoWheelerWreck_" + model.name;

    engine::Templates::Register(interiorName, [model, meshes](GameObject& root) {
        VehicleSpecific* interior = nullptr;
        GameObject* look = Child("Look", root);
        GameObject* helm = nullptr;
        auto renderers = BuildTwoWheelerLook(*look, model, meshes, &helm);
        // Both branches must set interior, since the shared settings below write through it. With
        // a motor the pull force scales with the mass: 280 kg against 1400 is a fifth, so 300000
        // becomes 60000, and the cast drops any fraction. There is no door to wait for, so both
        // kinds have a get-out time of zero.
        if (model.motor) {
            auto* moto = root.AddComponent<MotorcycleSpecific>();
            moto->Helm = helm;
            moto->HelmAngle = 30.f;
            moto->MaxLeanAngle = 35.f;
            moto->GetOutAnimationTime = 0.f;
            moto->EngineSounds = {engine::AudioSynth::EngineLoop()};
            moto->PitchOffset = 0.2f;
            moto->BodyRenderers = renderers;
            // The traffic's driving values for its weight (a car's are for 1.4 t and a long body).
            moto->PullForce = static_cast<int>(300000.f * model.mass / 1400.f);
            moto->RotateForce = 1500;
            moto->SteerMaxAngle = 35;
            interior = moto;
        } else {
            auto* bike = root.AddComponent<CarSpecific>();
            bike->GetOutAnimationTime = 0.f;
            bike->BodyRenderers = renderers;
            interior = bike;
        }
        interior->Name = model.list;
        // The length from tyre to tyre: the wheelbase plus one radius at each end, so 1.4 and 0.3
        // make 2.0.
        interior->MaxLength = model.wheelbase + 2.f * model.wheelRadius;
        interior->MaxWidth = 0.8f;
        interior->MaxHeight = model.seatHeight + 0.7f;
        interior->PlayerDriverStatusPosition = Vec3(0.f, model.seatHeight + 0.4f, -0.15f);
    });

    engine::Templates::Register(wreckName, [model, meshes](GameObject& root) {
        // The box is 0.5 high about a point 0.2 above the axles, so for a wheel radius of 0.3 it
        // reaches from 0.25 to 0.75.
        BuildWreck(root, model.mass * 0.5f, Vec3(0.4f, 0.5f, model.wheelbase + model.wheelRadius),
                   Vec3(0.f, model.wheelRadius + 0.2f, 0.f), meshes.wreck);
    });

    engine::Templates::Register(TwoWheelerTemplateName(model.name), [model, meshes, interiorName,
                                                                      wreckName](GameObject& root) {
        root.SetLayer(L::BigDynamic);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(model.mass);
        body->SetDrag(0.02f);
        body->SetAngularDrag(0.5f);
        // One object under three pointers: vehicle is always set below and serves for the common
        // fields, while exactly one of moto and bike is set. The later tests on those two reach
        // the fields that the base type lacks.
        DrivableVehicle* vehicle = nullptr;
        DrivableMotorcycle* moto = nullptr;
        DrivableBike* bike = nullptr;
        if (model.motor) {
            vehicle = moto = root.AddComponent<DrivableMotorcycle>();
            moto->VehicleControllerPrefab = engine::Templates::Get(kMotorcycleController);
        } else {
            vehicle = bike = root.AddComponent<DrivableBike>();
            bike->VehicleControllerPrefab = engine::Templates::Get(kBikeController);
            bike->DamagingFromCollision = false;
        }
        vehicle->VehicleSpecificPrefab = engine::Templates::Get(interiorName)->GetComponent<VehicleSpecific>();
        vehicle->MaxSpeed = model.maxSpeed;
        vehicle->Acceleration = model.acceleration;
        vehicle->Tuning = true;
        vehicle->BodyMaterials = Paints(model);
        vehicle->MaxAcceptableWaterHigh = 0.5f;
        if (model.motor) {
            auto* sounds = root.AddComponent<VehicleSound>();
            sounds->EngineSounds = {engine::AudioSynth::EngineLoop()};
            vehicle->SoundsPrefab = sounds;
        }
        const float hb = model.wheelbase * 0.5f, r = model.wheelRadius;

        GameObject* statusGo = Child("Status", root);
        statusGo->SetLayer(L::BigDynamic);
        // The solid box runs from 0.05 above the axles to 0.05 above the seat: from 0.35 to 0.85
        // for a radius of 0.3 and a seat at 0.8. The model's seat must be higher than its wheel
        // radius, or the box would have no height.
        statusGo->AddComponent<engine::BoxCollider>(Vec3(0.4f, model.seatHeight - r, model.wheelbase),
                                                    Vec3(0.f, r + (model.seatHeight - r) * 0.5f + 0.05f, 0.f));
        auto* status = statusGo->AddComponent<VehicleStatus>();
        status->Health.Max = status->Health.Current = model.health;
        status->HitEffect = Game::Character::HitEffectType::Sparks;
        status->DestroyReplace = engine::Templates::Get(wreckName);
        status->Explosion = engine::Templates::Get(kExplosion);
        status->SmokePoint = Child("SmokePoint", root, Vec3(0.f, model.seatHeight, 0.1f));
        status->CarSmokes = SmokeStages();

        AddSource(root, 0.8f, kSourceLift, model.seatHeight + 0.7f, model.wheelbase + 2.f * r);

        // The stand while parked: wide enough that the bike cannot tip over.
        GameObject* stand = Child("Stand", root);
        stand->SetLayer(L::BigDynamic);
        // The centre at half the thickness puts the underside exactly at the root's level, where
        // the parked wheels also touch the ground.
        stand->AddComponent<engine::BoxCollider>(Vec3(1.f, 0.06f, 0.3f), Vec3(0.f, 0.03f, -0.1f));
        vehicle->VehicleSubstrateColider = stand;
        vehicle->Wheels = Child("Wheels", root);

        // The rider's sensor: round the upper body, behind the front wheel.
        GameObject* sensor = Child("RiderSensor", root, Vec3(0.f, model.seatHeight + 0.55f, -0.15f));
        sensor->SetLayer(L::CollisionSensor);
        // The box reaches from 0.2 to 0.9 above the seat. As a trigger on the sensor layer it
        // notices contacts without giving the bike a second solid hull.
        sensor->AddComponent<engine::BoxCollider>(Vec3(0.5f, 0.7f, 0.5f))->SetIsTrigger(true);
        auto* trigger = sensor->AddComponent<BikeTrigger>();
        // Switched off until something activates it, so a parked bike without a rider does not
        // report contacts at the height of an upper body.
        sensor->SetActive(false);
        if (moto) moto->Trigger = trigger;
        if (bike) bike->Trigger = trigger;

        vehicle->VehiclePoints.CenterOfMass = Child("CenterOfMass", root, Vec3(0.f, r + 0.15f, -0.05f));
        vehicle->VehiclePoints.DriverPosition =
            Child("DriverPosition", root, Vec3(0.f, model.seatHeight - clips::kSaddleHipsHeight, -0.15f));
        vehicle->VehiclePoints.TrafficDriverPosition = Child("TrafficDriverPosition", root, Vec3(0.f, r, hb));
        // Entry point 0 on the side of the right axis, 1 on the other.
        for (float side : {1.f, -1.f})
            vehicle->VehiclePoints.EnterFromPositions.emplace_back(Child("EnterFrom", root, Vec3(side * 0.9f, 0.f, -0.1f)));
        vehicle->VehiclePoints.JumpOutPosition = Child("JumpOut", root, Vec3(-1.2f, 0.3f, 0.f));
        vehicle->ExitLeftMinDistance = vehicle->ExitRightMinDistance = 1.f;
        vehicle->ExitUpMinDistance = 1.5f;
        if (bike) bike->metarig = Child("metarig", root, Vec3(0.f, model.seatHeight, -0.15f));

        GameObject* simple = Child("SimpleModel", root);
        vehicle->SimpleModel = simple;
        // The helm is not asked for here, as only the interior's copy is handed over for turning.
        vehicle->BodyRenderers = BuildTwoWheelerLook(*simple, model, meshes, nullptr);

        auto* steering = root.AddComponent<SteeringWheels>();
        for (float z : {hb, -hb}) {
            // About 2 Hz on its share of the weight, damped at half of critical.
            const float travel = 0.2f, target = 0.3f, perWheel = model.mass * 0.5f;
            // The same scheme as the car's wheels, with half the mass on each. For 200 kg a wheel
            // carries 100 kg, which gives a spring of 16000 and a damper of 1300. The rest
            // compression is 0.06 + 9.81 / 160 = 0.121, so the mount lies about 0.079 above the
            // radius.
            const engine::JointSpring spring{perWheel * 160.f, perWheel * 13.f, target};
            const float restCompression = target * travel + perWheel * 9.81f / spring.spring;
            // Both wheels lie on the middle line, so they give no support sideways; that is why
            // the parked bike needs its stand.
            GameObject* w = Child(z > 0.f ? "WheelFront" : "WheelRear", root, Vec3(0.f, r + travel - restCompression, z));
            w->SetLayer(L::BigDynamic);
            auto* wc = w->AddComponent<engine::WheelCollider>();
            wc->SetRadius(r);
            wc->SetSuspensionDistance(travel);
            wc->SetSuspensionSpring(spring);
            wc->SetMass(model.motor ? 15.f : 4.f);
            engine::WheelFrictionCurve side;
            side.extremumSlip = 0.3f;
            side.extremumValue = 1.3f;
            side.asymptoteSlip = 1.f;
            side.asymptoteValue = 0.9f;
            wc->SetSidewaysFriction(side);
            GameObject* modelGo = Child("WheelModel", root, w->transform().LocalPosition());
            Draw(*modelGo, meshes.wheel);
            auto* follower = w->AddComponent<WheelModelFollower>();
            follower->Wheel = wc;
            follower->Model = modelGo;
            // The front wheel is the one with a positive z, and the only one entered for steering.
            if (z > 0.f) steering->Wheels.emplace_back(wc);
        }
    });
}

void RegisterTwoWheelerControllers() {
    engine::Templates::Register(kMotorcycleController, [](GameObject& root) {
        auto* c = root.AddComponent<MotorcycleController>();
        c->ConfigName = "Bike";
        AddEngineSounds(root, *c, 0.5f);
    });
    engine::Templates::Register(kBikeController, [](GameObject& root) {
        auto* c = root.AddComponent<BikeController>();
        c->ConfigName = "Bike";
        c->EngineTorque = 180.f;
        c->Brake = 600.f;
    });
}

// The tank has no model table, so its sizes are written out below. Several of them depend on each
// other: the mass of 12000 and the ten wheels appear again in the suspension.
void RegisterTank() {
    const TankMeshes meshes = BuildTankMeshes();
    // The torque falls in a straight line with speed: 9 at 0, 6 at 30 and 3 at 60. The clamp holds
    // it at 3 beyond that, where the line would otherwise go on down through zero, and at 9 for
    // negative speeds.
    engine::Templates::Register(kTankController, [](GameObject& root) {
        auto* c = root.AddComponent<TankController>();
        c->ConfigName = "Tank";
        // Strong at a standstill, a third of it at the top speed.
        c->EngineTorqueCurve = [](float speed) { return 9.f - 6.f * std::clamp(speed / 60.f, 0.f, 1.f); };
        AddEngineSounds(root, *c, 0.7f);
        // The tank's recipe adds no VehicleSound, unlike those of the cars and motorcycles, so the
        // controller's engine source gets its clip directly. The source is held by a reference
        // that may be empty, hence the test.
        if (auto* engineSound = c->EngineAudioSource.Get()) engineSound->SetClip(engine::AudioSynth::EngineLoop());
    });
    engine::Templates::Register(kTankGunController, [](GameObject& root) {
        auto* gun = root.AddComponent<TankGunController>();
        gun->LauncherPrefab = engine::Templates::Get(content::combat::kLauncher);
    });
    engine::Templates::Register("TankInterior", [](GameObject& root) {
        auto* interior = root.AddComponent<VehicleSpecific>();
        interior->Name = VehicleList::Avalanche;
        interior->MaxLength = 7.f;
        interior->MaxWidth = 3.4f;
        interior->MaxHeight = 2.3f;
        interior->PlayerDriverStatusPosition = Vec3(0.f, 1.2f, 1.5f);
    });
    engine::Templates::Register("TankWreck", [meshes](GameObject& root) {
        BuildWreck(root, 9000.f, Vec3(3.2f, 1.6f, 6.8f), Vec3(0.f, 1.f, 0.f), meshes.wreck);
    });
    engine::Templates::Register(kTank, [meshes](GameObject& root) {
        root.SetLayer(L::BigDynamic);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(12000.f);
        body->SetAngularDrag(0.5f);
        auto* tank = root.AddComponent<DrivableTank>();
        tank->VehicleControllerPrefab = engine::Templates::Get(kTankController);
        tank->VehicleSpecificPrefab = engine::Templates::Get("TankInterior")->GetComponent<VehicleSpecific>();
        tank->GunController = engine::Templates::Get(kTankGunController);
        tank->MaxSpeed = 60.f;
        tank->MaxAcceptableWaterHigh = 1.5f;
        GameObject* statusGo = Child("Status", root);
        statusGo->SetLayer(L::BigDynamic);
        // The box covers the hull from 0.3 to 1.6 above the ground. The turret has a box of its
        // own, since it turns.
        statusGo->AddComponent<engine::BoxCollider>(Vec3(3.4f, 1.3f, 7.f), Vec3(0.f, 0.95f, 0.f));
        auto* status = statusGo->AddComponent<VehicleStatus>();
        status->Health.Max = status->Health.Current = 2000.f;
        status->IsArmored = true;
        status->HitEffect = Game::Character::HitEffectType::Sparks;
        status->DestroyReplace = engine::Templates::Get("TankWreck");
        status->Explosion = engine::Templates::Get(kExplosion);
        status->SmokePoint = Child("SmokePoint", root, Vec3(0.f, 1.6f, -2.8f));
        status->CarSmokes = SmokeStages();
        // Slightly wider and longer than the solid hull, 3.6 by 7.4 against 3.4 by 7, so the
        // volume is met before the armour is.
        AddSource(root, 3.6f, kSourceLift, 2.4f, 7.4f);
        tank->VehiclePoints.CenterOfMass = Child("CenterOfMass", root, Vec3(0.f, 0.7f, 0.f));
        tank->VehiclePoints.DriverPosition = Child("DriverPosition", root, Vec3(0.f, 0.9f, 1.5f));
        tank->VehiclePoints.EnterFromPositions.emplace_back(Child("EnterFrom", root, Vec3(-2.3f, 0.f, 1.f)));
        tank->VehiclePoints.JumpOutPosition = Child("JumpOut", root, Vec3(-2.6f, 0.f, 0.f));
        tank->ExitLeftMinDistance = tank->ExitRightMinDistance = 2.4f;
        GameObject* simple = Child("SimpleModel", root);
        // Left without a mesh on purpose: the hull and tracks below hang from the root, so they
        // stay visible when the simple model is switched off.
        tank->SimpleModel = simple;
        Draw(*Child("Hull", root), meshes.hull);
        Draw(*Child("Tracks", root), meshes.tracks);

        // The turret: its own light body on a hinge about the hull's up axis.
        GameObject* tower = Child("Tower", root, Vec3(0.f, 1.5f, 0.f));
        tower->SetLayer(L::BigDynamic);
        tower->AddComponent<engine::BoxCollider>(Vec3(2.f, 0.7f, 2.8f), Vec3(0.f, 0.35f, -0.2f));
        auto* towerBody = tower->AddComponent<engine::Rigidbody>();
        // Very light next to the hull's 12000 kg, so turning the turret hardly pushes the hull
        // round. The strong angular drag stops it from spinning on.
        towerBody->SetMass(3.f);
        towerBody->SetAngularDrag(4.f);
        auto* hinge = tower->AddComponent<engine::HingeJoint>();
        // Ties the turret to the hull's body, which leaves it free only about the axis below.
        // Without the joint it would be a loose body and fall off.
        hinge->SetConnectedBody(body);
        hinge->SetAxis(Vec3(0.f, 1.f, 0.f));
        hinge->SetUseLimits(true);
        // In degrees: the turret can turn 160 to either side, so 40 degrees at the rear stay out
        // of its reach.
        hinge->SetLimits(engine::JointLimits{-160.f, 160.f});
        Draw(*Child("Look", *tower), meshes.turret);
        // The gun hangs from the turret and so turns with it, while its own rotation remains free
        // for raising and lowering.
        GameObject* barrel = Child("MainGun", *tower, Vec3(0.f, 0.45f, 0.9f));
        Draw(*barrel, meshes.barrel);
        tank->Tower = tower;
        tank->MainGun = barrel;
        // As a child of the barrel the muzzle point follows every turn of turret and gun. At rest
        // it lies at a height of 1.95 and 4.2 ahead of the middle, clear of the hull's front at
        // 3.5.
        tank->MainGunOut = Child("MainGunOut", *barrel, Vec3(0.f, 0.f, 3.3f));
        tank->ExhaustGasPoint = Child("Exhaust", root, Vec3(0.6f, 1.5f, -3.3f));

        // Five road wheels a side under the tracks.
        const float travel = 0.3f, target = 0.3f, perWheel = 12000.f / 10.f;
        // A wheel carries 12000 / 10 = 1200 kg, which gives a spring of 132000 and a damper of
        // 13200. The rest compression is 0.09 + 0.089 = 0.179, so the mounts lie at 0.4 + 0.3 -
        // 0.179 = 0.521. A change to the body's mass or the number of wheels must be carried over
        // here by hand.
        const engine::JointSpring spring{perWheel * 110.f, perWheel * 11.f, target};
        const float restCompression = target * travel + perWheel * 9.81f / spring.spring;
        for (float side : {-1.f, 1.f})
            for (int i = 0; i < 5; ++i) {
                // The wheels run from front to back at 2.6, 1.3, 0, -1.3 and -2.6, evenly about
                // the middle so that the load is shared equally. They enter the left or right list
                // in that order; there is no list of steered wheels.
                const float z = 2.6f - 1.3f * float(i);
                GameObject* w = Child(side < 0.f ? "WheelL" : "WheelR", root,
                                      Vec3(side * 1.45f, 0.4f + travel - restCompression, z));
                w->SetLayer(L::BigDynamic);
                auto* wc = w->AddComponent<engine::WheelCollider>();
                wc->SetRadius(0.4f);
                wc->SetSuspensionDistance(travel);
                wc->SetSuspensionSpring(spring);
                wc->SetMass(80.f);
                // Less sideways grip than a car's tyres, 0.9 at its peak against 1.2, so the long
                // row of wheels can scrub round when the tank turns.
                engine::WheelFrictionCurve grip;
                grip.extremumSlip = 0.4f;
                grip.extremumValue = 0.9f;
                grip.asymptoteSlip = 1.f;
                grip.asymptoteValue = 0.6f;
                wc->SetSidewaysFriction(grip);
                GameObject* modelGo = Child("RoadWheel", root, w->transform().LocalPosition());
                Draw(*modelGo, meshes.roadWheel);
                auto* follower = w->AddComponent<WheelModelFollower>();
                follower->Wheel = wc;
                follower->Model = modelGo;
                (side < 0.f ? tank->WheelCollidersLeft : tank->WheelCollidersRight).emplace_back(wc);
            }
    });
}

// Like the tank, a single vehicle with its sizes written out. It has no wheels, so the skids' box
// is what it stands on.
void RegisterHelicopter() {
    const HelicopterMeshes meshes = BuildHelicopterMeshes();
    engine::Templates::Register("HelicopterInterior", [](GameObject& root) {
        auto* interior = root.AddComponent<HelicopterSpecific>();
        interior->Name = VehicleList::Helicopter;
        interior->MaxLength = 11.f;
        interior->MaxWidth = 2.f;
        interior->MaxHeight = 3.f;
        interior->GetOutAnimationTime = 3.f;
        interior->PlayerDriverStatusPosition = Vec3(-0.4f, 1.3f, 1.2f);
    });
    engine::Templates::Register(kHelicopterController, [](GameObject& root) {
        auto* c = root.AddComponent<HelicopterController>();
        c->ConfigName = "Helicopter";
        c->CameraModeType = Game::Character::Modes::Type::ThirdPersonVehicle;
        using engine::Layers;
        // BigDynamic is among the layers, so the roof of a vehicle counts as ground too. The
        // helicopter's own colliders are on that layer as well.
        c->GroundLayerMask = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                             Layers::Bit(L::ComplexStaticObject) | Layers::Bit(L::BigDynamic);
    });
    engine::Templates::Register(kHelicopterGunController, [](GameObject& root) {
        auto* guns = root.AddComponent<HelicopterGunController>();
        guns->MinigunPrefab = engine::Templates::Get(content::combat::kRifle);
        guns->LauncherPrefab = engine::Templates::Get(content::combat::kLauncher);
        auto* sound = root.AddComponent<engine::AudioSource>();
        sound->spatialBlend = 1.f;
    });
    engine::Templates::Register(kHelicopterWreck, [meshes](GameObject& root) {
        BuildWreck(root, 2000.f, Vec3(2.f, 1.8f, 4.f), Vec3(0.f, 1.3f, 0.3f), meshes.wreck);
    });
    engine::Templates::Register(kHelicopter, [meshes](GameObject& root) {
        root.SetLayer(L::BigDynamic);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(2500.f);
        body->SetAngularDrag(0.5f);
        auto* heli = root.AddComponent<DrivableHelicopter>();
        heli->VehicleControllerPrefab = engine::Templates::Get(kHelicopterController);
        heli->GunController = engine::Templates::Get(kHelicopterGunController);
        heli->MinigunPoint = Child("MinigunPoint", root, Vec3(0.f, 0.55f, 2.2f));
        // In the order left, right, middle, which matters to anything that steps through the
        // points by index.
        for (float x : {-1.05f, 1.05f, 0.f})
            heli->RocketsPoints.emplace_back(Child("RocketPoint", root, Vec3(x, 0.9f, 1.2f)));
        heli->VehicleSpecificPrefab = engine::Templates::Get("HelicopterInterior")->GetComponent<VehicleSpecific>();
        heli->MaxSpeed = 200.f;
        heli->DamagingFromCollision = true;
        GameObject* statusGo = Child("Status", root);
        statusGo->SetLayer(L::BigDynamic);
        // This box covers the cabin only, from 0.65 to 2.35 above the ground; tail and skids get
        // boxes of their own, because one box round everything would fill the empty space beneath
        // the tail.
        statusGo->AddComponent<engine::BoxCollider>(Vec3(1.9f, 1.7f, 3.6f), Vec3(0.f, 1.5f, 0.3f));
        auto* status = statusGo->AddComponent<VehicleStatus>();
        status->Health.Max = status->Health.Current = 600.f;
        status->HitEffect = Game::Character::HitEffectType::Sparks;
        status->DestroyReplace = engine::Templates::Get(kHelicopterWreck);
        status->Explosion = engine::Templates::Get(kExplosion);
        status->SmokePoint = Child("SmokePoint", root, Vec3(0.f, 2.6f, -0.5f));
        status->CarSmokes = SmokeStages();
        // Tail boom and skids.
        GameObject* tail = Child("Tail", root);
        tail->SetLayer(L::BigDynamic);
        // The boom reaches from z = -5.5 to -0.9, so it overlaps the cabin's box, which ends at
        // -1.5, and leaves no gap. Tail and skids have no body of their own and move with the
        // root.
        tail->AddComponent<engine::BoxCollider>(Vec3(0.4f, 0.5f, 4.6f), Vec3(0.f, 1.9f, -3.2f));
        GameObject* skids = Child("Skids", root);
        skids->SetLayer(L::BigDynamic);
        // The underside lies at 0.01, just above the root's level, so the helicopter stands with
        // its root practically on the ground.
        skids->AddComponent<engine::BoxCollider>(Vec3(1.8f, 0.14f, 3.2f), Vec3(0.f, 0.08f, 0.3f));
        // Spans 2.5 ahead and behind the middle: the cabin is covered, but most of the tail is
        // not.
        AddSource(root, 2.f, kSourceLift, 3.f, 5.f);

        heli->VehiclePoints.CenterOfMass = Child("CenterOfMass", root, Vec3(0.f, 1.2f, 0.3f));
        heli->VehiclePoints.DriverPosition = Child("DriverPosition", root, Vec3(-0.4f, 1.f, 1.2f));
        // The same order as the car's points: left, right, then further out, further forward and
        // further back on the left.
        for (const Vec3& p : {Vec3(-1.8f, 0.f, 1.f), Vec3(1.8f, 0.f, 1.f), Vec3(-2.4f, 0.f, 1.f), Vec3(-1.8f, 0.f, 1.8f),
                              Vec3(-1.8f, 0.f, 0.f)})
            heli->VehiclePoints.EnterFromPositions.emplace_back(Child("EnterFrom", root, p));
        heli->VehiclePoints.JumpOutPosition = Child("JumpOut", root, Vec3(-2.2f, 0.5f, 0.5f));
        heli->ExitLeftMinDistance = heli->ExitRightMinDistance = 1.8f;

        // The body stays drawn in flight: its cabin has no model of its own to take over when the
        // simple model is switched off for the pilot (as the tank's hull).
        heli->SimpleModel = Child("SimpleModel", root);
        Draw(*Child("Body", root), meshes.body);
        // Each rotor is an object placed at its hub, so turning it spins the blades on the spot.
        // If the mesh were drawn on the root instead, the whole helicopter would have to turn.
        GameObject* rotor = Child("MainRotor", root, Vec3(0.f, 2.75f, 0.3f));
        Draw(*rotor, meshes.mainRotor);
        heli->BigBlade = rotor;
        GameObject* tailRotor = Child("TailRotor", root, Vec3(0.15f, 2.5f, -5.3f));
        Draw(*tailRotor, meshes.tailRotor);
        heli->SmallBlade = tailRotor;
        auto* blades = root.AddComponent<engine::AudioSource>();
        blades->SetClip(engine::AudioSynth::EngineLoop());
        blades->loop = true;
        blades->spatialBlend = 1.f;
        blades->volume = 0.8f;
    });
}

}  // namespace

// Adds the parts to the object given, so the root should not already carry a car's components. An
// unknown name, or a call before the templates are registered, returns false and leaves the root
// untouched. The name is the plain model name, without the prefix of CarTemplateName.
bool BuildCar(GameObject& root, const std::string& model) {
    auto it = CarRecipes().find(model);
    if (it == CarRecipes().end()) return false;
    it->second(root);
    return true;
}

// Registration and lookup must both go through this function, so that the prefix is written in one
// place only.
std::string CarTemplateName(const std::string& model) { return "Car_" + model; }

// Its prefix differs from the cars', so a car and a two-wheeler may share a model name without one
// template replacing the other.
std::string TwoWheelerTemplateName(const std::string& model) { return "TwoWheeler_" + model; }

// Follows the order of the model table. It reads the table and not the registry, so it gives the
// same names before registration as after it.
std::vector<std::string> CarTemplateNames() {
    std::vector<std::string> out;
    for (const CarModel& m : CarModels()) out.push_back(CarTemplateName(m.name));
    return out;
}

void RegisterVehicleTemplates() {
    // Parts first: the vehicles refer to them.
    RegisterEffects();
    // The controller is shared by all cars, so it is registered once, ahead of the loop over the
    // models.
    RegisterCarController();
    for (const CarModel& m : CarModels()) RegisterCar(m);
    RegisterTwoWheelerControllers();
    for (const TwoWheelerModel& m : TwoWheelerModels()) RegisterTwoWheeler(m);
    RegisterHelicopter();
    RegisterTank();
    RegisterMechTemplates();
}

}  // namespace content::vehicles
