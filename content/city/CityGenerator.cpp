/*
 * Turns a seed into a complete city layout held as plain data: roads, junctions, two graphs,
 * slabs, water, walls, buildings and street objects. The work starts from ten street lines each
 * way, which become a network of nodes and edges; carriageways, road graph, sidewalks and
 * furniture are all derived from that network, while the blocks are the gaps between the lines.
 * The stages run in one fixed order, because later ones read what earlier ones stored, such as the
 * roads and the river that buildings are tested against. One random stream feeds them all, so the
 * order of draws is part of what a seed means.
 */
#include "content/city/CityGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

namespace content::city {

using engine::Vec2;
using engine::Vec3;

namespace {

// Ten lines enclose nine bands each way; indices 0 and 9 are the ring road.
constexpr int kLines = 10;               // street lines each way, the ring road's sides included
constexpr float kRingInset = 440.f;      // ring road centre line from the city centre
constexpr float kRingRadius = 50.f;      // its rounded corners
constexpr int kArcSteps = 6;
// Counted from the low z side, so band 0 is the south bank and bands 2 to 8 lie north of the
// river.
constexpr int kRiverBand = 1;            // the band between street rows 1 and 2 is the river
constexpr float kRiverBandWidth = 78.f;  // street row to street row
constexpr float kWaterSurface = -1.5f;
constexpr float kWaterBottom = -12.f;
constexpr float kGroundBottom = -13.f;
constexpr float kSlabBottom = -0.05f;  // raised slabs sink a little into the ground below them
constexpr float kBorderHeight = 600.f;
// LinkSplit cuts longer graph links into equal pieces no longer than this.
constexpr float kMaxLinkLength = 50.f;
constexpr float kFloorHeight = 3.5f;
constexpr float kDeckThickness = 1.2f;
constexpr float kRailingWidth = 0.3f;
constexpr float kRailingHeight = 1.2f;
constexpr float kCrossingHalfWidth = 1.5f;
// Slipways down the river banks, one per sector column away from the bridges: a swimmer's feet
// are 3.1 below the sidewalk edge, so the slope starts deeper than that.
constexpr float kRampLength = 13.f;
constexpr float kRampHalfWidth = 2.f;
// Height of the slope's foot, under the water surface at -1.5 and well above the river bed at -12.
constexpr float kRampLow = -4.6f;
constexpr float kRampBridgeClearance = 10.f;

// A local generator with a fixed conversion to floats, so a seed gives the same city with any
// standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : engine_(seed) {}
    float Uniform(float lo, float hi) {
        // The top 24 bits divided by 2^24 fit a float's mantissa exactly, so u runs from 0 to just
        // below 1 with no rounding.
        const float u = static_cast<float>(engine_() >> 40) * (1.f / 16777216.f);
        return lo + (hi - lo) * u;
    }
    // Inclusive range.
    int Int(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<uint64_t>(hi - lo + 1)); }
    // Takes one draw whatever the outcome, so the stream moves on equally for true and false.
    bool Chance(float p) { return Uniform(0.f, 1.f) < p; }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        // A Fisher-Yates shuffle written out by hand: the result of std::shuffle may differ
        // between standard libraries, and the same seed would then place parks elsewhere.
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(Int(0, static_cast<int>(i) - 1))]);
    }

private:
    // The standard fixes this engine's output sequence but not that of its distributions, which is
    // why the conversions above are done here.
    std::mt19937_64 engine_;
};

// Lanes of a road kind, which RoadHalfWidth turns into a width: one for a street, two for an
// avenue or the ring.
int LinesOf(RoadKind k) { return k == RoadKind::Street ? 1 : 2; }
float SpeedLimitOf(RoadKind k) {
    switch (k) {
        case RoadKind::Street: return 50.f;
        case RoadKind::Avenue: return 60.f;
        case RoadKind::Ring: return 80.f;
    }
    return 50.f;
}
// A quarter turn from +x toward +z: (1, 0) becomes (0, 1). Vec2.y holds world z throughout.
Vec2 Left(Vec2 d) { return {-d.y, d.x}; }
// For unit vectors this is the sine of the angle between them, so it nears zero when they run
// parallel or opposite.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// The strip runs along x through the middle of the rectangle, with half the depth as its half
// width, so it covers exactly the same area.
Strip RectStrip(const Rect& r) {
    const float cz = (r.minZ + r.maxZ) * 0.5f;
    return {{r.minX, cz}, {r.maxX, cz}, r.Depth() * 0.5f};
}
Vec3 OnGround(Vec2 p, float y) { return {p.x, y, p.y}; }
// Zero degrees points along +z and 90 along +x, hence x as the first argument of atan2.
float YawOf(Vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

// A straight road piece between two entries of nodes_. Its position in edges_ serves as its id in
// arms_.
struct Edge {
    int a = 0, b = 0;
    RoadKind kind = RoadKind::Street;
    bool bridge = false;
    float HalfWidth() const { return RoadHalfWidth(LinesOf(kind)); }
};

// A sidewalk corner region around a node, between two neighbouring arms (counter-clockwise seen
// from above). Where the arms run straight on (a T's open side) the corner has two ends.
struct Sector {
    // Both fields index sidewalkGraph.points. They are equal where the kerb lines of the two arms
    // meet in one corner.
    int start = -1;  // sidewalk point on the first arm's side
    int end = -1;    // sidewalk point on the second arm's side
};

// A sidewalk run along one side of a road edge, kept for placing street furniture.
struct SidewalkRun {
    Strip strip;
    // Unit vector across the run, pointing at the carriageway; it sets both the offset of the
    // furniture and the way it faces.
    Vec2 towardRoad{0.f};
};

// Holds the working state of one city. The stages called by Run fill the members in turn, so a
// Generator is good for a single run.
class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) { city_.seed = seed; }

    CityLayout Run() {
        city_.bounds = {-kCityHalfSize, -kCityHalfSize, kCityHalfSize, kCityHalfSize};
        ChooseLines();
        BuildNetwork();
        BuildRoads();
        BuildRoadGraph();
        BuildSidewalks();
        BuildWaterAndBorder();
        BuildBlocks();
        BuildStreetProps();
        // A member is not moved implicitly on return, so the move is spelled out to avoid copying
        // the whole layout. It leaves city_ emptied.
        return std::move(city_);
    }

private:
    // --- street lines ---
    void ChooseLines() {
        // Each band gets a random weight, and its width is its share of the total. The widths
        // therefore vary but still add up to the full span between the ring's sides.
        std::array<float, kLines - 1> wx{}, wz{};
        for (float& w : wx) w = rng_.Uniform(0.8f, 1.2f);
        for (float& w : wz) w = rng_.Uniform(0.8f, 1.2f);
        const float span = 2.f * kRingInset;
        const float sx = std::accumulate(wx.begin(), wx.end(), 0.f);
        xs_[0] = -kRingInset;
        for (int k = 0; k < kLines - 1; ++k) xs_[k + 1] = xs_[k] + span * wx[k] / sx;
        // The river band has a fixed width, so its weight must not count in the sum. It is cleared
        // after the draw, which leaves the random stream as it was.
        wz[kRiverBand] = 0.f;
        const float sz = std::accumulate(wz.begin(), wz.end(), 0.f);
        zs_[0] = -kRingInset;
        // The span is 880, so 802 remain beside the river's 78 and the other eight bands share
        // them, about 100 each.
        for (int k = 0; k < kLines - 1; ++k)
            zs_[k + 1] = zs_[k] + (k == kRiverBand ? kRiverBandWidth : (span - kRiverBandWidth) * wz[k] / sz);
        // The running sums collect rounding errors; the last lines are set exactly so that they
        // match the ring's corners.
        xs_[kLines - 1] = kRingInset;
        zs_[kLines - 1] = kRingInset;

        colKind_.fill(RoadKind::Street);
        rowKind_.fill(RoadKind::Street);
        colKind_[0] = colKind_[kLines - 1] = rowKind_[0] = rowKind_[kLines - 1] = RoadKind::Ring;
        // The ranges 2 to 4 and 6 to 7 keep at least one street between the two avenues and keep
        // both off the ring.
        const int avenueA = rng_.Int(2, 4);
        const int avenueB = rng_.Int(6, 7);
        colKind_[avenueA] = colKind_[avenueB] = RoadKind::Avenue;
        // Rows 4 to 6 lie north of the river, so the rows along its banks, 1 and 2, remain plain
        // streets.
        rowKind_[rng_.Int(4, 6)] = RoadKind::Avenue;
        bridgeCol_.fill(false);
        // Three columns cross the river: both sides of the ring and the first avenue. The second
        // avenue stops at the banks like the streets do.
        bridgeCol_[0] = bridgeCol_[kLines - 1] = bridgeCol_[avenueA] = true;
    }
    float ColHalf(int i) const { return RoadHalfWidth(LinesOf(colKind_[i])); }
    float RowHalf(int j) const { return RoadHalfWidth(LinesOf(rowKind_[j])); }
    static bool IsCorner(int i, int j) { return (i == 0 || i == kLines - 1) && (j == 0 || j == kLines - 1); }

    // --- network ---
    int AddNode(Vec2 p) {
        // nodes_ and arms_ grow together, so one index serves both.
        nodes_.push_back(p);
        arms_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    void AddEdge(int a, int b, RoadKind kind, bool bridge) {
        // The edge is stored first, then its index is entered at both ends; every arm list thus
        // refers to an existing edge.
        edges_.push_back({a, b, kind, bridge});
        arms_[a].push_back(static_cast<int>(edges_.size()) - 1);
        arms_[b].push_back(static_cast<int>(edges_.size()) - 1);
    }
    // Numbers the four ring corners 0 to 3: low x, low z is 0, high x adds 1 and high z adds 2. It
    // is meaningful for corner lines only.
    int CornerIndex(int i, int j) const { return (i == 0 ? 0 : 1) + (j == 0 ? 0 : 2); }
    // The node where row j meets column i, or the end of a corner arc on the row's or column's side.
    int RowNode(int i, int j) const { return IsCorner(i, j) ? arcRowEnd_[CornerIndex(i, j)] : nodeAt_[i][j]; }
    // Rows and columns reach a rounded corner at different ends of its arc, so the edge loops ask
    // by direction instead of reading nodeAt_, which holds -1 there.
    int ColNode(int i, int j) const { return IsCorner(i, j) ? arcColEnd_[CornerIndex(i, j)] : nodeAt_[i][j]; }

    void BuildNetwork() {
        for (int i = 0; i < kLines; ++i)
            for (int j = 0; j < kLines; ++j) nodeAt_[i][j] = IsCorner(i, j) ? -1 : AddNode({xs_[i], zs_[j]});
        for (int i : {0, kLines - 1})
            for (int j : {0, kLines - 1}) {
                // The vector u points from the sharp corner into the city, and the arc's centre o
                // lies 50 along both axes. For the corner (-440, -440) that gives o = (-390,
                // -390).
                const Vec2 c{xs_[i], zs_[j]};
                const Vec2 u{i == 0 ? 1.f : -1.f, j == 0 ? 1.f : -1.f};
                const Vec2 o = c + u * kRingRadius;
                int prev = -1;
                // Six steps of 15 degrees make seven nodes. In the same example, step 0 lands at
                // (-440, -390) on the column line and step 6 at (-390, -440) on the row line,
                // where the straight ring roads join on.
                for (int k = 0; k <= kArcSteps; ++k) {
                    const float phi = glm::radians(90.f * static_cast<float>(k) / kArcSteps);
                    const int n = AddNode(o + kRingRadius * Vec2{-u.x * std::cos(phi), -u.y * std::sin(phi)});
                    if (k == 0) arcColEnd_[CornerIndex(i, j)] = n;
                    if (k == kArcSteps) arcRowEnd_[CornerIndex(i, j)] = n;
                    if (prev >= 0) AddEdge(prev, n, RoadKind::Ring, false);
                    prev = n;
                }
                arcCentre_[CornerIndex(i, j)] = o;
                arcInward_[CornerIndex(i, j)] = u;
            }
        for (int j = 0; j < kLines; ++j)
            for (int i = 0; i + 1 < kLines; ++i) AddEdge(RowNode(i, j), RowNode(i + 1, j), rowKind_[j], false);
        for (int i = 0; i < kLines; ++i)
            for (int j = 0; j + 1 < kLines; ++j) {
                // Without a bridge the column is cut at the river, which leaves a three-armed
                // junction on each bank.
                if (j == kRiverBand && !bridgeCol_[i]) continue;
                AddEdge(ColNode(i, j), ColNode(i, j + 1), colKind_[i], j == kRiverBand);
            }
        // Arms of every node in counter-clockwise order seen from above.
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            auto& arms = arms_[n];
            // Sorting has to wait until all edges exist. The order is used as a cycle, arm k being
            // followed by arm k + 1, so it doesn't matter at which arm the angle range of atan2
            // begins.
            std::sort(arms.begin(), arms.end(), [&](int e1, int e2) {
                const Vec2 d1 = ArmDirection(n, e1), d2 = ArmDirection(n, e2);
                return std::atan2(d1.y, d1.x) < std::atan2(d2.y, d2.x);
            });
        }
    }
    // Expects node to be one of the edge's two ends; for any other node it would return a without
    // complaint.
    int OtherEnd(int node, int e) const { return edges_[e].a == node ? edges_[e].b : edges_[e].a; }
    Vec2 ArmDirection(int node, int e) const { return glm::normalize(nodes_[OtherEnd(node, e)] - nodes_[node]); }
    float MaxArmHalf(int node) const {
        float h = 0.f;
        for (int e : arms_[node]) h = std::max(h, edges_[e].HalfWidth());
        return h;
    }

    // --- carriageways and junctions ---
    void BuildRoads() {
        for (const Edge& e : edges_) {
            // These are copies: the lengthening below changes the drawn strip and leaves the
            // shared nodes in place.
            Vec2 a = nodes_[e.a], b = nodes_[e.b];
            const Vec2 d = glm::normalize(b - a);
            // Bends: run each piece on a little so the outer side of the turn has no notch.
            if (arms_[e.a].size() == 2) a -= d;
            if (arms_[e.b].size() == 2) b += d;
            city_.roads.push_back({{a, b, e.HalfWidth()}, e.kind, LinesOf(e.kind), e.bridge});
        }
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            const int arms = static_cast<int>(arms_[n].size());
            // Two-armed nodes are the pieces of the ring's rounded corners, which are bends and no
            // junctions.
            if (arms < 3) continue;
            const float h = MaxArmHalf(n);
            const Vec2 p = nodes_[n];
            // The junction's area is a square around the node sized by its widest arm, so it
            // covers the overlap of the crossing roads. The last flag tells full crossings from T
            // junctions.
            city_.junctions.push_back({p, {p.x - h, p.y - h, p.x + h, p.y + h}, arms, arms >= 4});
        }
    }

    // Points of a graph along a-b, no link longer than the tools' limit, linked both ways.
    static void LinkSplit(RoadGraph& g, int a, int b, int lineCount, float speed) {
        // Copied by value, since the push_back below may move the points and would invalidate
        // references.
        const Vec3 pa = g.points[a].point, pb = g.points[b].point;
        // A link of 120 becomes three pieces of 40. The lower limit of one keeps two coinciding
        // points linked directly.
        const int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(pb - pa) / kMaxLinkLength)));
        int prev = a;
        for (int k = 1; k <= pieces; ++k) {
            int cur = b;
            if (k < pieces) {
                RoadPoint p;
                p.point = glm::mix(pa, pb, static_cast<float>(k) / static_cast<float>(pieces));
                p.lineCount = lineCount;
                p.speedLimit = speed;
                g.points.push_back(p);
                // The index is taken after the push, and the last piece ends at b itself, so no
                // duplicate of b is created.
                cur = static_cast<int>(g.points.size()) - 1;
            }
            g.points[prev].links.push_back({cur, kSpacerLineWidth});
            g.points[cur].links.push_back({prev, kSpacerLineWidth});
            prev = cur;
        }
    }

    void BuildRoadGraph() {
        RoadGraph& g = city_.roadGraph;
        // The nodes go in first and in order, so a graph point has the same index as its node.
        // LinkSplit relies on that when it gets e.a and e.b, and appends its extra points behind
        // them.
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            RoadPoint p;
            p.point = OnGround(nodes_[n], 0.f);
            // A node carries as many lanes as its narrowest road, so no lane leaves the carriageway.
            p.lineCount = 2;
            // Starts from the highest values in use, two lanes and the ring's speed, so the loop
            // can lower them to the slowest and narrowest arm.
            p.speedLimit = SpeedLimitOf(RoadKind::Ring);
            for (int e : arms_[n]) {
                p.lineCount = std::min(p.lineCount, LinesOf(edges_[e].kind));
                p.speedLimit = std::min(p.speedLimit, SpeedLimitOf(edges_[e].kind));
            }
            g.points.push_back(p);
        }
        for (const Edge& e : edges_) LinkSplit(g, e.a, e.b, LinesOf(e.kind), SpeedLimitOf(e.kind));
    }

    // --- sidewalks ---
    int AddSidewalkPoint(Vec2 p) {
        RoadPoint rp;
        rp.point = OnGround(p, kKerbHeight);
        rp.lineCount = kSidewalkLineCount;
        rp.speedLimit = 5.f;
        city_.sidewalkGraph.points.push_back(rp);
        return static_cast<int>(city_.sidewalkGraph.points.size()) - 1;
    }
    // One sidewalk run between two sidewalk points: the graph link and the slab under it.
    void AddSidewalk(int p, int q, Vec2 towardRoad) {
        RoadGraph& g = city_.sidewalkGraph;
        const Vec2 a{g.points[p].point.x, g.points[p].point.z};
        const Vec2 b{g.points[q].point.x, g.points[q].point.z};
        // Coinciding ends give no direction to normalize, and there is nothing to walk along or
        // pave.
        if (glm::length(b - a) < 1e-3f) return;
        LinkSplit(g, p, q, kSidewalkLineCount, 5.f);
        const Vec2 d = glm::normalize(b - a);
        const float ext = kSidewalkWidth * 0.5f;
        // The slab reaches half a sidewalk width past both points, so slabs meeting at a corner
        // overlap and fill its outer square.
        const Strip s{a - d * ext, b + d * ext, kSidewalkWidth * 0.5f};
        city_.slabs.push_back({s, kSlabBottom, kKerbHeight, Surface::Sidewalk});
        // The run keeps the true end points, without the slab's extension, because furniture is
        // spaced along the distance between them.
        runs_.push_back({{a, b, kSidewalkWidth * 0.5f}, towardRoad});
    }

    void BuildSidewalks() {
        const float half = kSidewalkWidth * 0.5f;
        sectors_.resize(nodes_.size());
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            const auto& arms = arms_[n];
            const int deg = static_cast<int>(arms.size());
            sectors_[n].resize(deg);
            // How far the corners sit from the node along the arms at a crossing.
            const float pullBack = MaxArmHalf(n) + half;
            for (int k = 0; k < deg; ++k) {
                // The modulo closes the circle, pairing the last arm with the first. With two arms
                // this gives one sector on each side of the bend.
                const int e1 = arms[k], e2 = arms[(k + 1) % deg];
                const Vec2 d1 = ArmDirection(n, e1), d2 = ArmDirection(n, e2);
                const float o1 = edges_[e1].HalfWidth() + half, o2 = edges_[e2].HalfWidth() + half;
                const Vec2 base = nodes_[n];
                // A point on the sidewalk's centre line to the left of the first arm; r2 is its
                // counterpart to the right of the second. The sector lies between these two lines.
                const Vec2 l1 = base + Left(d1) * o1;
                const Vec2 r2 = base - Left(d2) * o2;
                Sector& s = sectors_[n][k];
                // The limit is about 3 degrees. The gentlest bend of the ring, 7.5 degrees where
                // an arc joins a straight, has a sine of 0.13 and still gets a proper corner,
                // while parallel lines would divide by zero below.
                if (std::abs(Cross(d1, d2)) < 0.05f) {
                    // Straight on: two corners, one beside each arm, joined by a straight sidewalk.
                    s.start = AddSidewalkPoint(l1 + d1 * pullBack);
                    s.end = AddSidewalkPoint(r2 + d2 * pullBack);
                    // Walkers on the open side of a T pass the node here. The road lies to the
                    // right of the first arm's left side, hence the minus.
                    AddSidewalk(s.start, s.end, -Left(d1));
                } else {
                    // Where the two kerb lines meet.
                    const Vec2 rhs = r2 - l1;
                    // Solves l1 + d1 * t = r2 + d2 * s for t by crossing both sides with -d2. With
                    // arms along +x and +z and offsets of 10, l1 is (0, 10) and r2 is (10, 0); det
                    // is -1, t is 10 and the corner lands at (10, 10).
                    const float det = Cross(d1, -d2);
                    const float t = Cross(rhs, -d2) / det;
                    s.start = s.end = AddSidewalkPoint(l1 + d1 * t);
                }
            }
        }
        for (int ei = 0; ei < static_cast<int>(edges_.size()); ++ei) {
            const Edge& e = edges_[ei];
            // The edge's place among the arms at either end selects the sectors beside it. This
            // has to be the same sorted order that the sectors were built in.
            const int ka = ArmIndex(e.a, ei), kb = ArmIndex(e.b, ei);
            // The counts are added before the modulo below so that stepping back from arm 0 gives
            // the last sector and not a negative index.
            const int da = static_cast<int>(arms_[e.a].size()), db = static_cast<int>(arms_[e.b].size());
            const Vec2 d = glm::normalize(nodes_[e.b] - nodes_[e.a]);
            // Left side of a->b: the sector after the arm at a, the one before it at b.
            AddSidewalk(sectors_[e.a][ka].start, sectors_[e.b][(kb + db - 1) % db].end, -Left(d));
            // The right side mirrors the left: seen from b the edge runs backwards, so its right
            // side there is the left side of b's arm.
            AddSidewalk(sectors_[e.a][(ka + da - 1) % da].end, sectors_[e.b][kb].start, Left(d));
        }
        // Zebra crossings over every arm of a junction, between the corners beside the arm.
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            const int deg = static_cast<int>(arms_[n].size());
            if (deg < 3) continue;
            for (int k = 0; k < deg; ++k) {
                // The sector before the arm ends on its right side, and the sector after it starts
                // on its left, so p and q face each other across the road.
                const int p = sectors_[n][(k + deg - 1) % deg].end, q = sectors_[n][k].start;
                RoadGraph& g = city_.sidewalkGraph;
                // Linked directly without LinkSplit, so a crossing has no points in the middle of
                // the carriageway.
                g.points[p].links.push_back({q, kSpacerLineWidth});
                g.points[q].links.push_back({p, kSpacerLineWidth});
                const Vec3 a = g.points[p].point, b = g.points[q].point;
                city_.crossings.push_back({{{a.x, a.z}, {b.x, b.z}, kCrossingHalfWidth}});
            }
        }
    }
    int ArmIndex(int node, int e) const {
        const auto& arms = arms_[node];
        // The edge must be an arm of the node; otherwise the result is the arm count, which is out
        // of range as an index.
        return static_cast<int>(std::find(arms.begin(), arms.end(), e) - arms.begin());
    }

    // --- water, bridges and the border ---
    void BuildWaterAndBorder() {
        const float h = kCityHalfSize;
        // The river fills what the fixed band leaves after the half roads and sidewalks of both
        // bank rows, so the promenades end right at the water.
        waterMinZ_ = zs_[kRiverBand] + RowHalf(kRiverBand) + kSidewalkWidth;
        waterMaxZ_ = zs_[kRiverBand + 1] - RowHalf(kRiverBand + 1) - kSidewalkWidth;
        // Two banks with their top at 0 and, between them, a river bed with its top at -12; the
        // three share edges and don't overlap.
        city_.slabs.push_back({RectStrip({-h, -h, h, waterMinZ_}), kGroundBottom, 0.f, Surface::Ground});
        city_.slabs.push_back({RectStrip({-h, waterMaxZ_, h, h}), kGroundBottom, 0.f, Surface::Ground});
        city_.slabs.push_back(
            {RectStrip({-h, waterMinZ_, h, waterMaxZ_}), kGroundBottom, kWaterBottom, Surface::Ground});
        city_.water.push_back({{-h, waterMinZ_, h, waterMaxZ_}, kWaterSurface, kWaterBottom});
        // The water is a single body, but its triggers are cut into one piece per sector column.
        for (int k = 0; k < kSectorLines; ++k) {
            const float x0 = -h + static_cast<float>(k) * kSectorSize;
            city_.waterTriggers.push_back({{x0, waterMinZ_, x0 + kSectorSize, waterMaxZ_}, kWaterSurface, kWaterBottom});
        }
        for (int i = 0; i < kLines; ++i) {
            if (!bridgeCol_[i]) continue;
            const float x = xs_[i], road = ColHalf(i);
            const float deckHalf = road + kSidewalkWidth + kRailingWidth;
            // The deck runs one unit onto each bank, so no gap opens between bridge and ground.
            const Strip deck{{x, waterMinZ_ - 1.f}, {x, waterMaxZ_ + 1.f}, deckHalf};
            city_.bridges.push_back({deck, road});
            // The top is level with the ground. With a thickness of 1.2 the underside stays 0.3
            // above the water surface.
            city_.slabs.push_back({deck, -kDeckThickness, 0.f, Surface::BridgeDeck});
            for (float side : {-1.f, 1.f}) {
                // Centres the railing half its width inside the deck's edge, so its outer face is
                // flush with the deck.
                const float rx = x + side * (deckHalf - kRailingWidth * 0.5f);
                city_.walls.push_back({{{rx, waterMinZ_ - 1.f}, {rx, waterMaxZ_ + 1.f}, kRailingWidth * 0.5f},
                                       0.f, kRailingHeight, WallKind::Railing});
            }
            // Piers stand at one and two thirds of the river's width, reaching from the bed up to
            // the deck's underside.
            for (float t : {1.f / 3.f, 2.f / 3.f}) {
                const float z = glm::mix(waterMinZ_, waterMaxZ_, t);
                city_.walls.push_back(
                    {{{x, z - 1.5f}, {x, z + 1.5f}, road}, kWaterBottom, -kDeckThickness, WallKind::Pier});
            }
        }
        for (int k = 0; k < kSectorLines; ++k) {
            const float x = -h + (static_cast<float>(k) + 0.5f) * kSectorSize;
            bool clear = true;
            // The strip runs along z, so its a.x is the bridge's centre line. The ramp's near side
            // must stay at least 10 from the deck's edge, or the whole column goes without ramps.
            for (const Bridge& b : city_.bridges)
                if (std::fabs(x - b.deck.a.x) < b.deck.halfWidth + kRampHalfWidth + kRampBridgeClearance) clear = false;
            if (!clear) continue;
            for (const float edge : {waterMinZ_, waterMaxZ_}) {
                // Comparing floats for equality is sound here, because edge is a copy of one of
                // these two members.
                const float out = edge == waterMinZ_ ? 1.f : -1.f;  // toward the middle of the river
                // The low end comes first, 13 out in the river, and the high end lies at the
                // sidewalk's edge at kerb height.
                city_.ramps.push_back({{{x, edge + out * kRampLength}, {x, edge}, kRampHalfWidth}, kRampLow, kKerbHeight});
            }
        }
        const float t = 1.f;  // border wall thickness
        // The walls stand just outside the city and overlap at the four corners, which leaves no
        // gap there.
        const std::array<Rect, 4> border{Rect{-h - t, -h - t, -h, h + t}, Rect{h, -h - t, h + t, h + t},
                                         Rect{-h - t, -h - t, h + t, -h}, Rect{-h - t, h, h + t, h + t}};
        for (const Rect& r : border) city_.walls.push_back({RectStrip(r), kGroundBottom, kBorderHeight, WallKind::Border});
    }

    // --- blocks ---
    enum class BlockUse { Buildings, Park, Parking, Hospital, Police, Port };

    // The lot of block (i, j) inside its sidewalks, split around a rounded ring corner.
    std::vector<Rect> LotPieces(int i, int j) const {
        // Spans from the inner sidewalk edge of one line to that of the next, so lines of
        // different widths give the right lot.
        const Rect lot{xs_[i] + ColHalf(i) + kSidewalkWidth, zs_[j] + RowHalf(j) + kSidewalkWidth,
                       xs_[i + 1] - ColHalf(i + 1) - kSidewalkWidth, zs_[j + 1] - RowHalf(j + 1) - kSidewalkWidth};
        // The ring line this block touches, or -1 when it touches none. Both ci and cj are set
        // only for the four corner blocks.
        const int ci = i == 0 ? 0 : (i + 1 == kLines - 1 ? kLines - 1 : -1);
        const int cj = j == 0 ? 0 : (j + 1 == kLines - 1 ? kLines - 1 : -1);
        if (ci < 0 || cj < 0) return {lot};
        // The quadrant between the corner and the arc's centre holds the curve: leave it out.
        const Vec2 o = arcCentre_[CornerIndex(ci, cj)];
        const Vec2 u = arcInward_[CornerIndex(ci, cj)];
        // Splits the remaining L into two rectangles that meet at the arc's centre without
        // overlapping. For the centre (-390, -390), a keeps x from -390 up at full depth, and b
        // keeps x below -390 with z from -390 up.
        Rect a = lot, b = lot;
        if (u.x > 0) a.minX = std::max(a.minX, o.x), b.maxX = std::min(b.maxX, o.x);
        else a.maxX = std::min(a.maxX, o.x), b.minX = std::max(b.minX, o.x);
        if (u.y > 0) b.minZ = std::max(b.minZ, o.y);
        else b.maxZ = std::min(b.maxZ, o.y);
        std::vector<Rect> out;
        for (const Rect& r : {a, b})
            if (r.Valid()) out.push_back(r);
        return out;
    }

    // Reads the roads, junctions and water already in city_, so these must be built before any
    // building is added.
    bool ClearOfStreets(const Rect& r) const {
        for (const RoadSegment& s : city_.roads)
            if (s.strip.Widened(kSidewalkWidth).Overlaps(r)) return false;
        for (const Junction& jn : city_.junctions)
            if (jn.area.Expanded(kSidewalkWidth).Overlaps(r)) return false;
        for (const WaterBody& w : city_.water)
            if (w.area.Overlaps(r)) return false;
        return true;
    }

    void BuildBlocks() {
        struct Block {
            int i, j;
        };
        std::vector<Block> blocks;
        // Eight bands of nine blocks, 72 in all; the river band holds none.
        for (int j = 0; j + 1 < kLines; ++j)
            if (j != kRiverBand)
                for (int i = 0; i + 1 < kLines; ++i) blocks.push_back({i, j});
        std::vector<BlockUse> use(blocks.size(), BlockUse::Buildings);
        auto indexOf = [&](int i, int j) {
            // The fallback to 0 isn't reached by the calls below: the columns and rows they ask
            // for all exist, and none is the river's row.
            for (size_t k = 0; k < blocks.size(); ++k)
                if (blocks[k].i == i && blocks[k].j == j) return k;
            return size_t{0};
        };
        // The port faces the river from the south bank; the hospital and the police in the middle.
        const size_t port = indexOf(rng_.Int(2, 6), kRiverBand - 1);
        use[port] = BlockUse::Port;
        // Hospital, police and port draw from separate rows, so no two can take the same block.
        // Their columns also keep them off the ring's corner blocks, so each gets an undivided
        // lot.
        const size_t hospital = indexOf(rng_.Int(1, 7), rng_.Int(5, 7));
        use[hospital] = BlockUse::Hospital;
        const size_t police = indexOf(rng_.Int(1, 7), rng_.Int(3, 4));
        use[police] = BlockUse::Police;
        std::vector<size_t> free;
        for (size_t k = 0; k < blocks.size(); ++k)
            if (use[k] == BlockUse::Buildings) free.push_back(k);
        // After the shuffle the front of the list is dealt out: six parks, two parking lots, then
        // four blocks that stay built up but get a metro entrance.
        rng_.Shuffle(free);
        for (size_t k = 0; k < 6; ++k) use[free[k]] = BlockUse::Park;
        for (size_t k = 6; k < 8; ++k) use[free[k]] = BlockUse::Parking;
        std::vector<size_t> metro(free.begin() + 8, free.begin() + 12);

        // Must be set before the lots are built, since building heights depend on the distance to
        // it.
        downtown_ = {rng_.Uniform(-150.f, 150.f), rng_.Uniform(0.f, 200.f)};
        for (size_t k = 0; k < blocks.size(); ++k) {
            const auto pieces = LotPieces(blocks[k].i, blocks[k].j);
            const bool hasMetro = std::find(metro.begin(), metro.end(), k) != metro.end();
            // A corner block has two pieces; limiting the entrance to the first prevents a second
            // one in the same block.
            for (size_t p = 0; p < pieces.size(); ++p) BuildLot(pieces[p], use[k], hasMetro && p == 0);
        }
        // Both calls need the finished lots: the first sorts all plain buildings, the second reads
        // the lots remembered by BuildLot and BuildPort.
        FixHeightRange();
        AddRespawns();
    }

    void BuildLot(const Rect& lot, BlockUse use, bool metro) {
        const Surface surface =
            use == BlockUse::Park ? Surface::Grass : (use == BlockUse::Parking ? Surface::Parking : Surface::Lot);
        // Laid for all uses before anything is placed, with its top at kerb height, level with the
        // sidewalks around it.
        city_.slabs.push_back({RectStrip(lot), kSlabBottom, kKerbHeight, surface});
        switch (use) {
            case BlockUse::Park: BuildPark(lot); return;
            case BlockUse::Parking: BuildParking(lot); return;
            case BlockUse::Hospital:
                // A negative expansion shrinks the lot, leaving a margin of 5. The height of 24.5
                // is exactly seven floors, so AddBuilding's rounding keeps it.
                AddBuilding(lot.Expanded(-5.f), 24.5f, BuildingUse::Hospital, 0);
                hospitalLot_ = lot;
                return;
            case BlockUse::Police:
                AddBuilding(lot.Expanded(-8.f), 14.f, BuildingUse::PoliceStation, 1);
                policeLot_ = lot;
                return;
            case BlockUse::Port: BuildPort(lot); return;
            case BlockUse::Buildings: break;
        }
        Rect reserved{};
        // The 4 by 7 entrance sits in the lot's low corner; a smaller lot would have little room
        // left beside it.
        if (metro && lot.Width() > 12.f && lot.Depth() > 12.f) {
            MetroEntrance m;
            m.footprint = {lot.minX + 2.f, lot.minZ + 1.f, lot.minX + 6.f, lot.minZ + 8.f};
            m.position = {m.footprint.Center().x, kKerbHeight, lot.minZ + 0.5f};
            m.yaw = 0.f;
            m.sector = SectorOf(m.position);
            city_.metroEntrances.push_back(m);
            // The extra 1.5 keeps buildings at a distance; parcels whose footprint touches this
            // area stay empty.
            reserved = m.footprint.Expanded(1.5f);
        }
        // Rounds to whole parcels that fill the lot exactly: a width of 80 with a drawn target of
        // 30 gives three parcels of 26.7. Narrow lots still get one.
        const int nx = std::max(1, static_cast<int>(std::round(lot.Width() / rng_.Uniform(22.f, 36.f))));
        const int nz = std::max(1, static_cast<int>(std::round(lot.Depth() / rng_.Uniform(22.f, 36.f))));
        const float cw = lot.Width() / static_cast<float>(nx), cd = lot.Depth() / static_cast<float>(nz);
        for (int px = 0; px < nx; ++px)
            for (int pz = 0; pz < nz; ++pz) {
                const Rect parcel{lot.minX + cw * static_cast<float>(px), lot.minZ + cd * static_cast<float>(pz),
                                  lot.minX + cw * static_cast<float>(px + 1), lot.minZ + cd * static_cast<float>(pz + 1)};
                // Neighbours shrink by 1 to 2.5 each, which leaves alleys of 2 to 5 between them.
                const Rect fp = parcel.Expanded(-rng_.Uniform(1.f, 2.5f));
                if (!fp.Valid() || fp.Width() < 6.f || fp.Depth() < 6.f) continue;
                if (reserved.Valid() && reserved.Overlaps(fp)) continue;
                const float t = std::clamp(glm::length(fp.Center() - downtown_) / 420.f, 0.f, 1.f);
                // The height limit falls off quickly from downtown: 168 at its centre, 55.5 at
                // half of the 420 radius and 18 from there outward.
                const float tallest = 18.f + (1.f - t) * (1.f - t) * 150.f;
                float height = rng_.Uniform(0.35f, 1.f) * tallest;
                // Beyond 252 from downtown, about half of the buildings become low houses instead.
                if (t > 0.6f && rng_.Chance(0.5f)) height = rng_.Uniform(6.f, 12.f);
                AddBuilding(fp, height, BuildingUse::Plain, rng_.Int(0, 7));
            }
    }

    void AddBuilding(const Rect& fp, float height, BuildingUse use, int style) {
        // A footprint that would touch a road, sidewalk, junction or the river is dropped
        // silently, so callers can't count on a building being added.
        if (!fp.Valid() || !ClearOfStreets(fp)) return;
        // Heights become whole floors, at least two: 10 gives three floors and is stored as 10.5.
        const float floors = std::max(2.f, std::round(height / kFloorHeight));
        city_.buildings.push_back({fp, floors * kFloorHeight, use, style});
    }

    // At least one tower above 100 units and one low house, whatever the seed.
    void FixHeightRange() {
        auto& b = city_.buildings;
        if (b.empty()) return;
        auto dist = [&](const Building& x) { return glm::length(x.footprint.Center() - downtown_); };
        auto byDistance = [&](const Building& x, const Building& y) { return dist(x) < dist(y); };
        auto plain = [](const Building& x) { return x.use == BuildingUse::Plain; };
        // The pointers refer into city_.buildings and hold because nothing is added while this
        // method runs.
        std::vector<Building*> plains;
        for (Building& x : b)
            if (plain(x)) plains.push_back(&x);
        if (plains.empty()) return;
        std::sort(plains.begin(), plains.end(), [&](Building* x, Building* y) { return byDistance(*x, *y); });
        // The plain building nearest to downtown is raised to 35 floors, 122.5 high, where towers
        // belong.
        if (plains.front()->height < 100.f) plains.front()->height = 35.f * kFloorHeight;
        // The farthest one is lowered to two floors, 7 high.
        if (plains.back()->height > 12.f) plains.back()->height = 2.f * kFloorHeight;
    }

    void BuildPark(const Rect& lot) {
        city_.parks.push_back({lot});
        const float step = 12.f;
        for (float x = lot.minX + 4.f; x < lot.maxX - 3.f; x += step)
            for (float z = lot.minZ + 4.f; z < lot.maxZ - 3.f; z += step) {
                // The jitter moves trees off the grid, yet neighbours in a row stay at least 8
                // apart.
                const Vec2 p{x + rng_.Uniform(-2.f, 2.f), z + rng_.Uniform(-2.f, 2.f)};
                // Grid points may lie 3 from the far edges, and the jitter can push them to 1, so
                // those too close are left out.
                if (!lot.Expanded(-2.f).Contains(p)) continue;
                Tree t;
                t.position = OnGround(p, kKerbHeight);
                t.height = rng_.Uniform(5.f, 9.f);
                t.crownRadius = rng_.Uniform(2.f, 3.2f);
                t.sector = SectorOf(t.position);
                city_.trees.push_back(t);
            }
        const Vec2 c = lot.Center();
        for (int k = 0; k < 4; ++k) {
            const float yaw = 90.f * static_cast<float>(k);
            // Same convention as YawOf. The bench is set back against its own direction, so all
            // four look toward the park's centre.
            const Vec2 dir{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
            AddProp(PropKind::Bench, c - dir * 5.f, yaw);
        }
        AddProp(PropKind::Bin, c + Vec2{3.5f, 3.5f}, 0.f);
    }

    void BuildParking(const Rect& lot) {
        const float bayW = 2.6f, bayD = 5.2f, aisle = 7.f;
        // Two rows of bays back to back are 10.4 deep, and with the aisle they repeat every 17.4.
        // A pair that doesn't fit whole inside the margin of 2 is left out.
        for (float z = lot.minZ + 2.f; z + 2.f * bayD <= lot.maxZ - 2.f; z += 2.f * bayD + aisle)
            for (float x = lot.minX + 2.f; x + bayW <= lot.maxX - 2.f; x += bayW)
                for (int row = 0; row < 2; ++row) {
                    ParkingPlace p;
                    p.position = {x + bayW * 0.5f, kKerbHeight, z + bayD * (static_cast<float>(row) + 0.5f)};
                    // The first row points to -z and the second to +z, each toward the open side
                    // of its pair.
                    p.yaw = row == 0 ? 180.f : 0.f;
                    p.sector = SectorOf(p.position);
                    city_.parking.push_back(p);
                }
    }

    void BuildPort(const Rect& lot) {
        portLot_ = lot;
        // Warehouses at the back, the quay side left open.
        const float depth = std::min(24.f, lot.Depth() * 0.45f);
        // A lot 100 wide gets three warehouses; lots under 28 still get one.
        const int count = std::max(1, static_cast<int>(lot.Width() / 28.f));
        const float w = lot.Width() / static_cast<float>(count);
        for (int k = 0; k < count; ++k) {
            // Starts at the low z side, away from the river, which lies beyond the lot's high z
            // edge.
            const Rect fp{lot.minX + w * static_cast<float>(k) + 2.f, lot.minZ + 2.f,
                          lot.minX + w * static_cast<float>(k + 1) - 2.f, lot.minZ + 2.f + depth};
            AddBuilding(fp, rng_.Uniform(8.f, 12.f), BuildingUse::Warehouse, 7);
        }
    }

    void AddRespawns() {
        // Half a sidewalk width from the lot or the water puts a respawn on the sidewalk's centre
        // line.
        const float sidewalk = kSidewalkWidth * 0.5f;
        // In front of the hospital and the police station, on the sidewalk south of their lots.
        city_.respawns.push_back({RespawnKind::Hospital,
                                  OnGround({hospitalLot_.Center().x, hospitalLot_.minZ - sidewalk}, kKerbHeight), 180.f});
        city_.respawns.push_back({RespawnKind::PoliceStation,
                                  OnGround({policeLot_.Center().x, policeLot_.minZ - sidewalk}, kKerbHeight), 180.f});
        // Ports on the river promenades: the port's quay and two landings on the north bank.
        const float south = waterMinZ_ - sidewalk, north = waterMaxZ_ + sidewalk;
        city_.respawns.push_back({RespawnKind::Port, OnGround({portLot_.Center().x, south}, kKerbHeight), 180.f});
        // Bands 1 and 7 spread the landings apart. The middle between two columns keeps them clear
        // of the junctions, and yaw 0 looks away from the river.
        for (int i : {1, kLines - 3}) {
            const float x = (xs_[i] + xs_[i + 1]) * 0.5f;
            city_.respawns.push_back({RespawnKind::Port, OnGround({x, north}, kKerbHeight), 0.f});
        }
    }

    // --- street furniture along the sidewalks ---
    void AddProp(PropKind kind, Vec2 p, float yaw) {
        Prop prop;
        prop.kind = kind;
        prop.position = OnGround(p, kKerbHeight);
        prop.yaw = yaw;
        prop.sector = SectorOf(prop.position);
        city_.props.push_back(prop);
    }

    void BuildStreetProps() {
        // Half a unit inside the sidewalk's edge, measured from its centre line: added along out
        // it gives the kerb side, subtracted the side of the lots.
        const float kerbSide = kSidewalkWidth * 0.5f - 0.5f;
        for (const SidewalkRun& run : runs_) {
            const float len = run.strip.Length();
            // Lamps keep 6 from both ends of a run, so shorter ones have no useful space between.
            if (len < 14.f) continue;
            const Vec2 d = run.strip.Direction();
            const Vec2 out = run.towardRoad;
            const float faceRoad = YawOf(out);
            // A run of 90 gets three lamps, at 6, 45 and 84. Below 44 there is one, placed in the
            // middle.
            const int lamps = std::max(1, static_cast<int>((len - 12.f) / 32.f) + 1);
            for (int k = 0; k < lamps; ++k) {
                const float s = lamps == 1 ? len * 0.5f : 6.f + (len - 12.f) * static_cast<float>(k) / static_cast<float>(lamps - 1);
                AddProp(PropKind::Lamp, run.strip.a + d * s + out * kerbSide, faceRoad);
            }
            if (len > 40.f) {
                // Hydrants stand at the kerb and bins on the far side, at different distances
                // along the run so the two don't meet.
                AddProp(PropKind::Hydrant, run.strip.a + d * (len * 0.35f) + out * kerbSide, faceRoad);
                AddProp(PropKind::Bin, run.strip.a + d * (len * 0.65f) - out * kerbSide, faceRoad);
            }
            // The draw happens only for runs over 60, so street lengths also affect how far the
            // random stream moves.
            if (len > 60.f && rng_.Chance(0.3f))
                AddProp(PropKind::Bench, run.strip.a + d * (len * 0.5f + 4.f) - out * (kerbSide - 0.3f), faceRoad);
        }
    }

    // The one source of randomness for all stages. Adding, removing or reordering a draw changes
    // everything generated after it, and so the city behind every seed.
    Rng rng_;
    CityLayout city_;
    // Street line positions in ascending order: xs_ for the columns, zs_ for the rows.
    std::array<float, kLines> xs_{}, zs_{};
    std::array<RoadKind, kLines> colKind_{}, rowKind_{};
    std::array<bool, kLines> bridgeCol_{};
    std::vector<Vec2> nodes_;
    // Edge ids at each node, sorted by angle at the end of BuildNetwork; sectors_ and ArmIndex
    // depend on that order staying put.
    std::vector<std::vector<int>> arms_;
    std::vector<Edge> edges_;
    std::array<std::array<int, kLines>, kLines> nodeAt_{};
    // Indexed by CornerIndex, like the two arrays below.
    std::array<int, 4> arcRowEnd_{}, arcColEnd_{};
    std::array<Vec2, 4> arcCentre_{}, arcInward_{};
    // sectors_[n][k] lies between arm k of node n and the arm after it.
    std::vector<std::vector<Sector>> sectors_;
    std::vector<SidewalkRun> runs_;
    float waterMinZ_ = 0.f, waterMaxZ_ = 0.f;
    Vec2 downtown_{0.f};
    // Remembered while the lots are built so that AddRespawns can place its points beside them.
    Rect hospitalLot_, policeLot_, portLot_;
};

}  // namespace

// A fresh Generator per call, so calls share no state and the result depends on the seed alone.
CityLayout GenerateCity(uint64_t seed) { return Generator(seed).Run(); }

}  // namespace content::city
