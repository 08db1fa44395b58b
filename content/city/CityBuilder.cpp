/*
 * Turns a generated city layout into scene objects: drawn meshes, box colliders, triggers and the
 * separate objects for props, trees, metro stations and places. A scene builder walks the layout
 * list by list; the ground, streets, buildings, walls and ramps paint boxes and quads into one
 * mesh builder per sector, and a last step turns these into static renderers. Colours live in the
 * vertices, so a single white material serves the opaque geometry and a second, transparent one
 * the water. Drawing and collision are made separately from the same strips and rectangles, so a
 * change of shape has to be made in both. The end of the code picks a street worth looking at and
 * registers a scene that shows it with a sun and a camera.
 */
#include "content/city/CityBuilder.h"

#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/city/CityMeshBuilder.h"
#include "content/city/CitySector.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "core/PseudoDynamicObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "hud/Metro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace content::city {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// --- palette ---
constexpr Color kAsphalt{0.16f, 0.16f, 0.17f};
constexpr Color kMarkingWhite{0.88f, 0.88f, 0.84f};
constexpr Color kMarkingYellow{0.90f, 0.72f, 0.18f};
constexpr Color kSidewalk{0.62f, 0.61f, 0.58f};
constexpr Color kKerb{0.44f, 0.44f, 0.44f};
constexpr Color kLot{0.52f, 0.49f, 0.45f};
constexpr Color kGrass{0.24f, 0.46f, 0.19f};
constexpr Color kParking{0.24f, 0.24f, 0.25f};
constexpr Color kGroundGrass{0.30f, 0.44f, 0.22f};
constexpr Color kConcrete{0.55f, 0.55f, 0.53f};
constexpr Color kRiverBed{0.12f, 0.16f, 0.16f};
// The alpha of 0.82 takes effect through the transparent water material, so this colour belongs in
// the water mesh and not in the sector chunks.
constexpr Color kWater{0.10f, 0.30f, 0.42f, 0.82f};
constexpr Color kRoof{0.30f, 0.30f, 0.32f};
constexpr Color kGlass{0.12f, 0.18f, 0.28f};
constexpr Color kShopGlass{0.30f, 0.38f, 0.45f};
constexpr Color kRailing{0.35f, 0.37f, 0.40f};
constexpr std::array<Color, 8> kFacades{
    Color{0.78f, 0.70f, 0.56f}, Color{0.60f, 0.32f, 0.25f}, Color{0.60f, 0.62f, 0.65f}, Color{0.85f, 0.84f, 0.80f},
    Color{0.35f, 0.45f, 0.55f}, Color{0.75f, 0.62f, 0.42f}, Color{0.32f, 0.34f, 0.38f}, Color{0.55f, 0.50f, 0.36f}};
constexpr Color kHospital{0.92f, 0.92f, 0.92f};
constexpr Color kHospitalCross{0.80f, 0.10f, 0.10f};
constexpr Color kPolice{0.34f, 0.40f, 0.56f};
constexpr Color kPoliceStripe{0.10f, 0.20f, 0.70f};

constexpr float kRoadY = 0.04f;     // drawn just above the ground it lies on
// 0.04 above the asphalt, so that paint and road don't share a plane and flicker.
constexpr float kMarkingY = 0.08f;
// Height of one storey; it sets both the number of window rows and their spacing.
constexpr float kFloor = 3.5f;

// Layout points are flat: their y is the world's z, and the height is given apart.
Vec3 At(Vec2 p, float y) { return {p.x, y, p.y}; }
// A quarter turn that keeps the length: (1, 0) becomes (0, 1), so a road along +x has its positive
// side toward +z.
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

// A flat rectangle on the ground along direction d.
void Flat(CityMeshBuilder& m, Vec2 center, Vec2 d, float halfAlong, float halfAcross, float y, const Color& c) {
    // The corners run round the rectangle, a and b on the negative side, e and f on the positive
    // one. With d = (0, 1), along is world z and across is world x, which is why callers pass half
    // the depth first and half the width second.
    const Vec2 n = Perp(d);
    const Vec2 a = center - d * halfAlong - n * halfAcross, b = center + d * halfAlong - n * halfAcross;
    const Vec2 e = center + d * halfAlong + n * halfAcross, f = center - d * halfAlong + n * halfAcross;
    m.Quad(At(a, y), At(b, y), At(e, y), At(f, y), {0.f, 1.f, 0.f}, c);
}

// Box takes a centre and half sizes. The strip's width goes on the box's x and its length on z,
// and the yaw then turns z onto the strip's direction. Collider below uses the same axes but full
// sizes.
void SlabBox(CityMeshBuilder& m, const Strip& s, float bottom, float top, const Color& topColor, const Color& sides) {
    const Vec2 c = s.Center();
    m.Box({c.x, (bottom + top) * 0.5f, c.y}, {s.halfWidth, (top - bottom) * 0.5f, s.Length() * 0.5f}, s.YawDegrees(),
          topColor, sides);
}

// The first miss may just mean that the physics layers aren't registered yet, so they are
// registered and the name is tried again. A name still unknown gives a warning and the default
// layer, so the caller gets a usable index either way.
int LayerNamed(const char* name) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) {
        engine::RegisterPhysicsLayers();
        layer = engine::Layers::NameToLayer(name);
    }
    if (layer < 0) {
        engine::Log::Warning("City: no layer named {}", name);
        return engine::Layers::kDefault;
    }
    return layer;
}

constexpr float kRampThickness = 0.6f;

// The pose of a slipway's slab: its forward axis runs up the slope.
struct RampPose {
    Vec3 center{0.f};
    engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 size{0.f};
    Vec3 up{0.f, 1.f, 0.f};
};

// The slab is as long as the slope, not as its plan: 4 along the ground and a rise of 3 give a
// length of 5. The two ends must not coincide, since a slope of zero length can't be normalized.
RampPose PoseOf(const Ramp& r) {
    const Vec2 a = r.area.a, b = r.area.b;
    const Vec3 slope{b.x - a.x, r.high - r.low, b.y - a.y};
    RampPose p;
    p.rotation = engine::math::LookRotation(glm::normalize(slope));
    p.up = p.rotation * Vec3{0.f, 1.f, 0.f};
    p.size = {r.area.halfWidth * 2.f, kRampThickness, glm::length(slope)};
    const Vec2 mid = r.area.Center();
    // The midpoint of the slope lies on the surface, so the centre moves down by half the
    // thickness along the slab's own up. The top face then meets the low and high edges exactly;
    // moving straight down would shift it on a slope.
    p.center = Vec3{mid.x, (r.low + r.high) * 0.5f, mid.y} - p.up * (kRampThickness * 0.5f);
    return p;
}

// Looked up once when the scene builder is constructed, so that the loops over props and trees
// don't search by name for every object.
struct Layers {
    int simpleStatic = LayerNamed("SimpleStaticObject");
    int complexStatic = LayerNamed("ComplexStaticObject");
    int smallDynamic = LayerNamed("SmallDynamic");
    int water = LayerNamed("Water");
};

// Draw-once meshes shared by every copy of a street prop or tree, painted in their vertices.
struct PropMeshes {
    std::shared_ptr<engine::Mesh> lamp, bench, hydrant, bin, tree;

    // One builder makes the five meshes in turn, which relies on Build leaving it empty for the
    // next. The shapes stand on y = 0, so a copy can be placed straight at its ground position.
    PropMeshes() {
        CityMeshBuilder b;
        const Color metal{0.25f, 0.27f, 0.30f};
        // Centre 3 and half height 3 stand the post from 0 to 6, the height of the lamp's collider
        // in Props.
        b.Box({0.f, 3.f, 0.f}, {0.08f, 3.f, 0.08f}, 0.f, metal);
        b.Box({0.f, 5.95f, 0.7f}, {0.05f, 0.05f, 0.7f}, 0.f, metal);
        b.Box({0.f, 5.85f, 1.35f}, {0.25f, 0.1f, 0.4f}, 0.f, Color{1.f, 0.93f, 0.7f}, metal);
        lamp = b.Build("Lamp");
        const Color wood{0.50f, 0.33f, 0.18f};
        b.Box({0.f, 0.45f, 0.f}, {0.9f, 0.04f, 0.25f}, 0.f, wood);
        b.Box({0.f, 0.75f, -0.23f}, {0.9f, 0.25f, 0.03f}, 0.f, wood);
        for (float x : {-0.75f, 0.75f}) b.Box({x, 0.21f, 0.f}, {0.05f, 0.21f, 0.22f}, 0.f, metal);
        bench = b.Build("Bench");
        const Color red{0.75f, 0.10f, 0.08f};
        b.Box({0.f, 0.35f, 0.f}, {0.15f, 0.35f, 0.15f}, 0.f, red);
        b.Box({0.f, 0.45f, 0.f}, {0.22f, 0.06f, 0.08f}, 0.f, red);
        b.Box({0.f, 0.74f, 0.f}, {0.1f, 0.04f, 0.1f}, 0.f, red);
        hydrant = b.Build("Hydrant");
        b.Box({0.f, 0.45f, 0.f}, {0.27f, 0.45f, 0.27f}, 0.f, Color{0.22f, 0.36f, 0.26f});
        bin = b.Build("Bin");
        // A tree 7.5 units high with a crown of radius 2.7; copies are scaled to their size.
        b.Box({0.f, 2.5f, 0.f}, {0.18f, 2.5f, 0.18f}, 0.f, Color{0.36f, 0.25f, 0.15f});
        const auto sphere = engine::Mesh::Sphere();
        // The crown is centred at 5.3 and is 4.4 high, so its top comes to 5.3 + 2.2 = 7.5; its
        // width of 5.4 gives the radius of 2.7. Trees divides by these two numbers, so they must
        // change together.
        b.Append(*sphere,
                 glm::scale(glm::translate(engine::Mat4(1.f), Vec3{0.f, 5.3f, 0.f}), Vec3{5.4f, 4.4f, 5.4f}),
                 Color{0.20f, 0.42f, 0.16f});
        tree = b.Build("Tree");
    }
};

// The mesh field points at a member of PropMeshes and doesn't own it, so a spec must not outlive
// the builder's meshes.
struct PropSpec {
    const std::shared_ptr<engine::Mesh>* mesh;
    Vec3 colliderSize;
    float mass;
    const char* name;
};

// Used for a single build. It keeps a reference to the layout, so the caller must hold the layout
// alive until Build returns.
class CitySceneBuilder {
public:
    explicit CitySceneBuilder(const CityLayout& city) : city_(city) {}

    // The root comes first because Child falls back to it as parent, and the three groups and both
    // materials must exist before the steps that use them. Flush has to stay last: geometry added
    // to a chunk after it would never be drawn.
    GameObject* Build(std::shared_ptr<const CityLayout> shared) {
        root_ = GameObject::Create("City");
        // The map component shares ownership of the layout, so the layout lives on with the city
        // after the builder is gone.
        root_->AddComponent<CityMap>(std::move(shared));
        statics_ = Child("Static");
        colliders_ = Child("Colliders");
        streamed_ = Child("Streamed");

        material_ = engine::Material::Create(Color::White(), engine::ShaderKind::Lit, "City");
        waterMaterial_ = engine::Material::Create(Color::White(), engine::ShaderKind::Lit, "CityWater");
        waterMaterial_->blend = engine::BlendMode::Transparent;

        Ground();
        Streets();
        Sidewalks();
        Buildings();
        Walls();
        Water();
        Ramps();
        Metro();
        Props();
        Trees();
        Places();
        Flush();
        return root_;
    }

private:
    GameObject* Child(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, &(parent ? parent : root_)->transform());
    }
    // The point decides for the whole shape, so a long road goes into the sector of its centre
    // even where it crosses others. A negative index, for a point outside the sectors, falls back
    // to sector 0. The chunk is created on first use.
    CityMeshBuilder& Chunk(Vec2 p) { return chunks_[std::max(0, SectorOf(p))]; }

    // A static box collider for a strip between two heights.
    GameObject* Collider(const std::string& name, const Strip& s, float bottom, float top, int layer) {
        GameObject* go = Child(name, colliders_);
        const Vec2 c = s.Center();
        go->transform().SetPosition({c.x, (bottom + top) * 0.5f, c.y});
        go->transform().SetRotation(engine::math::Euler(0.f, s.YawDegrees(), 0.f));
        go->AddComponent<engine::BoxCollider>(Vec3{s.halfWidth * 2.f, top - bottom, s.Length()});
        go->SetLayer(layer);
        return go;
    }

    // Takes the Ground slabs and leaves all other surfaces to Sidewalks, so each slab is built by
    // one of the two. The collider stays one box per slab, while the drawing is cut into tiles.
    void Ground() {
        for (const Slab& s : city_.slabs) {
            if (s.surface != Surface::Ground) continue;
            Collider("Ground", s.area, s.bottom, s.top, layers_.simpleStatic);
            // Drawn in sector tiles, so the renderer culls what is out of view.
            const Rect r = s.area.Bounds();
            // A slab whose top lies below zero is painted as river bed, the others as grass.
            const bool bed = s.top < 0.f;
            for (int col = 0; col < kSectorLines; ++col)
                for (int row = 0; row < kSectorLines; ++row) {
                    const float x0 = -kCityHalfSize + static_cast<float>(col) * kSectorSize;
                    const float z0 = -kCityHalfSize + static_cast<float>(row) * kSectorSize;
                    // The slab's bounds clipped to one sector. Where they don't meet, the minimum
                    // passes the maximum and the tile is dropped as invalid.
                    const Rect tile{std::max(r.minX, x0), std::max(r.minZ, z0), std::min(r.maxX, x0 + kSectorSize),
                                    std::min(r.maxZ, z0 + kSectorSize)};
                    if (!tile.Valid()) continue;
                    const float cz = tile.Center().y;
                    // The tile becomes a strip along x through its middle, with half its depth as
                    // half width, because SlabBox takes strips.
                    SlabBox(Chunk(tile.Center()), {{tile.minX, cz}, {tile.maxX, cz}, tile.Depth() * 0.5f}, s.bottom,
                            s.top, bed ? kRiverBed : kGroundGrass, kConcrete);
                }
        }
    }

    // How far the markings stay back from a road end: half the junction's width plus 3.5, so a
    // junction 14 wide trims 10.5. Ends are matched to junction centres within 0.01, as floats may
    // differ slightly. An end without a junction is not trimmed.
    float JunctionTrim(Vec2 end) const {
        for (const Junction& j : city_.junctions)
            if (glm::length(j.position - end) < 0.01f) return j.area.Width() * 0.5f + 3.5f;
        return 0.f;
    }

    void Dashes(CityMeshBuilder& m, Vec2 a, Vec2 d, float from, float to, float offset, const Color& c) {
        const Vec2 n = Perp(d);
        // Dashes of 3 with gaps of 3, and none that would run past the end: from 0 to 20 they
        // start at 0, 6 and 12, while one at 18 would end at 21 and is left out. The 1.5 moves
        // from a dash's start to its centre.
        for (float t = from; t + 3.f <= to; t += 6.f) Flat(m, a + d * (t + 1.5f) + n * offset, d, 1.5f, 0.08f, kMarkingY, c);
    }

    void Streets() {
        for (const RoadSegment& r : city_.roads) {
            const Strip& s = r.strip;
            CityMeshBuilder& m = Chunk(s.Center());
            const Vec2 d = s.Direction();
            Flat(m, s.Center(), d, s.Length() * 0.5f, s.halfWidth, kRoadY, kAsphalt);
            // Both are distances from s.a, so the trim of the far end is taken off the length.
            const float from = JunctionTrim(s.a), to = s.Length() - JunctionTrim(s.b);
            // On a short road the two trims can meet or cross; it keeps its asphalt but gets no
            // markings.
            if (to <= from) continue;
            // The middle of the trimmed stretch, which isn't the middle of the road when just one
            // end has a junction.
            const Vec2 mid = s.a + d * ((from + to) * 0.5f);
            if (r.lineCount == 1) {
                Dashes(m, s.a, d, from, to, 0.f, kMarkingWhite);
            } else {
                for (float side : {-0.2f, 0.2f})
                    Flat(m, mid + Perp(d) * side, d, (to - from) * 0.5f, 0.07f, kMarkingY, kMarkingYellow);
                for (float side : {-1.f, 1.f})
                    Dashes(m, s.a, d, from, to, side * (kSpacerLineWidth + kLaneWidth), kMarkingWhite);
            }
        }
        // Junctions overlap the ends of their roads, so they lie 0.005 higher to avoid flicker,
        // yet still below the markings.
        for (const Junction& j : city_.junctions)
            Flat(Chunk(j.position), j.position, {0.f, 1.f}, j.area.Depth() * 0.5f, j.area.Width() * 0.5f, kRoadY + 0.005f,
                 kAsphalt);
        for (const Crossing& c : city_.crossings) {
            const Strip& s = c.area;
            CityMeshBuilder& m = Chunk(s.Center());
            const Vec2 d = s.Direction();
            // Keeps the stripes off the sidewalk part at both ends of the crossing, with 0.6 to
            // spare.
            const float edge = kSidewalkWidth * 0.5f + 0.6f;
            // Stripes 0.5 long, one per unit, so paint and gap are equal. They are stacked along
            // the walking direction and span the full width of the crossing.
            for (float t = edge; t <= s.Length() - edge; t += 1.f)
                Flat(m, s.a + d * t, d, 0.25f, s.halfWidth, kMarkingY, kMarkingWhite);
        }
    }

    // Handles the slabs that Ground skips. A surface without a case of its own keeps the plain
    // sidewalk colours.
    void Sidewalks() {
        for (const Slab& s : city_.slabs) {
            if (s.surface == Surface::Ground) continue;
            Color top = kSidewalk, sides = kKerb;
            switch (s.surface) {
                case Surface::Lot: top = kLot; break;
                case Surface::Grass: top = kGrass; break;
                case Surface::Parking: top = kParking; break;
                case Surface::BridgeDeck: top = sides = kConcrete; break;
                default: break;
            }
            Collider(s.surface == Surface::BridgeDeck ? "BridgeDeck" : "Pavement", s.area, s.bottom, s.top,
                     layers_.simpleStatic);
            SlabBox(Chunk(s.area.Center()), s.area, s.bottom, s.top, top, sides);
        }
        for (const ParkingPlace& p : city_.parking) {
            CityMeshBuilder& m = Chunk({p.position.x, p.position.z});
            for (float side : {-1.3f, 1.3f})
                Flat(m, {p.position.x + side, p.position.z}, {0.f, 1.f}, 2.5f, 0.06f, kKerbHeight + 0.03f, kMarkingWhite);
        }
    }

    // Paints glass as thin quads on the four walls; nothing here collides. Storeys come from the
    // rounded height: 35 / 3.5 gives 10, so window rows 1 to 9 above the ground floor.
    void Windows(CityMeshBuilder& m, const Building& b, const Color& facade) {
        const Rect& f = b.footprint;
        const int floors = static_cast<int>(std::round(b.height / kFloor));
        // Tall buildings and two of the styles get one continuous band of glass per storey, which
        // also costs far fewer quads than single windows.
        const bool bands = b.height > 45.f || b.style == 4 || b.style == 6;
        struct Face {
            Vec2 from, to, normal;
        };
        // The faces go round the footprint, each starting where the one before ended, with the
        // normal pointing outward.
        const std::array<Face, 4> faces{Face{{f.minX, f.minZ}, {f.maxX, f.minZ}, {0.f, -1.f}},
                                        Face{{f.maxX, f.minZ}, {f.maxX, f.maxZ}, {1.f, 0.f}},
                                        Face{{f.maxX, f.maxZ}, {f.minX, f.maxZ}, {0.f, 1.f}},
                                        Face{{f.minX, f.maxZ}, {f.minX, f.minZ}, {-1.f, 0.f}}};
        const Color glass = b.use == BuildingUse::Warehouse ? facade * 0.6f : kGlass;
        for (const Face& face : faces) {
            const float len = glm::length(face.to - face.from);
            const Vec2 u = (face.to - face.from) / len;
            // Lifts the panes 0.05 off the wall, which would otherwise share their plane and
            // flicker.
            const Vec2 out = face.normal * 0.05f;
            const Vec3 n = At(face.normal, 0.f);
            // A pane is given by distances along the face (s0 to s1) and world heights (y0 to y1),
            // so the same numbers work on all four sides.
            auto pane = [&](float s0, float s1, float y0, float y1, const Color& c) {
                const Vec2 p0 = face.from + u * s0 + out, p1 = face.from + u * s1 + out;
                m.Quad(At(p0, y0), At(p1, y0), At(p1, y1), At(p0, y1), n, c);
            };
            // The ground floor is a shop front, or on a warehouse a door 5 high over the middle
            // 40% of the face. Warehouses get nothing further.
            if (b.use != BuildingUse::Warehouse) pane(0.8f, len - 0.8f, 0.4f, 2.9f, kShopGlass);
            else pane(len * 0.3f, len * 0.7f, 0.f, 5.f, glass);
            if (b.use == BuildingUse::Warehouse) continue;
            // Leaves 0.5 free at each corner and stretches the bays to fill the rest: a face of 20
            // gives 19 / 3, so 6 bays of about 3.17. A narrow face still gets one.
            const int bays = std::max(1, static_cast<int>((len - 1.f) / 3.f));
            const float bay = (len - 1.f) / static_cast<float>(bays);
            // Starts at 1 because the shop front takes the ground floor. Row 1 runs from 3.5 + 0.9
            // = 4.4 to 6.2.
            for (int fl = 1; fl < floors; ++fl) {
                const float y0 = static_cast<float>(fl) * kFloor + 0.9f, y1 = y0 + 1.8f;
                if (bands) {
                    pane(0.6f, len - 0.6f, y0, y1, glass);
                } else {
                    for (int k = 0; k < bays; ++k) {
                        const float c = 0.5f + bay * (static_cast<float>(k) + 0.5f);
                        pane(c - 0.75f, c + 0.75f, y0, y1, glass);
                    }
                }
            }
            if (b.use == BuildingUse::Hospital) {
                const float c = len * 0.5f, y = b.height - 4.f;
                // Two crossing bars whose middles overlap in one plane; they have the same colour,
                // so the overlap doesn't show.
                pane(c - 1.5f, c + 1.5f, y - 0.5f, y + 0.5f, kHospitalCross);
                pane(c - 0.5f, c + 0.5f, y - 1.5f, y + 1.5f, kHospitalCross);
            }
            // Fits between the shop front, which ends at 2.9, and the first window row at 4.4.
            if (b.use == BuildingUse::PoliceStation) pane(0.f, len, 3.0f, 3.5f, kPoliceStripe);
        }
    }

    void Buildings() {
        GameObject* parent = Child("Buildings", colliders_);
        for (const Building& b : city_.buildings) {
            const Rect& f = b.footprint;
            // The footprint as a strip along x, so that the collider and the drawn box come from
            // the same shape.
            const Strip s{{f.minX, f.Center().y}, {f.maxX, f.Center().y}, f.Depth() * 0.5f};
            GameObject* go = Collider("Building", s, 0.f, b.height, layers_.simpleStatic);
            // Collider hangs the object under the common group; it is moved here to keep the
            // buildings together.
            go->transform().SetParent(&parent->transform());
            // The remainder keeps any non-negative style inside the palette. Hospitals and police
            // stations then replace the colour.
            Color facade = kFacades[static_cast<size_t>(b.style) % kFacades.size()];
            if (b.use == BuildingUse::Hospital) facade = kHospital;
            if (b.use == BuildingUse::PoliceStation) facade = kPolice;
            CityMeshBuilder& m = Chunk(f.Center());
            SlabBox(m, s, 0.f, b.height, kRoof, facade);
            Windows(m, b, facade);
            // A parapet round the flat roof, and a stair house on the taller ones.
            const float y = b.height + 0.45f;
            const Vec2 c = f.Center();
            // The parapet is 0.9 high and set inward by half its thickness, so its outside is
            // flush with the walls. Like the stair house it is drawn only: the collider ends at
            // the roof.
            m.Box({c.x, y, f.minZ + 0.15f}, {f.Width() * 0.5f, 0.45f, 0.15f}, 0.f, facade);
            m.Box({c.x, y, f.maxZ - 0.15f}, {f.Width() * 0.5f, 0.45f, 0.15f}, 0.f, facade);
            m.Box({f.minX + 0.15f, y, c.y}, {0.15f, 0.45f, f.Depth() * 0.5f}, 0.f, facade);
            m.Box({f.maxX - 0.15f, y, c.y}, {0.15f, 0.45f, f.Depth() * 0.5f}, 0.f, facade);
            // The stair house is 4 by 5, so roofs with a side of 8 or less go without.
            if (b.height > 20.f && f.Width() > 8.f && f.Depth() > 8.f)
                m.Box({c.x, b.height + 1.5f, c.y}, {2.f, 1.5f, 2.5f}, 0.f, kConcrete);
            if (b.use == BuildingUse::Hospital) {
                m.Box({c.x, b.height + 0.05f, c.y}, {4.f, 0.05f, 1.2f}, 0.f, kHospitalCross);
                m.Box({c.x, b.height + 0.05f, c.y}, {1.2f, 0.05f, 4.f}, 0.f, kHospitalCross);
            }
        }
    }

    void Walls() {
        for (const Wall& w : city_.walls) {
            switch (w.kind) {
                // The border stops movement but is not drawn; railings and piers get both a
                // collider and a box.
                case WallKind::Border: Collider("Border", w.area, w.bottom, w.top, layers_.simpleStatic); break;
                case WallKind::Railing:
                case WallKind::Pier:
                    Collider(w.kind == WallKind::Pier ? "Pier" : "Railing", w.area, w.bottom, w.top,
                             layers_.complexStatic);
                    SlabBox(Chunk(w.area.Center()), w.area, w.bottom, w.top,
                            w.kind == WallKind::Pier ? kConcrete : kRailing, w.kind == WallKind::Pier ? kConcrete : kRailing);
                    break;
            }
        }
    }

    // The surfaces share one mesh of their own, since the sector chunks are drawn with the opaque
    // material.
    void Water() {
        CityMeshBuilder m;
        for (const WaterBody& w : city_.water) {
            const Vec2 c = w.area.Center();
            Flat(m, c, {0.f, 1.f}, w.area.Depth() * 0.5f, w.area.Width() * 0.5f, w.surface, kWater);
        }
        GameObject* surface = Child("WaterSurface", statics_);
        auto* r = surface->AddComponent<engine::MeshRenderer>(m.Build("Water"), waterMaterial_);
        r->SetStatic(true);
        GameObject* triggers = Child("WaterTriggers");
        for (const WaterTrigger& t : city_.waterTriggers) {
            // The object sits at the surface: swimmers take the water height from it.
            GameObject* go = Child("Water", triggers);
            const Vec2 c = t.area.Center();
            go->transform().SetPosition({c.x, t.surface, c.y});
            const float depth = t.surface - t.bottom;
            // The object sits at the surface, so the box is moved down by half the depth. With a
            // surface at -1 and a bottom at -5 it is 4 deep, centred 2 below the object, and fills
            // just the water.
            auto* box = go->AddComponent<engine::BoxCollider>(Vec3{t.area.Width(), depth, t.area.Depth()},
                                                             Vec3{0.f, -depth * 0.5f, 0.f});
            box->SetIsTrigger(true);
            go->SetLayer(layers_.water);
        }
    }

    void Ramps() {
        GameObject* parent = Child("Ramps", colliders_);
        for (const Ramp& r : city_.ramps) {
            PlaceRampCollider(r, parent);
            const Vec2 d = r.area.Direction(), n = Perp(d) * r.area.halfWidth;
            const Vec2 a = r.area.a, b = r.area.b;
            const float t = kRampThickness;
            CityMeshBuilder& m = Chunk(r.area.Center());
            // The slope's own up as normal, so that light falls on it as on a tilted face.
            const Vec3 up = PoseOf(r).up;
            m.Quad(At(a - n, r.low), At(b - n, r.high), At(b + n, r.high), At(a + n, r.low), up, kConcrete);
            for (const float side : {-1.f, 1.f}) {
                const Vec2 e = n * side;
                // The drawn sides go straight down by the thickness, while the collider's
                // thickness is measured at right angles to the slope; the two agree on the top
                // surface.
                m.Quad(At(a + e, r.low), At(b + e, r.high), At(b + e, r.high - t), At(a + e, r.low - t),
                       At(glm::normalize(e), 0.f), kKerb);
            }
            // Closes the low end. The high end gets no face.
            m.Quad(At(a - n, r.low), At(a + n, r.low), At(a + n, r.low - t), At(a - n, r.low - t), At(-d, 0.f), kKerb);
        }
    }

    void Metro() {
        const Color sign{0.15f, 0.35f, 0.75f};
        for (const MetroEntrance& e : city_.metroEntrances) {
            const Rect& f = e.footprint;
            const Strip s{{f.minX, f.Center().y}, {f.maxX, f.Center().y}, f.Depth() * 0.5f};
            CityMeshBuilder& m = Chunk(f.Center());
            // A low walled stairwell going down, open toward the street, and its sign.
            m.Box({f.Center().x, 0.6f, f.Center().y}, {f.Width() * 0.5f, 0.6f, f.Depth() * 0.5f}, 0.f,
                  Color{0.08f, 0.08f, 0.1f}, kConcrete);
            m.Box({f.minX - 0.6f, 1.5f, f.minZ + 0.3f}, {0.1f, 1.5f, 0.1f}, 0.f, kRailing);
            m.Box({f.minX - 0.6f, 3.2f, f.minZ + 0.3f}, {0.45f, 0.45f, 0.45f}, 0.f, sign);
            Collider("MetroEntranceWalls", s, 0.f, 1.2f, layers_.complexStatic);
            GameObject* go = Child("MetroEntrance", streamed_);
            go->transform().SetPosition(e.position);
            go->transform().SetRotation(engine::math::Euler(0.f, e.yaw, 0.f));
            go->AddComponent<CitySector>(e.sector);
            // The station: players come out where walkers stand to enter, and its trigger over the
            // stairwell is what the hero's proximity sensor meets.
            auto* station = go->AddComponent<Game::GlobalComponent::Metro>();
            station->EnterPoint = go;
            const Vec3 well{f.Center().x, 1.5f, f.Center().y};
            const float reach = std::max(f.Width(), f.Depth()) + 2.f;
            // The box is kept in the station's local space, so position and rotation must be set
            // before this conversion.
            station->DeathBoxCenter = go->transform().InverseTransformPoint(well);
            // Square, so a quarter turn of the entrance makes no difference: a stairwell of 3 by 5
            // gives 7 by 7.
            station->DeathBoxSize = {reach, 3.f, reach};
            // On the station itself, which hears the player come down into it.
            go->AddComponent<engine::BoxCollider>(Vec3{f.Width() + 1.f, 3.f, f.Depth() + 1.f}, station->DeathBoxCenter)
                ->SetIsTrigger(true);
        }
    }

    void Props() {
        // Indexed by the prop's kind without a check, so the order here must match that enum and a
        // new kind needs an entry.
        const std::array<PropSpec, 4> specs{PropSpec{&meshes_.lamp, {0.25f, 6.f, 0.25f}, 60.f, "Lamp"},
                                            PropSpec{&meshes_.bench, {1.8f, 0.9f, 0.6f}, 40.f, "Bench"},
                                            PropSpec{&meshes_.hydrant, {0.35f, 0.75f, 0.35f}, 80.f, "Hydrant"},
                                            PropSpec{&meshes_.bin, {0.55f, 0.9f, 0.55f}, 10.f, "Bin"}};
        GameObject* parent = Child("StreetProps", streamed_);
        for (const Prop& p : city_.props) {
            const PropSpec& spec = specs[static_cast<size_t>(p.kind)];
            GameObject* go = Child(spec.name, parent);
            go->transform().SetPosition(p.position);
            go->transform().SetRotation(engine::math::Euler(0.f, p.yaw, 0.f));
            go->AddComponent<engine::MeshRenderer>(*spec.mesh, material_);
            // The prop's origin is at its foot, so the collider is raised by half its height.
            go->AddComponent<engine::BoxCollider>(spec.colliderSize, Vec3{0.f, spec.colliderSize.y * 0.5f, 0.f});
            // Static until a hard hit or a throw makes it a body; the stash switches it by sector,
            // so it is built switched off.
            go->AddComponent<PseudoDynamicObject>()->BodyMass = static_cast<int>(spec.mass);
            go->AddComponent<CitySector>(p.sector);
            go->SetLayer(layers_.smallDynamic);
            go->SetActive(false);
        }
    }

    void Trees() {
        GameObject* parent = Child("Trees", streamed_);
        for (const Tree& t : city_.trees) {
            GameObject* go = Child("Tree", parent);
            go->transform().SetPosition(t.position);
            // Ratios to the shared mesh: a crown of radius 5.4 on a tree 15 high gives a scale of
            // 2 in all directions. Width and height scale apart, so slim trees need no mesh of
            // their own.
            const float across = t.crownRadius / 2.7f, up = t.height / 7.5f;
            go->transform().SetLocalScale({across, up, across});
            auto* r = go->AddComponent<engine::MeshRenderer>(meshes_.tree, material_);
            // The camera may see through trees; they are never merged into the static batches.
            r->SetFadable(true);
            go->SetTag("CameraTransparent");
            // Fits the trunk of the unscaled mesh, 5 high; the crown has no collider of its own.
            go->AddComponent<engine::BoxCollider>(Vec3{0.4f, 5.f, 0.4f}, Vec3{0.f, 2.5f, 0.f});
            go->AddComponent<CitySector>(t.sector);
            go->SetLayer(layers_.complexStatic);
        }
    }

    // Empty objects that carry a pose and a name. Parking places also carry their sector and sit
    // in the streamed group; respawn places have no sector and hang directly under the root.
    void Places() {
        GameObject* parking = Child("ParkingPlaces", streamed_);
        for (const ParkingPlace& p : city_.parking) {
            GameObject* go = Child("ParkingPlace", parking);
            go->transform().SetPosition(p.position);
            go->transform().SetRotation(engine::math::Euler(0.f, p.yaw, 0.f));
            go->AddComponent<CitySector>(p.sector);
        }
        GameObject* respawns = Child("RespawnPlaces");
        for (const RespawnPlace& r : city_.respawns) {
            const char* name = r.kind == RespawnKind::Hospital        ? "HospitalRespawn"
                               : r.kind == RespawnKind::PoliceStation ? "PoliceStationRespawn"
                                                                      : "PortRespawn";
            GameObject* go = Child(name, respawns);
            go->transform().SetPosition(r.position);
            go->transform().SetRotation(engine::math::Euler(0.f, r.yaw, 0.f));
        }
    }

    // Makes one static renderer per sector that received geometry, so that sectors can be culled
    // separately.
    void Flush() {
        for (auto& [sector, m] : chunks_) {
            if (m.Empty()) continue;
            GameObject* go = Child("Sector" + std::to_string(sector), statics_);
            auto* r = go->AddComponent<engine::MeshRenderer>(m.Build("CitySector" + std::to_string(sector)), material_);
            r->SetStatic(true);
        }
    }

    // A reference, not a copy; BuildCity's shared pointer keeps it valid during the build.
    const CityLayout& city_;
    Layers layers_;
    PropMeshes meshes_;
    GameObject* root_ = nullptr;
    GameObject* statics_ = nullptr;
    GameObject* colliders_ = nullptr;
    GameObject* streamed_ = nullptr;
    std::shared_ptr<engine::Material> material_, waterMaterial_;
    // Keyed by sector index and filled through Chunk until Flush.
    std::map<int, CityMeshBuilder> chunks_;
};

}  // namespace

// Stands apart from the builder and looks up its layer itself, so a ramp can be placed without a
// whole city. With no parent it is created without one, and the pose is then in world space.
GameObject* PlaceRampCollider(const Ramp& ramp, GameObject* parent) {
    const RampPose p = PoseOf(ramp);
    GameObject* go = GameObject::Create("Ramp", parent ? &parent->transform() : nullptr);
    go->transform().SetPositionAndRotation(p.center, p.rotation);
    go->AddComponent<engine::BoxCollider>(p.size);
    go->SetLayer(LayerNamed("SimpleStaticObject"));
    return go;
}

// The local pointer is copied into Build and so outlives the builder's reference. The returned
// root carries the CityMap from which callers can read the layout.
GameObject* BuildCity(engine::Scene&, uint64_t seed) {
    auto layout = std::make_shared<const CityLayout>(GenerateCity(seed));
    return CitySceneBuilder(*layout).Build(layout);
}

StreetView ChooseStreetView(const CityLayout& city) {
    // The plain street along x with the tallest buildings beside it.
    const RoadSegment* best = nullptr;
    // Below zero, so that a street without any buildings, scoring 0, can still be chosen.
    float bestScore = -1.f;
    for (const RoadSegment& r : city.roads) {
        const Vec2 d = r.strip.Direction();
        // Leaves out bridges, streets that don't run along x and those shorter than 60, which
        // would give a poor view down their length.
        if (r.kind != RoadKind::Street || r.bridge || std::abs(d.y) > 0.01f || r.strip.Length() < 60.f) continue;
        float score = 0.f;
        for (const Building& b : city.buildings)
            if (r.strip.Widened(30.f).Overlaps(b.footprint)) score += std::min(b.height, 60.f);
        // On a tie the earlier street stays, so the choice depends on the order of the roads.
        if (score > bestScore) bestScore = score, best = &r;
    }
    // A layout with no fitting street still gets a usable view, at eye height from the origin
    // along z.
    if (!best) return {{0.f, 1.7f, 0.f}, {0.f, 1.7f, 10.f}};
    const Strip& s = best->strip;
    const Vec2 d = s.Direction();
    const Vec2 eye = s.a + d * 8.f;
    // The eye stands 8 in from the street's start at a height of 1.7; the target is 100 further on
    // and 4.3 higher, which tilts the view up by about 2.5 degrees.
    return {At(eye, 1.7f), At(eye + d * 100.f, 6.f)};
}

// Registers a function that fills the scene when it is run, so no city is built here. It reads the
// layout back from the CityMap on the root, which Build must have attached.
void RegisterCityScenes() {
    engine::SceneManager::Register(kCityStreetViewScene, [](engine::Scene& scene) {
        GameObject* city = BuildCity(scene, kDefaultCitySeed);
        const StreetView view = ChooseStreetView(city->GetComponent<CityMap>()->Layout());
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(engine::math::Euler(50.f, -30.f, 0.f));
        sun->AddComponent<engine::Light>();
        GameObject* cam = GameObject::Create("StreetCamera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(view.position);
        cam->transform().LookAt(view.target);
        cam->AddComponent<engine::Camera>();
    });
}

}  // namespace content::city
