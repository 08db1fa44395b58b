/*
 * Holds the tuning tables of the cars and two-wheelers and turns them, or fixed numbers for the
 * tank and helicopter, into meshes. The shapes are gathered in one mesh builder as boxes given by
 * centre and half extents, with x across, y up and z forward, and each Build call closes one part.
 * The same builder then collects the next part, so the code relies on Build leaving it empty, and
 * the order of Box and Build calls decides which part a box belongs to. Parts that move on their
 * own are modelled around their own origin, the others in the vehicle's space.
 */
#include "content/vehicles/VehicleModels.h"

#include "content/city/CityMeshBuilder.h"
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content::vehicles {

namespace {
using engine::Color;
using engine::Vec3;
using L = Game::Vehicle::VehicleList;

const Color kWhite = Color::White();
const Color kGlass{0.16f, 0.22f, 0.30f};
const Color kDark{0.09f, 0.09f, 0.10f};
const Color kChrome{0.55f, 0.57f, 0.60f};
const Color kHead{1.f, 0.95f, 0.75f};
const Color kTail{0.55f, 0.05f, 0.05f};
const Color kBurnt{0.12f, 0.11f, 0.10f};
}  // namespace

const std::vector<CarModel>& CarModels() {
    // Filled on the first call and kept for the whole run, so references to the list and its
    // entries stay valid. The order matters: the demo scene and the player's garage take the first
    // entry.
    static const std::vector<CarModel> models = [] {
        std::vector<CarModel> m;
        CarModel sedan;
        sedan.name = "Pregunta";
        sedan.list = L::Pregunta;
        sedan.paints = {{0.62f, 0.10f, 0.10f}, {0.15f, 0.25f, 0.55f}, {0.80f, 0.80f, 0.82f}, {0.20f, 0.45f, 0.25f}};
        m.push_back(sedan);

        // Copied from the finished sedan, so the taxi and the police car share its shape, and a
        // later change to the sedan's size reaches them as well. Their paints are replaced, not
        // added to.
        CarModel taxi = sedan;
        taxi.name = "Taxi";
        taxi.list = L::Taxi;
        taxi.roofSign = true;
        taxi.paints = {{0.95f, 0.75f, 0.10f}};
        m.push_back(taxi);

        CarModel police = sedan;
        police.name = "Police";
        police.list = L::Police;
        police.lightBar = true;
        police.maxSpeed = 130.f;
        police.health = 500.f;
        police.paints = {{0.12f, 0.14f, 0.20f}};
        m.push_back(police);

        // Starts from the struct's defaults, not from the sedan; whatever is not set here, such as
        // the width, comes from there.
        CarModel sports;
        sports.name = "SkyRay";
        sports.list = L::SkyRay;
        sports.length = 4.3f;
        sports.height = 1.15f;
        sports.cabinFront = 0.1f;
        sports.cabinBack = -1.1f;
        sports.cabinHeight = 0.45f;
        sports.groundClearance = 0.3f;
        sports.mass = 1250.f;
        sports.maxSpeed = 160.f;
        sports.acceleration = 1.3f;
        sports.health = 300.f;
        sports.paints = {{0.85f, 0.35f, 0.05f}, {0.90f, 0.90f, 0.90f}, {0.10f, 0.10f, 0.12f}};
        m.push_back(sports);

        CarModel jeep;
        jeep.name = "Jeep";
        jeep.list = L::Jeep;
        jeep.length = 4.2f;
        jeep.width = 2.0f;
        jeep.height = 1.85f;
        jeep.cabinFront = 0.4f;
        jeep.cabinBack = -1.9f;
        jeep.cabinHeight = 0.5f;
        jeep.groundClearance = 0.5f;
        jeep.wheelRadius = 0.45f;
        jeep.mass = 1900.f;
        jeep.maxSpeed = 100.f;
        jeep.health = 550.f;
        jeep.paints = {{0.30f, 0.36f, 0.22f}, {0.45f, 0.35f, 0.25f}, {0.15f, 0.15f, 0.15f}};
        m.push_back(jeep);

        CarModel van;
        van.name = "Van";
        van.list = L::Van;
        van.length = 5.0f;
        van.width = 2.0f;
        van.height = 2.1f;
        van.cabinFront = 1.5f;
        van.cabinBack = -2.4f;
        van.cabinHeight = 0.55f;
        van.groundClearance = 0.4f;
        van.wheelRadius = 0.4f;
        van.mass = 2300.f;
        van.maxSpeed = 90.f;
        van.acceleration = 0.9f;
        van.health = 600.f;
        van.paints = {{0.85f, 0.85f, 0.85f}, {0.25f, 0.40f, 0.60f}};
        m.push_back(van);
        return m;
    }();
    return models;
}

CarMeshes BuildCarMeshes(const CarModel& c) {
    city::CityMeshBuilder b;
    const float hl = c.length * 0.5f, hw = c.width * 0.5f;
    const float bodyBottom = c.groundClearance;
    // cabinHeight is a share of the span between ground clearance and roof, not of the full
    // height. For the sedan that span is 1.1, so the body ends at 0.35 + 0.4 * 1.1 = 0.79 and the
    // cabin takes the rest up to 1.45.
    const float bodyTop = c.height * (1.f - c.cabinHeight) + c.groundClearance * c.cabinHeight;
    const float roof = c.height;
    // Body: the lower box and the cabin, both white so the paint shows.
    b.Box({0.f, (bodyBottom + bodyTop) * 0.5f, 0.f}, {hw, (bodyTop - bodyBottom) * 0.5f, hl}, 0.f, kWhite);
    // Middle and half length of the cabin: 0.35 and -1.2 give -0.425 and 0.775, so it sits behind
    // the car's centre.
    const float cz = (c.cabinFront + c.cabinBack) * 0.5f, chz = (c.cabinFront - c.cabinBack) * 0.5f;
    // The cabin is a roof on four pillars with its side and rear windows down, so the driver
    // shows from the street and from the chase view.
    const float roofThick = 0.08f, pillar = 0.09f;
    // Centred half its thickness below the roof line, so the top face meets the model's height
    // exactly.
    b.Box({0.f, roof - roofThick * 0.5f, cz}, {hw - 0.08f, roofThick * 0.5f, chz}, 0.f, kWhite);
    // The pillars fill the gap between body and roof slab: on the sedan from 0.79 to 1.37, hence
    // centre 1.08 and half height 0.29.
    const float py = (bodyTop + roof - roofThick) * 0.5f, phy = (roof - roofThick - bodyTop) * 0.5f;
    // Each pillar is pulled in by its own half size, which keeps its outer faces flush with the
    // edges of the roof slab.
    for (float sx : {-1.f, 1.f})
        for (float z : {c.cabinFront - pillar, c.cabinBack + pillar})
            b.Box({sx * (hw - 0.08f - pillar * 0.5f), py, z}, {pillar * 0.5f, phy, pillar}, 0.f, kWhite);
    CarMeshes out;
    // Closed before any dark part is added, because the paint tints this whole mesh.
    out.body = b.Build(c.name + "Body");

    // Windows just proud of the cabin, bumpers, lights and the roof extras.
    const float wy = (bodyTop + roof) * 0.5f + 0.03f, why = (roof - bodyTop) * 0.5f - 0.1f;
    // The windscreen. On the sedan it runs from 0.92 to 1.38 in height and stops 0.15 short of
    // either side of the body.
    b.Box({0.f, wy, c.cabinFront - 0.05f}, {hw - 0.15f, why, 0.02f}, 0.f, kGlass);
    // Seat backs and the wheel in front of the driver.
    for (float sx : {-0.4f, 0.4f}) b.Box({sx, bodyTop + 0.2f, -0.42f}, {0.22f, 0.3f, 0.06f}, 0.f, kDark);
    b.Box({-0.4f, bodyTop + 0.05f, 0.25f}, {0.17f, 0.17f, 0.03f}, 0.f, kDark);
    // The sign is used in two ways: along z it sets a bumper at the front or rear, along x a tail
    // lamp on the left or right.
    for (float s : {-1.f, 1.f}) {
        b.Box({0.f, bodyBottom + 0.12f, s * (hl + 0.04f)}, {hw, 0.1f, 0.05f}, 0.f, kDark);
        b.Box({-0.62f * hw, bodyTop - 0.15f, hl + 0.01f}, {0.18f, 0.07f, 0.02f}, 0.f, kHead);
        b.Box({0.62f * hw, bodyTop - 0.15f, hl + 0.01f}, {0.18f, 0.07f, 0.02f}, 0.f, kHead);
        b.Box({s * 0.62f * hw, bodyTop - 0.15f, -hl - 0.01f}, {0.16f, 0.06f, 0.02f}, 0.f, kTail);
    }
    b.Box({0.f, bodyBottom + 0.3f, hl + 0.02f}, {0.35f, 0.1f, 0.02f}, 0.f, kChrome);
    if (c.lightBar) {
        // Both lamps are centred their own half height above the roof, so they rest on it; red is
        // on the negative x side, blue on the other.
        b.Box({-0.3f, roof + 0.08f, cz}, {0.28f, 0.08f, 0.12f}, 0.f, Color{0.85f, 0.1f, 0.1f});
        b.Box({0.3f, roof + 0.08f, cz}, {0.28f, 0.08f, 0.12f}, 0.f, Color{0.1f, 0.25f, 0.9f});
    }
    if (c.roofSign) b.Box({0.f, roof + 0.1f, cz}, {0.35f, 0.1f, 0.12f}, 0.f, Color{1.f, 0.98f, 0.85f}, kDark);
    out.details = b.Build(c.name + "Details");

    // A front door: from the hinge (z = 0) backwards, on the x = 0 plane.
    const float doorLength = std::min(1.1f, c.cabinFront - c.cabinBack - 0.3f);
    // The box is shifted back by half its length so that its front edge lies on the hinge and
    // turning the door about its origin swings it open. The length is capped at 1.1: the sedan's
    // cabin would allow 1.25 and gets 1.1, while the SkyRay's allows only 0.9. In height it starts
    // 0.1 above the body's underside and ends level with its top.
    b.Box({0.f, (bodyBottom + bodyTop) * 0.5f + 0.05f, -doorLength * 0.5f},
          {0.05f, (bodyTop - bodyBottom) * 0.5f - 0.05f, doorLength * 0.5f}, 0.f, kWhite);
    out.door = b.Build(c.name + "Door");

    const float r = c.wheelRadius;
    // The rotation lays the cylinder's own y axis along x, the axle.
    engine::Mat4 t = glm::rotate(engine::Mat4(1.f), glm::radians(90.f), Vec3{0.f, 0.f, 1.f});
    // glm multiplies the scale on the right, so it acts first, on the upright cylinder: x and z
    // set the diameter and y the width. Scaling after the turn would flatten the wheel along the
    // wrong axis.
    t = glm::scale(t, Vec3{2.f * r, 0.13f, 2.f * r});
    b.Append(*engine::Mesh::Cylinder(), t, kDark);
    engine::Mat4 hub = glm::rotate(engine::Mat4(1.f), glm::radians(90.f), Vec3{0.f, 0.f, 1.f});
    // Half the tyre's diameter but slightly wider, 0.14 against 0.13, so its faces stand out of
    // the tyre instead of being hidden inside it.
    hub = glm::scale(hub, Vec3{r, 0.14f, r});
    b.Append(*engine::Mesh::Cylinder(), hub, kChrome);
    out.wheel = b.Build(c.name + "Wheel");

    // Modelled around its own origin, so whoever places it decides where on the car it goes.
    b.Box({0.f, 0.f, 0.f}, {0.17f, 0.07f, 0.03f}, 0.f, Color{1.f, 0.15f, 0.1f});
    out.taillight = b.Build(c.name + "Taillight");

    b.Box({0.f, (bodyBottom + bodyTop) * 0.5f, 0.f}, {hw, (bodyTop - bodyBottom) * 0.5f, hl}, 0.f, kBurnt);
    // The open cabin becomes one solid block that looks caved in: on the sedan it rests on the
    // body at 0.79 and ends at 1.25, 0.2 below the intact roof.
    b.Box({0.f, (bodyTop + roof) * 0.5f - 0.1f, cz}, {hw - 0.1f, (roof - bodyTop) * 0.5f - 0.1f, chz}, 0.f,
          Color{0.18f, 0.16f, 0.15f});
    out.wreck = b.Build(c.name + "Wreck");
    return out;
}

const std::vector<TwoWheelerModel>& TwoWheelerModels() {
    // Built once, like the cars. The first entry stands in the demo garage and the last in the
    // demo yard, and the parking places cycle through all of them.
    static const std::vector<TwoWheelerModel> models = [] {
        std::vector<TwoWheelerModel> m;
        TwoWheelerModel sport;
        sport.name = "ShadowFighter";
        sport.list = L::ShadowFighter;
        sport.maxSpeed = 170.f;
        sport.acceleration = 1.2f;
        sport.paints = {{0.10f, 0.10f, 0.12f}, {0.75f, 0.12f, 0.10f}, {0.95f, 0.75f, 0.10f}};
        m.push_back(sport);
        TwoWheelerModel cross;
        cross.name = "MotoCrosser";
        cross.list = L::MotoCrosser;
        cross.wheelbase = 1.4f;
        cross.wheelRadius = 0.36f;
        cross.seatHeight = 0.95f;
        cross.maxSpeed = 130.f;
        cross.paints = {{0.95f, 0.45f, 0.08f}, {0.15f, 0.55f, 0.20f}, {0.15f, 0.35f, 0.80f}};
        m.push_back(cross);
        TwoWheelerModel bike;
        bike.name = "Bike";
        bike.list = L::Bike;
        // Selects the frame branch, the thin tyres and the large hub in BuildTwoWheelerMeshes.
        bike.motor = false;
        bike.wheelbase = 1.05f;
        bike.wheelRadius = 0.34f;
        bike.seatHeight = 0.9f;
        bike.maxSpeed = 40.f;
        bike.health = 80.f;
        bike.paints = {{0.80f, 0.10f, 0.15f}, {0.10f, 0.45f, 0.75f}, {0.95f, 0.95f, 0.95f}};
        m.push_back(bike);
        return m;
    }();
    return models;
}

TwoWheelerMeshes BuildTwoWheelerMeshes(const TwoWheelerModel& c) {
    city::CityMeshBuilder b;
    // The origin lies midway between the axles, so the rear axle is at -hb and the front one at
    // hb, both at height r.
    const float hb = c.wheelbase * 0.5f, r = c.wheelRadius;
    TwoWheelerMeshes out;
    if (c.motor) {
        // Fuel tank and tail, the painted parts; the engine block and seat below and behind.
        b.Box({0.f, c.seatHeight - 0.05f, 0.22f}, {0.17f, 0.12f, 0.3f}, 0.f, kWhite);
        b.Box({0.f, c.seatHeight - 0.02f, -hb + 0.15f}, {0.12f, 0.08f, 0.28f}, 0.f, kWhite);
        b.Box({0.f, r + 0.25f, hb - 0.2f}, {0.1f, 0.2f, 0.08f}, 0.f, kWhite);  // fairing
        // Closes the painted parts; the boxes that follow go into the unpainted frame mesh.
        out.body = b.Build(c.name + "Body");
        b.Box({0.f, r + 0.12f, 0.f}, {0.16f, 0.2f, 0.35f}, 0.f, kChrome);        // engine
        b.Box({0.f, c.seatHeight + 0.06f, -0.2f}, {0.15f, 0.05f, 0.3f}, 0.f, kDark);  // seat
        // The fork, upright from axle height to seat height: 0.33 to 0.85 on the default sizes,
        // just behind the front axle.
        b.Box({0.f, (r + c.seatHeight) * 0.5f, hb - 0.12f}, {0.03f, (c.seatHeight - r) * 0.5f, 0.03f}, 0.f, kChrome);
        // Centre and half length are both half of hb, so exhaust and swing arm reach exactly from
        // the rear axle to the middle of the machine.
        b.Box({0.09f, r + 0.05f, -hb * 0.5f}, {0.04f, 0.04f, hb * 0.5f}, 0.f, kChrome);  // exhaust
        b.Box({0.f, r + 0.05f, -hb * 0.5f}, {0.03f, 0.03f, hb * 0.5f}, 0.f, kDark);    // swing arm
        b.Box({0.f, c.seatHeight - 0.05f, hb - 0.05f}, {0.07f, 0.06f, 0.03f}, 0.f, kHead);
    } else {
        // The diamond frame, painted; saddle, crank and fork fixed.
        const float top = c.seatHeight - 0.1f;
        // Level and upright bars stand in for the slanted tubes. With the Bike's numbers the top
        // bar is at 0.8 and the seat post spans 0.34 to 0.8, from axle height up to it.
        b.Box({0.f, top, 0.05f}, {0.025f, 0.025f, hb * 0.6f}, 0.f, kWhite);
        b.Box({0.f, (r + top) * 0.5f, -0.12f}, {0.025f, (top - r) * 0.5f, 0.025f}, 0.f, kWhite);
        b.Box({0.f, (r + top) * 0.5f + 0.05f, 0.22f}, {0.025f, 0.025f, 0.28f}, 0.f, kWhite);
        b.Box({0.f, r, -hb * 0.5f}, {0.02f, 0.02f, hb * 0.5f}, 0.f, kWhite);
        out.body = b.Build(c.name + "Body");
        b.Box({0.f, c.seatHeight, -0.15f}, {0.07f, 0.03f, 0.12f}, 0.f, kDark);
        b.Box({0.f, r, -0.05f}, {0.1f, 0.06f, 0.06f}, 0.f, kChrome);
        // The extra 0.05 lets the fork reach past both the axle and the top bar: 0.29 to 0.85 on
        // the Bike.
        b.Box({0.f, (r + top) * 0.5f, hb - 0.1f}, {0.02f, (top - r) * 0.5f + 0.05f, 0.02f}, 0.f, kChrome);
    }
    // Shared by both branches, each of which leaves only its unpainted parts in the builder by
    // now.
    out.frame = b.Build(c.name + "Frame");
    // The helm sits at its pivot (local zero): a bar across and the grips.
    b.Box({0.f, 0.f, 0.f}, {0.36f, 0.02f, 0.02f}, 0.f, kChrome);
    // The grips run from 0.26 to 0.38 on each side, 0.02 past the end of the bar, and are thicker
    // than it, so they enclose its ends.
    for (float s : {-1.f, 1.f}) b.Box({s * 0.32f, 0.f, 0.f}, {0.06f, 0.03f, 0.03f}, 0.f, kDark);
    out.helm = b.Build(c.name + "Helm");
    const float tyre = c.motor ? 0.12f : 0.05f;
    engine::Mat4 t = glm::rotate(engine::Mat4(1.f), glm::radians(90.f), Vec3{0.f, 0.f, 1.f});
    t = glm::scale(t, Vec3{2.f * r, tyre, 2.f * r});
    b.Append(*engine::Mesh::Cylinder(), t, kDark);
    engine::Mat4 hub = glm::rotate(engine::Mat4(1.f), glm::radians(90.f), Vec3{0.f, 0.f, 1.f});
    // A motorcycle's hub covers half the wheel's diameter. A bicycle's covers 1.7 of 2 radii,
    // which leaves a dark rim of about 0.05 on the 0.34 wheel. The added 0.01 again keeps the
    // hub's faces outside the tyre.
    hub = glm::scale(hub, Vec3{c.motor ? r : r * 1.7f, tyre + 0.01f, c.motor ? r : r * 1.7f});
    b.Append(*engine::Mesh::Cylinder(), hub, kChrome);
    out.wheel = b.Build(c.name + "Wheel");
    // One block as long as the wheelbase, without wheels; it starts 0.02 below axle height.
    b.Box({0.f, r + 0.2f, 0.f}, {0.18f, 0.22f, hb}, 0.f, kBurnt);
    out.wreck = b.Build(c.name + "Wreck");
    return out;
}

TankMeshes BuildTankMeshes() {
    city::CityMeshBuilder b;
    const Color olive{0.30f, 0.36f, 0.20f}, darkOlive{0.22f, 0.27f, 0.15f};
    TankMeshes out;
    // The hull floats from 0.6 to 1.5; the ground contact is left to the tracks.
    b.Box({0.f, 1.05f, 0.f}, {1.25f, 0.45f, 3.3f}, 0.f, olive);
    b.Box({0.f, 1.35f, 2.9f}, {1.2f, 0.15f, 0.5f}, 0.f, darkOlive);
    b.Box({0.f, 1.55f, -2.9f}, {0.9f, 0.1f, 0.35f}, 0.f, kDark);  // engine deck
    out.hull = b.Build("TankHull");
    for (float s : {-1.f, 1.f}) {
        // The inner faces lie at 1.15, 0.1 inside the hull's side at 1.25, so no gap shows between
        // track and hull.
        b.Box({s * 1.45f, 0.55f, 0.f}, {0.3f, 0.5f, 3.5f}, 0.f, kDark);
        b.Box({s * 1.45f, 1.08f, 0.f}, {0.32f, 0.04f, 3.45f}, 0.f, darkOlive);  // fender
    }
    out.tracks = b.Build("TankTracks");
    // Turret space begins here: the box stands on local zero, the plane on which it turns.
    b.Box({0.f, 0.35f, -0.2f}, {1.f, 0.35f, 1.4f}, 0.f, olive);
    b.Box({0.f, 0.75f, -0.6f}, {0.3f, 0.08f, 0.3f}, 0.f, darkOlive);  // hatch
    out.turret = b.Build("TankTurret");
    // The barrel starts at its origin and runs 3.2 forward, so pitching it about that point raises
    // the muzzle and leaves the rear end in place.
    b.Box({0.f, 0.f, 1.6f}, {0.1f, 0.1f, 1.6f}, 0.f, darkOlive);
    b.Box({0.f, 0.f, 3.15f}, {0.14f, 0.14f, 0.12f}, 0.f, kDark);
    out.barrel = b.Build("TankBarrel");
    engine::Mat4 t = glm::rotate(engine::Mat4(1.f), glm::radians(90.f), Vec3{0.f, 0.f, 1.f});
    t = glm::scale(t, Vec3{0.8f, 0.5f, 0.8f});
    b.Append(*engine::Mesh::Cylinder(), t, kChrome);
    out.roadWheel = b.Build("TankRoadWheel");
    b.Box({0.f, 1.f, 0.f}, {1.6f, 0.8f, 3.4f}, 0.f, kBurnt);
    // The turret again at its former size, but in the hull's space and sunk 0.15 into it, because
    // the wreck is a single mesh that no longer turns.
    b.Box({0.f, 2.f, -0.2f}, {1.f, 0.35f, 1.4f}, 0.f, kBurnt);
    out.wreck = b.Build("TankWreck");
    return out;
}

HelicopterMeshes BuildHelicopterMeshes() {
    city::CityMeshBuilder b;
    // These colours go straight into the vertices; unlike the cars, the helicopter has no white
    // part for a paint to tint.
    const Color body{0.15f, 0.30f, 0.55f}, stripe{0.9f, 0.9f, 0.9f};
    b.Box({0.f, 1.5f, 0.3f}, {0.95f, 0.85f, 1.8f}, 0.f, body);
    b.Box({0.f, 1.7f, 2.05f}, {0.8f, 0.6f, 0.25f}, 0.f, kGlass);
    // The side panes stand 0.03 outside the cabin wall, and the stripe below is 0.02 larger than
    // the cabin; flush faces would compete with the wall when drawn.
    for (float s : {-1.f, 1.f}) b.Box({s * 0.96f, 1.75f, 0.9f}, {0.02f, 0.35f, 0.6f}, 0.f, kGlass);
    b.Box({0.f, 1.05f, 0.3f}, {0.97f, 0.06f, 1.82f}, 0.f, stripe);
    // The boom reaches from -5.5 to -0.9 and so overlaps the cabin, whose rear is at -1.5.
    b.Box({0.f, 1.9f, -3.2f}, {0.18f, 0.22f, 2.3f}, 0.f, body);
    b.Box({0.f, 2.5f, -5.3f}, {0.08f, 0.6f, 0.3f}, 0.f, body);
    b.Box({0.f, 2.5f, 0.3f}, {0.2f, 0.2f, 0.2f}, 0.f, kDark);
    for (float s : {-1.f, 1.f}) {
        b.Box({s * 0.8f, 0.08f, 0.3f}, {0.06f, 0.06f, 1.6f}, 0.f, kDark);
        // The struts span 0.1 to 0.7, which buries their ends in the skid below and the cabin
        // floor at 0.65.
        b.Box({s * 0.8f, 0.4f, 1.1f}, {0.04f, 0.3f, 0.04f}, 0.f, kDark);
        b.Box({s * 0.8f, 0.4f, -0.5f}, {0.04f, 0.3f, 0.04f}, 0.f, kDark);
    }
    HelicopterMeshes out;
    out.body = b.Build("HelicopterBody");
    // Two crossed bars centred on the origin, each 10.4 long and thin in y, so the rotor spins in
    // place about its up axis.
    b.Box({0.f, 0.f, 0.f}, {0.18f, 0.03f, 5.2f}, 0.f, kDark);
    b.Box({0.f, 0.f, 0.f}, {5.2f, 0.03f, 0.18f}, 0.f, kDark);
    out.mainRotor = b.Build("HelicopterRotor");
    // Here the thin side is x, so the blades lie in the upright plane along the boom and turn
    // about x.
    b.Box({0.f, 0.f, 0.f}, {0.03f, 0.7f, 0.08f}, 0.f, kDark);
    b.Box({0.f, 0.f, 0.f}, {0.03f, 0.08f, 0.7f}, 0.f, kDark);
    out.tailRotor = b.Build("HelicopterTailRotor");
    // The cabin sits 0.1 lower than the intact one, and skids, glass and rotors are left out.
    b.Box({0.f, 1.4f, 0.3f}, {0.95f, 0.8f, 1.8f}, 0.f, kBurnt);
    b.Box({0.f, 1.8f, -3.f}, {0.18f, 0.22f, 2.f}, 0.f, kBurnt);
    out.wreck = b.Build("HelicopterWreck");
    return out;
}

}  // namespace content::vehicles
