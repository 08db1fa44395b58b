// Screen marks: the segment geometry, where marks go for targets ahead, aside and behind (also
// straight behind), the distance hide and label, and the list's edge cases.
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/FastMath.h"
#include "hud/UIMarkManager.h"
#include "core/PoolManager.h"
#include "missions/SearchProcess.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Vec3;
using engine::World;
using namespace Game::GlobalComponent;
using Game::Tools::FastMath;
using Game::Tools::ViewRect;

namespace {

// Checks the marks from the geometry up: segment crossings first, then the viewport position
// UIMarkManager derives from them, then marks that live through frames, and last a search that
// hands its marks to pooled objects. The fixture puts camera and player at the origin, so a
// target's z is also its distance when x and y are zero. Marks are added and targets moved between
// frames, and the effect is read after World::Frame has run.
TEST(FastMathTest, SegmentsCrossOnlyWithinBothAndTheRightEdgeComesFirst) {
    Vec3 p;
    // The crossing is found in x and y, and z is taken along the first segment: halfway between 0
    // and 4 gives 2, although the second segment lies at z 0.
    EXPECT_TRUE(FastMath::Intersects({0, 0, 0}, {2, 2, 4}, {0, 2, 0}, {2, 0, 0}, p));
    EXPECT_EQ(p, Vec3(1, 1, 2));
    EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, p));  // parallel
    EXPECT_TRUE(FastMath::Intersects({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, p));   // touching an end
    EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, p)); // beyond the end
    // Origin and size, not two corners: the edges lie at 0.1 and 0.9.
    const ViewRect r{0.1f, 0.1f, 0.8f, 0.8f};
    // Through a corner: the right edge is tested first (values exact in binary).
    const Vec3 corner = FastMath::LineIntersectionRect({0.5f, 0.5f, 0}, {1.f, 1.f, 0}, {0.25f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(corner, Vec3(0.75f, 0.75f, 0.f));
    // The segment ends at 0.6, inside the rectangle, so it crosses no edge; a zero vector is the
    // answer for that.
    EXPECT_EQ(FastMath::LineIntersectionRect({0.5f, 0.5f, 0}, {0.6f, 0.6f, 0}, r), Vec3(0.f));
    // A zero vector has no direction to stretch, so it has to come back as zero and not as the NaN
    // a division by its length would give.
    EXPECT_EQ(FastMath::SetVectorLength(Vec3(0.f), 20.f), Vec3(0.f));
}

class MarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // A fixed size gives the camera a known aspect ratio, on which viewport positions depend.
        engine::Screen::SetSize(1280, 720);
        // Registered before the manager asks for it by name below. The view's image and canvas
        // group are assigned by hand, as nothing else fills them in here.
        engine::Templates::Register("MarksTestView", [](GameObject& root) {
            engine::RectTransform::Of(root);
            auto* view = root.AddComponent<UIMarkViewBase>();
            view->m_Image = root.AddComponent<engine::Image>();
            view->m_CanvasGroup = root.AddComponent<engine::CanvasGroup>();
        });
        GameObject* camGo = GameObject::Create("Camera");
        cam = camGo->AddComponent<engine::Camera>();  // at the origin, looking along +Z
        player = GameObject::Create("Player");
        marks = GameObject::Create("Marks")->AddComponent<UIMarkManager>();
        marks->m_Camera = cam;
        marks->Player = player;
        marks->m_MarkParent = engine::RectTransform::Create("Layer");
        marks->m_UIMarkSimplePrefab = engine::Templates::Get("MarksTestView");
        // Enemy is the one type the manager knows in these tests. The last value is the distance
        // in metres below which its mark hides.
        marks->m_MarksData.m_Details = {{"Enemy", nullptr, engine::Color::White(), Vec3(1.f), {0, 0}, 3.f}};
    }
    void TearDown() override { World::Reset(); }
    // The world owns the object, so tests may keep a pointer to its transform until it is reset or
    // destroyed.
    GameObject* At(const Vec3& p) {
        GameObject* go = GameObject::Create("Target");
        go->transform().SetPosition(p);
        return go;
    }
    engine::Camera* cam = nullptr;
    GameObject* player = nullptr;
    UIMarkManager* marks = nullptr;
};

TEST_F(MarksTest, MarksSitOnTargetsAheadAndOnTheBorderOtherwiseAlsoStraightBehind) {
    // Close to the middle of the view, so the border plays no part and the plain projection must
    // come back unchanged.
    const Vec3 ahead = marks->PlaceInViewport({1, 0.5f, 20}, Vec3(0.f));
    const Vec3 direct = cam->WorldToViewportPoint({1, 0.5f, 20});
    EXPECT_NEAR(ahead.x, direct.x, 1e-5f);
    EXPECT_NEAR(ahead.y, direct.y, 1e-5f);

    // Far out to the right at camera height: the line from the centre (0.5, 0.5) runs level and
    // leaves through the right edge at 0.9, so y stays 0.5.
    const Vec3 right = marks->PlaceInViewport({100, 0, 10}, Vec3(0.f));
    EXPECT_NEAR(right.x, 0.9f, 1e-5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-5f);

    // A perspective projection mirrors points behind the camera, which would send this target to
    // the right. The mark must still appear on the left edge.
    const Vec3 behindLeft = marks->PlaceInViewport({-10, 0, -10}, Vec3(0.f));
    EXPECT_NEAR(behindLeft.x, 0.1f, 1e-5f);

    // The target lies on the camera's axis, so there is no sideways direction to follow and a
    // fixed one is needed.
    const Vec3 straightBehind = marks->PlaceInViewport({0, 0, -10}, Vec3(0.f));
    EXPECT_FALSE(std::isnan(straightBehind.x) || std::isnan(straightBehind.y));
    EXPECT_NEAR(straightBehind.x, 0.5f, 1e-5f);  // the bottom edge, not a corner
    EXPECT_NEAR(straightBehind.y, 0.1f, 1e-5f);
}

TEST_F(MarksTest, MarksHideNearTheirTargetAndWhileTheDialogIsOpen) {
    auto mark = marks->AddDinamicMark(&At({0, 0, 2.5f})->transform(), "Enemy");
    ASSERT_NE(mark, nullptr);
    World::Get().Frame(1.0 / 60);
    EXPECT_TRUE(mark->mark->Hidden());  // 2.5 m with a hide distance of 3
    // Exactly at the hide distance the mark shows: the limit itself is not near.
    mark->target->transform().SetPosition({0, 0, 3});
    World::Get().Frame(1.0 / 60);
    EXPECT_FALSE(mark->mark->Hidden());
    GameObject* dialog = GameObject::Create("Dialog");
    marks->m_DialogWindow = dialog;
    World::Get().Frame(1.0 / 60);
    EXPECT_TRUE(mark->mark->Hidden());
    dialog->SetActive(false);
    mark->MinDistanceView = 0.f;  // never hides for distance
    mark->target->transform().SetPosition({0, 0, 0.5f});
    World::Get().Frame(1.0 / 60);
    EXPECT_FALSE(mark->mark->Hidden());

    // The local handle keeps the mark alive after its removal, so the second call passes a valid
    // mark that is no longer in the list.
    marks->RemoveDinamicMarks(mark);
    marks->RemoveDinamicMarks(mark);  // the second time changes nothing
    World::Get().Frame(1.0 / 60);
    EXPECT_TRUE(marks->DinamicMarks().empty());
}

TEST_F(MarksTest, UnknownTypesGiveNoMarkAndTheLabelChangesOnlyWithTheWholeMetre) {
    engine::LogCapture log;
    EXPECT_EQ(marks->AddDinamicMark(&At({0, 0, 10})->transform(), "Dragon"), nullptr);
    EXPECT_TRUE(log.Contains("Dragon", engine::LogLevel::Error));

    GameObject* go = GameObject::Create("Static");
    auto* view = go->AddComponent<UIMarkView>();
    view->m_DistanceLabel = go->AddComponent<engine::Text>();
    // The metres are cut, not rounded: 12.9 reads 12.
    view->UpdateDistanceLabel(12.9f);
    EXPECT_EQ(view->m_DistanceLabel->text, "12 M");
    // A text the view would never write itself, so any rewrite at 12.1 would show.
    view->m_DistanceLabel->text = "changed";
    view->UpdateDistanceLabel(12.1f);
    EXPECT_EQ(view->m_DistanceLabel->text, "changed");  // same whole metre: no new text
    view->UpdateDistanceLabel(13.f);
    EXPECT_EQ(view->m_DistanceLabel->text, "13 M");
}

// A thing the searches look for.
struct Sought : engine::Behaviour {
    bool wanted = true;
};

TEST_F(MarksTest, ASearchMarksTheNearestWantedThingsInUseAndLeavesTheRestWithoutTarget) {
    auto* pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    engine::Templates::Register("MarksTestSought", [](GameObject& root) { root.AddComponent<Sought>(); });
    GameObject* prefab = engine::Templates::Get("MarksTestSought");
    std::vector<Sought*> things;
    // Made in the order 30, 10, 20 so that creation order differs from distance order: nearest
    // first is things[1], things[2], things[0].
    for (float z : {30.f, 10.f, 20.f}) things.push_back(pool->GetFromPool(prefab, {0, 0, z})->GetComponent<Sought>());
    GameObject* searchGo = GameObject::Create("SearchProcessing_Test");
    auto* search = searchGo->AddComponent<SearchProcessing>();
    auto process = std::make_unique<SearchProcess<Sought>>([](Sought* s) { return s->wanted; });
    process->countMarks = 5;
    process->markType = "Enemy";
    // Taken before the move. Ownership passes to the search but the object stays where it is, so
    // the pointer holds until searchGo is destroyed.
    const SearchProcess<Sought>* seen = process.get();
    search->process = std::move(process);
    search->Init();
    // The marks exist from Init on, before a frame has given them targets.
    ASSERT_EQ(seen->Marks().size(), 5u);
    World::Get().Frame(0.02);
    auto targets = [&] {
        std::vector<GameObject*> out;
        for (const auto& m : seen->Marks()) out.push_back(m->target.Get());
        return out;
    };
    const std::vector<GameObject*> nearestFirst = {&things[1]->gameObject(), &things[2]->gameObject(),
                                                   &things[0]->gameObject(), nullptr, nullptr};
    EXPECT_EQ(targets(), nearestFirst);

    // The nearest no longer wanted: within the next 0.3 s every mark moves one further.
    things[1]->wanted = false;
    // 16 frames of 0.02 s make 0.32 s, just past the search interval.
    for (int i = 0; i < 16; ++i) World::Get().Frame(0.02);
    const std::vector<GameObject*> moved = {&things[2]->gameObject(), &things[0]->gameObject(), nullptr, nullptr,
                                            nullptr};
    EXPECT_EQ(targets(), moved);
    // Back in the pool means no longer sought.
    for (Sought* t : things) pool->ReturnToPool(&t->gameObject());
    for (int i = 0; i < 16; ++i) World::Get().Frame(0.02);
    // Two of the things still have wanted set, so it is being in the pool that drops them.
    EXPECT_EQ(targets(), std::vector<GameObject*>(5, nullptr));

    // The search's marks must leave the manager with it, the ones without a target too.
    World::Get().Destroy(searchGo);
    World::Get().Frame(0.02);
    EXPECT_TRUE(marks->DinamicMarks().empty());
}

}  // namespace
