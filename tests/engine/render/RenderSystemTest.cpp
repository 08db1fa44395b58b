#include "RenderFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/OverlayText.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {
class RenderSystemTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera = MakeCamera({0, 5, -30}, kIdentity);
        camera->clearFlags = CameraClearFlags::SolidColor;  // no sky call in the counts
    }
    void TearDown() override {
        RenderSystem::SetHeadlessPlanInterval(1);
        RenderTest::TearDown();
    }
    // Renders one frame headless and returns its draw calls.
    int Frame() {
        World::Get().Frame(1.0 / 60.0);
        return RenderSystem::Get().LastFrame().drawCalls;
    }
    // Renders one frame and returns its visible and culled renderers.
    std::pair<int, int> Shown() {
        Frame();
        const RenderStats& s = RenderSystem::Get().LastFrame();
        return {s.visibleRenderers, s.culledRenderers};
    }
    MeshRenderer* Box(const Vec3& p, std::shared_ptr<Material> m, bool isStatic, bool fadable = false) {
        auto* go = CreatePrimitive(PrimitiveType::Box, "box", nullptr, std::move(m));
        go->transform().SetPosition(p);
        auto* r = go->GetComponent<MeshRenderer>();
        r->SetStatic(isStatic);
        r->SetFadable(fadable);
        return r;
    }
    Camera* camera = nullptr;
};
}  // namespace

TEST_F(RenderSystemTest, StaticGeometryMergesPerMaterialAndFadableObjectsStayApart) {
    auto red = Material::Create(Color::Red());
    auto blue = Material::Create(Color::Blue());
    for (int i = 0; i < 50; ++i) Box({i % 10 + 1.f, 0, i / 10 * 2.f}, i % 2 ? red : blue, true);  // one batch area
    EXPECT_EQ(Frame(), 2);  // one merged mesh per material
    // A fadable static object is drawn on its own; moving objects of one mesh and material share
    // one instanced call.
    MeshRenderer* fading = Box({0, 3, 0}, red, true, true);
    Box({2, 3, 0}, red, false);
    Box({4, 3, 0}, red, false);
    EXPECT_EQ(Frame(), 3);
    // Its own copy of the material (a fade) separates it from the shared ones.
    fading->material().color.a = 0.5f;
    fading->material().blend = BlendMode::Transparent;
    EXPECT_EQ(Frame(), 4);
    EXPECT_EQ(red->color, Color::Red());
}

TEST_F(RenderSystemTest, MovedStaticObjectsAreMergedAgainAndCulledOnesCostNothing) {
    auto grey = Material::Create(Color::Gray());
    MeshRenderer* a = Box({0, 0, 0}, grey, true);
    Box({1, 0, 0}, grey, true);
    EXPECT_EQ(Frame(), 1);
    const Mesh* merged = RenderSystem::Get().LastPlan().cameras[0].opaque[0].mesh;
    EXPECT_NEAR(merged->bounds().Min().x, -0.5f, 1e-5f);
    // Far off to the side, in a batch area of its own that the camera does not see.
    a->transform().SetPosition({RenderSystem::kBatchCell * 10, 0, 0});
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(RenderSystem::Get().LastFrame().culledRenderers, 1);
    a->SetEnabled(false);
    Frame();
    EXPECT_EQ(RenderSystem::Get().LastFrame().culledRenderers, 0);
}

TEST_F(RenderSystemTest, CullingMaskAndDisabledRenderersHideObjects) {
    MeshRenderer* r = Box({0, 0, 0}, Material::Create(Color::Red()), false);
    EXPECT_EQ(Frame(), 1);
    r->gameObject().SetLayer(Layers::kUI);
    camera->cullingMask = ~Layers::Bit(Layers::kUI);
    EXPECT_EQ(Frame(), 0);
    camera->cullingMask = Layers::kAll;
    r->SetEnabled(false);
    EXPECT_EQ(Frame(), 0);
    r->SetEnabled(true);
    r->gameObject().SetActive(false);
    EXPECT_EQ(Frame(), 0);
}

// Culling keeps each renderer's bounds, layer and mesh between frames: every way they change
// must reach the next frame's culling.
TEST_F(RenderSystemTest, KeptCullingStateFollowsMovesMeshEditsLayersAndReenabling) {
    auto* parent = GameObject::Create("parent");
    MeshRenderer* r = Box({0, 0, 0}, Material::Create(Color::Red()), false);
    r->transform().SetParent(&parent->transform());
    auto shown = [&] {
        Frame();
        const RenderStats& s = RenderSystem::Get().LastFrame();
        return std::pair{s.visibleRenderers, s.culledRenderers};
    };
    EXPECT_EQ(shown(), std::pair(1, 0));
    r->transform().SetPosition({0, 0, -100});  // behind the camera
    EXPECT_EQ(shown(), std::pair(0, 1));
    parent->transform().SetPosition({0, 0, 100});  // the parent's move brings it back
    EXPECT_EQ(shown(), std::pair(1, 0));

    std::shared_ptr<Mesh> mesh = Mesh::Box();
    r->SetMesh(mesh);
    EXPECT_EQ(shown(), std::pair(1, 0));
    for (Vec3& v : mesh->vertices) v.z -= 200;  // edited in place, then marked
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    EXPECT_EQ(shown(), std::pair(0, 1));
    for (Vec3& v : mesh->vertices) v.z += 200;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    EXPECT_EQ(shown(), std::pair(1, 0));

    camera->cullingMask = ~Layers::Bit(Layers::kUI);
    r->gameObject().SetLayer(Layers::kUI);
    EXPECT_EQ(shown(), std::pair(0, 0));
    r->gameObject().SetLayer(Layers::kDefault);
    EXPECT_EQ(shown(), std::pair(1, 0));

    // Moved while not drawn: judged by where it is once drawn again.
    r->SetEnabled(false);
    EXPECT_EQ(shown(), std::pair(0, 0));
    parent->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(shown(), std::pair(0, 0));
    r->SetEnabled(true);
    EXPECT_EQ(shown(), std::pair(0, 1));
    r->gameObject().SetActive(false);
    parent->transform().SetPosition({0, 0, 100});
    r->gameObject().SetActive(true);
    EXPECT_EQ(shown(), std::pair(1, 0));
}

// Only renderers whose transforms went stale are looked at again: a move by a parent, by a new
// parent, or between planned frames (read by others before the plan) must still reach culling,
// and a renderer that leaves while it waits to be looked at must leave nothing behind.
TEST_F(RenderSystemTest, RenderersMovedByParentsOrBetweenPlannedFramesAreCulledWhereTheyAre) {
    auto grey = Material::Create(Color::Gray());
    Transform& carrier = GameObject::Create("carrier")->transform();
    Transform& other = GameObject::Create("other")->transform();
    Transform& arm = GameObject::Create("arm", &carrier)->transform();
    MeshRenderer* merged = Box({0, 0, 0}, grey, true);
    MeshRenderer* moving = Box({2, 0, 0}, grey, false);
    merged->transform().SetParent(&carrier);
    moving->transform().SetParent(&arm);
    auto shown = [&] {
        Frame();
        const RenderStats& s = RenderSystem::Get().LastFrame();
        return std::pair{s.visibleRenderers, s.culledRenderers};
    };
    EXPECT_EQ(shown(), std::pair(2, 0));
    carrier.SetPosition({0, 0, -100});  // behind the camera
    EXPECT_EQ(shown(), std::pair(0, 2));

    RenderSystem::SetHeadlessPlanInterval(3);
    while (Time::FrameCount() % 3 != 1) Frame();
    carrier.SetPosition({0, 0, 0});
    (void)merged->transform().Position();
    (void)moving->transform().Version();
    while (Time::FrameCount() % 3 != 0) Frame();
    EXPECT_EQ(shown(), std::pair(2, 0));
    RenderSystem::SetHeadlessPlanInterval(1);

    moving->transform().SetParent(&other);
    EXPECT_EQ(shown(), std::pair(2, 0));
    other.SetPosition({0, 0, -100});
    arm.SetPosition({0, 0, 100});  // the old parent no longer carries it
    EXPECT_EQ(shown(), std::pair(1, 1));

    other.SetPosition({0, 0, 0});
    World::Get().DestroyImmediate(&moving->gameObject());
    carrier.SetPosition({0, 0, 5});
    merged->SetEnabled(false);
    EXPECT_EQ(shown(), std::pair(0, 0));
    merged->SetEnabled(true);
    EXPECT_EQ(shown(), std::pair(1, 0));
}

// Moving parts of a small object wait, their poses unread, while a sphere around the object's top
// is out of view. The sphere must hold every part however the chain between stretches, turns or
// offsets it: each case puts the top out of view and one part's box just into it.
TEST_F(RenderSystemTest, PartsOfAnObjectOutOfViewAreCulledTogetherAndDrawnOnceAnyReachesTheView) {
    auto grey = Material::Create(Color::Gray());
    struct Case {
        const char* name;
        Vec3 scale;      // of the top
        Quat turn;       // of the joint
        Vec3 offset;      // of the joint, in the top's units
        Vec3 partOffset;  // of the far part, in the joint's
        Vec3 partScale;   // a long box reaches further than its origin
    };
    // With the top at z -110 the far part's box reaches z 20, in front of the camera.
    const Case cases[] = {
        {"offset", Vec3(1), kIdentity, {0, 0, 130}, Vec3(0), Vec3(1)},
        {"stretched top", Vec3(40), kIdentity, {0, 0, 3.25f}, Vec3(0), Vec3(1)},
        {"turned joint", Vec3(1), glm::angleAxis(glm::radians(180.f), Vec3(0, 1, 0)), Vec3(0), {0, 0, -130},
         Vec3(1)},
        {"long part", Vec3(1), kIdentity, Vec3(0), Vec3(0), {1, 1, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& top = GameObject::Create("top")->transform();
        top.SetLocalScale(c.scale);
        Transform& joint = GameObject::Create("joint", &top)->transform();
        joint.SetLocalPosition(c.offset);
        joint.SetLocalRotation(c.turn);
        // Made below the top, as an object's parts are.
        auto part = [&](Transform& parent) {
            return CreatePrimitive(PrimitiveType::Box, "part", &parent, grey)->GetComponent<MeshRenderer>();
        };
        part(top);  // stays by the top
        MeshRenderer* far = part(joint);
        far->transform().SetLocalPosition(c.partOffset);
        far->transform().SetLocalScale(c.partScale);
        auto shown = [&] {
            Frame();
            const RenderStats& s = RenderSystem::Get().LastFrame();
            return std::pair{s.visibleRenderers, s.culledRenderers};
        };
        top.SetPosition({0, 0, -200});  // far behind the camera: the whole sphere with it
        joint.SetLocalPosition(Vec3(0.f));
        EXPECT_EQ(shown(), std::pair(0, 2));
        top.SetPosition({0, 0, -110});  // the top still behind, the far part now in view
        joint.SetLocalPosition(c.offset);
        EXPECT_EQ(shown(), std::pair(1, 1));
        // Moved into view between planned frames, read by no one: drawn at the next plan.
        RenderSystem::SetHeadlessPlanInterval(3);
        while (Time::FrameCount() % 3 != 1) Frame();
        top.SetPosition({0, 0, 0});
        while (Time::FrameCount() % 3 != 0) Frame();
        EXPECT_EQ(shown(), std::pair(2, 0));
        RenderSystem::SetHeadlessPlanInterval(1);
        // A part taken out from below the top while it waits is judged where it is.
        top.SetPosition({0, 0, -200});
        EXPECT_EQ(shown(), std::pair(0, 2));
        far->transform().SetParent(nullptr);
        far->transform().SetPosition({0, 0, 0});
        top.SetPosition({0, 0, -210});
        EXPECT_EQ(shown(), std::pair(1, 1));
        World::Get().DestroyImmediate(&top.gameObject());
        World::Get().DestroyImmediate(&far->gameObject());
        EXPECT_EQ(shown(), std::pair(0, 0));
    }
}

// A part's chain up to its top may change while it waits: moved under another joint of the same
// object, it is judged by its new chain; a joint it left may be gone by the next plan.
TEST_F(RenderSystemTest, PartsWhoseChainChangesWhileTheyWaitAreJudgedByTheirNewChain) {
    auto grey = Material::Create(Color::Gray());
    Transform& top = GameObject::Create("top")->transform();
    Transform& nearJoint = GameObject::Create("near", &top)->transform();
    Transform& farJoint = GameObject::Create("far", &top)->transform();
    farJoint.SetLocalPosition({0, 0, 130});  // with the top at z -110: in front of the camera
    Transform* mid = &GameObject::Create("mid", &nearJoint)->transform();
    auto part = [&](Transform& parent) {
        return &CreatePrimitive(PrimitiveType::Box, "part", &parent, grey)->transform();
    };
    Transform* moved = part(*mid);
    Transform* stays = part(nearJoint);
    auto shown = [&] {
        Frame();
        const RenderStats& s = RenderSystem::Get().LastFrame();
        return std::pair{s.visibleRenderers, s.culledRenderers};
    };
    top.SetPosition({0, 0, -110});
    EXPECT_EQ(shown(), std::pair(0, 2));
    top.SetPosition({0, 0, -111});
    EXPECT_EQ(shown(), std::pair(0, 2));

    moved->SetParent(&farJoint, false);
    top.SetPosition({0, 0, -110});
    EXPECT_EQ(shown(), std::pair(1, 1));

    // The joint it left goes while the parts wait.
    moved->SetParent(&nearJoint, false);
    World::Get().DestroyImmediate(&mid->gameObject());
    top.SetPosition({0, 0, -111});
    EXPECT_EQ(shown(), std::pair(0, 2));
    stays->SetParent(&farJoint, false);
    top.SetPosition({0, 0, -110});
    EXPECT_EQ(shown(), std::pair(1, 1));
}

// A group judged out of view keeps its reach only while nothing it was worked out from changed:
// a part that starts waiting when only the top moved must widen it.
TEST_F(RenderSystemTest, AGroupOutOfViewIsJudgedAgainWhenAnotherPartStartsWaiting) {
    auto grey = Material::Create(Color::Gray());
    Transform& top = GameObject::Create("top")->transform();
    Transform& joint = GameObject::Create("joint", &top)->transform();
    joint.SetLocalPosition({0, 0, 130});  // with the top at z -110: in front of the camera
    Transform& nearPart = CreatePrimitive(PrimitiveType::Box, "near", &top, grey)->transform();
    CreatePrimitive(PrimitiveType::Box, "far", &joint, grey);
    top.SetPosition({0, 0, -110});
    EXPECT_EQ(Shown(), std::pair(1, 1));
    // Only the near part waits: the group's reach is its alone, out of view, for two plans.
    nearPart.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(Shown(), std::pair(1, 1));
    EXPECT_EQ(Shown(), std::pair(1, 1));
    // The top's move leaves every transform of the chains as it was, but the far part waits now.
    top.SetPosition({0, 0, -111});
    EXPECT_EQ(Shown(), std::pair(1, 1));
    top.SetPosition({0, 0, -250});
    EXPECT_EQ(Shown(), std::pair(0, 2));
}

// A camera that sees a few layers walks only their renderers: what it draws, and in which order,
// must be what a camera walking every renderer draws of them, through layer changes, removals
// that reorder the renderers, and renderers shown again.
TEST_F(RenderSystemTest, ACameraOfFewLayersDrawsWhatAWalkOfEveryRendererFinds) {
    constexpr int kMap = 21;
    auto grey = Material::Create(Color::Gray());
    Camera* map = MakeCamera({0, 5, -30}, kIdentity);
    map->cullingMask = Layers::Bit(kMap);
    map->clearFlags = CameraClearFlags::SolidColor;
    std::vector<MeshRenderer*> far, seen;
    for (int i = 0; i < 40; ++i) far.push_back(Box({1000.f + i * 3, 0, 0}, grey, false));  // in no view
    for (int i = 0; i < 6; ++i) {
        seen.push_back(Box({i * 2.f - 5, 0, 0}, grey, false));
        seen.back()->gameObject().SetLayer(kMap);
    }
    // The boxes each camera draws, by x, in draw order.
    auto drawn = [&](size_t cameraIndex) {
        const FramePlan& plan = RenderSystem::Get().LastPlan();
        std::vector<float> xs;
        for (const DrawCommand& cmd : plan.cameras[cameraIndex].opaque)
            for (uint32_t k = 0; k < cmd.instanceCount; ++k) xs.push_back(plan.instances[cmd.firstInstance + k].model[3].x);
        return xs;
    };
    auto check = [&](size_t expected) {
        Frame();
        ASSERT_EQ(RenderSystem::Get().LastPlan().cameras.size(), 2u);
        const std::vector<float> everything = drawn(0), mapOnly = drawn(1);
        EXPECT_EQ(mapOnly.size(), expected);
        EXPECT_EQ(mapOnly, everything);
    };
    check(6);
    World::Get().DestroyImmediate(&far[0]->gameObject());  // the last renderer takes its place
    World::Get().DestroyImmediate(&seen[1]->gameObject());
    check(5);
    far[5]->gameObject().SetLayer(kMap);
    far[5]->transform().SetPosition({9, 0, 0});
    seen[2]->gameObject().SetLayer(Layers::kDefault);
    seen[2]->transform().SetPosition({50, 0, 0});  // off the map camera's layers, and out of view
    seen[3]->SetEnabled(false);
    check(4);
    seen[3]->SetEnabled(true);
    far[7]->gameObject().SetLayer(kMap);
    far[7]->transform().SetPosition({-9, 0, 0});
    check(6);
}

TEST_F(RenderSystemTest, TransparentObjectsDrawAfterOpaqueBackToFront) {
    auto glass = Material::Create(Color(1, 1, 1, 0.5f));
    Box({0, 0, 0}, glass, false);
    Box({0, 0, 20}, glass, false);
    Box({0, 0, 10}, Material::Create(Color::Red()), false);
    Frame();
    const CameraPlan& plan = RenderSystem::Get().LastPlan().cameras[0];
    ASSERT_EQ(plan.transparent.size(), 2u);
    EXPECT_GT(plan.transparent[0].sortDistance, plan.transparent[1].sortDistance);
    EXPECT_EQ(plan.opaque.size(), 1u);
}

TEST_F(RenderSystemTest, LinesParticlesSkyAndOverlayCountAsCalls) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->emissionRate = 100;
    camera->clearFlags = CameraClearFlags::Skybox;
    Overlay::DrawRect({10, 10, 100, 20}, Color::Black());
    EXPECT_EQ(Frame(), 4);  // sky, line, particles, overlay
    EXPECT_GT(ps->particleCount(), 0);
    // The line's strip: two vertices per point, two triangles per segment.
    EXPECT_EQ(RenderSystem::Get().LastPlan().geometry.vertices.size() % 2, 0u);
    ps->Stop(true);
    EXPECT_EQ(Frame(), 2);  // the overlay was only for one frame
}

TEST_F(RenderSystemTest, SummaryLineReportsTheLastFrame) {
    Box({0, 0, 0}, Material::Default(), false);
    Frame();
    EXPECT_EQ(RenderSystem::SummaryLine(), "draw calls: 1");
}

TEST_F(RenderSystemTest, HeadlessPlanIntervalKeepsTheLastPlannedFrame) {
    // Frames whose count is a multiple of the interval plan; the others leave the last figures.
    RenderSystem::SetHeadlessPlanInterval(3);
    Box({0, 0, 0}, Material::Default(), false);
    while (Time::FrameCount() % 3 != 0) World::Get().Frame(1.0 / 60.0);
    EXPECT_EQ(Frame(), 1);
    Box({2, 0, 0}, Material::Create(Color::Red()), false);
    Overlay::DrawRect({10, 10, 100, 20}, Color::Black());  // drawn in a frame that is not planned
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 2);  // planned again: both boxes, no stale overlay
    RenderSystem::SetHeadlessPlanInterval(1);
    EXPECT_EQ(Frame(), 2);
}

TEST_F(RenderSystemTest, OverlayBatchesByTextureAndDropsBrokenTriangles) {
    auto tex = std::make_shared<Texture>(4, 4);
    Overlay::DrawRect({0, 0, 10, 10}, Color::Red());
    Overlay::DrawRect({20, 0, 10, 10}, Color::Blue());  // same batch: no texture
    Overlay::DrawTexture({40, 0, 10, 10}, *tex);
    const OverlayVertex v[3] = {{{0, 0}, {0, 0}, Color::White()}, {{1, 0}, {0, 0}, Color::White()},
                                {{0, 1}, {0, 0}, Color::White()}};
    const uint32_t idx[6] = {0, 1, 2, 0, 1, 9};
    Overlay::DrawTriangles(v, 3, idx, 6, tex.get());
    Overlay::List list = Overlay::TakeFrame();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.batches[1].indexCount, 6u + 3u);
    EXPECT_TRUE(Overlay::TakeFrame().Empty());
}

TEST_F(RenderSystemTest, OverlayTextMeasuresLinesWithoutAWindow) {
    if (!OverlayText::Available()) GTEST_SKIP() << "no DejaVu Sans";
    Vec2 one = OverlayText::Measure("Hero City", 20);
    Vec2 two = OverlayText::Measure("Hero City\nHero", 20);
    EXPECT_GT(one.x, 50);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, 2 * one.y);
    EXPECT_GT(OverlayText::Measure("Hero City", 40).x, 1.8f * one.x);
    EXPECT_EQ(Overlay::PendingQuads(), 0u);  // measuring draws nothing
}
