// Canvas scaling, anchored rectangles at two screen sizes, layout groups, fitters and the order
// things are drawn in.
#include "UiFixture.h"

#include "engine/math/Rotation.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// Builds small canvases, runs the layout pass and compares the resulting screen rectangles with
// figures worked out by hand. Coordinates run from the bottom-left corner with y up, and at the
// 1280 by 720 reference size one unit is one pixel. Most changes show in the rectangles after
// Canvas::ForceUpdateCanvases, so tests call it between a change and its check; parts shown again
// are the exception and are placed at once. Several tests walk a list of steps in which each one
// starts from what the last left behind. This helper checks corner and size within a thousandth of
// a pixel and names the rectangle on failure.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

// One screen size with the width-or-height match and the rectangles it should give. A match of 1
// scales by screen height over 720, a match of 0 by screen width over 1280.
struct ScreenCase {
    Vec2 screen;
    float match;
    // Screen rectangles (min, size) of: a top-right button, a bottom-left badge, a box below the
    // centre, a bar stretched along the top.
    UiRect topRight, bottomLeft, belowCentre, topBar;
};

// The fixture supplies the canvas and scaler, the parameter interface the screen case, so one test
// body serves every size.
class AnchoredLayout : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AnchoredLayout, RectanglesHoldTheirAnchorsAtEveryScreenSize) {
    const ScreenCase& c = GetParam();
    // The box is placed by its centre: (1280 - 100, 720 - 50) is (1180, 670), and half the size
    // less gives the corner (1130, 645) at reference size.
    RectTransform* topRight = Box("TopRight", root, {1, 1}, {-100, -50}, {100, 50});
    RectTransform* bottomLeft = Box("BottomLeft", root, {0, 0}, {80, 60}, {40, 40});
    RectTransform* below = Box("Below", root, {0.5f, 0.5f}, {0, -100}, {200, 20});
    RectTransform* bar = RectTransform::Create("Bar", root);
    // The anchors span the parent's full width, so the zero in the size delta means as wide as the
    // parent, whatever the screen.
    bar->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge the bar's 40 units hang down from the screen's top, from 720
    // to 680.
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 40});
    scaler->matchWidthOrHeight = c.match;
    // The screen changes after the boxes are built, so the pass must rescale an existing layout
    // and not just a new one.
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Canvas::ForceUpdateCanvases();

    ExpectRect(topRight->ScreenRect(), c.topRight.min, c.topRight.size, "top right");
    ExpectRect(bottomLeft->ScreenRect(), c.bottomLeft.min, c.bottomLeft.size, "bottom left");
    ExpectRect(below->ScreenRect(), c.belowCentre.min, c.belowCentre.size, "below centre");
    ExpectRect(bar->ScreenRect(), c.topBar.min, c.topBar.size, "top bar");
}

// Worked example for the box below the centre, matching width: the canvas centre is at y = 288,
// less 100 and half the height of 10 is 178, and times 1.875 that makes 333.75.
INSTANTIATE_TEST_SUITE_P(
    Screens, AnchoredLayout,
    ::testing::Values(
        // Reference size: one canvas unit is one pixel.
        ScreenCase{{1280, 720}, 1.f, {{1130, 645}, {100, 50}}, {{60, 40}, {40, 40}}, {{540, 250}, {200, 20}},
                   {{0, 680}, {1280, 40}}},
        // Matching height: scale 1.5, the canvas is 1600 units wide.
        ScreenCase{{2400, 1080}, 1.f, {{2175, 967.5f}, {150, 75}}, {{90, 60}, {60, 60}},
                   {{1050, 375}, {300, 30}}, {{0, 1020}, {2400, 60}}},
        // Matching width: scale 1.875, the canvas is 576 units high.
        ScreenCase{{2400, 1080}, 0.f, {{2118.75f, 939.375f}, {187.5f, 93.75f}}, {{112.5f, 75}, {75, 75}},
                   {{1012.5f, 333.75f}, {375, 37.5f}}, {{0, 1005}, {2400, 75}}}));

TEST_F(UiFixture, RotationAndScaleComeFromTheTransformAndConversionsInvertThem) {
    RectTransform* box = Box("Box", root, {0.5f, 0.5f}, {100, 0}, {200, 100});
    // A quarter turn swaps width and height, so a mix-up of the two axes shows in the rectangle.
    box->transform().SetLocalEulerAngles({0, 0, 90});
    box->transform().SetLocalScale({2, 2, 1});
    Canvas::ForceUpdateCanvases();
    // Turned a quarter and doubled: 200 wide by 400 high around (740, 360).
    ExpectRect(box->ScreenRect(), {640, 160}, {200, 400}, "turned box");
    Vec2 local;
    // The point lies 100 pixels above the centre. Undoing the quarter turn makes that (100, 0),
    // and undoing the scale of 2 gives (50, 0).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {740, 460}, local));
    EXPECT_NEAR(local.x, 50.f, 1e-3f);
    EXPECT_NEAR(local.y, 0.f, 1e-3f);
    // Inside because of the turn: the box reaches up to y = 560, but would stop at 460 if it were
    // just doubled.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {740, 550}));
    // Outside because of the turn: the box ends at x = 840, but would reach 940 if it were just
    // doubled.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {900, 360}));
}

TEST_F(UiFixture, OffsetsAndReparentingKeepTheLocalLayout) {
    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform* fill = RectTransform::Create("Fill", panel);
    fill->Stretch();
    // Offsets are measured from the parent's corners. The panel spans (440, 210) to (840, 510), so
    // the fill runs from (450, 230) to (810, 470).
    fill->SetOffsetMin({10, 20});
    fill->SetOffsetMax({-30, -40});
    Canvas::ForceUpdateCanvases();
    ExpectRect(fill->ScreenRect(), {450, 230}, {360, 240}, "inset fill");
    // Moved under another panel keeping its local values, it follows the new parent's size.
    RectTransform* other = Box("Other", root, {0, 0}, {100, 100}, {200, 200});
    // The offsets stay the same while the parent shrinks to 200 by 200, which leaves (10, 20) to
    // (170, 160).
    fill->transform().SetParent(&other->transform(), false);
    Canvas::ForceUpdateCanvases();
    ExpectRect(fill->ScreenRect(), {10, 20}, {160, 140}, "re-parented fill");

    // Keeping the world placement instead, the anchored position absorbs the move.
    RectTransform* badge = Box("Badge", panel, {1, 1}, {-20, -20}, {40, 40});
    Canvas::ForceUpdateCanvases();
    // Taken before the move, as the rectangle to hold on to under the new parent.
    const UiRect before = badge->ScreenRect();
    badge->transform().SetParent(&other->transform(), true);
    Canvas::ForceUpdateCanvases();
    ExpectRect(badge->ScreenRect(), before.min, before.size, "badge kept in place");
    EXPECT_EQ(badge->AnchoredPosition(), Vec2(620, 290));  // centre (820, 490) from the corner (200, 200)
    // Placed directly through its Transform, it stays there too.
    badge->transform().SetPosition({100, 100, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(badge->ScreenRect().Center(), Vec2(100, 100));
}

TEST_F(UiFixture, VerticalGroupStacksChildrenAndTheFitterTakesTheirHeight) {
    RectTransform* content = Box("Content", root, {0, 1}, {150, -100}, {300, 0});
    // The pivot is on the top edge, so height added by the fitter grows downward and the top stays
    // at 720 - 100 = 620.
    content->SetPivot({0.5f, 1});
    auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    auto* fitter = content->gameObject().AddComponent<ContentSizeFitter>();
    // The fitter takes its height from the group: padding 10, rows 40 and 60 with a gap of 5,
    // padding 10, together 125.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (float h : {40.f, 60.f}) {
        RectTransform* row = RectTransform::Create("Row", content);
        row->gameObject().AddComponent<LayoutElement>()->preferredHeight = h;
        rows.push_back(row);
    }
    // An inactive child must take no part: even without a height of its own it would add a gap and
    // make the content 130 high.
    RectTransform* hidden = RectTransform::Create("Hidden", content);
    hidden->gameObject().SetActive(false);
    Canvas::ForceUpdateCanvases();

    EXPECT_NEAR(content->Size().y, 125.f, 1e-3f);
    // The content's top edge is at 620; rows are inset by the padding.
    ExpectRect(rows[0]->ScreenRect(), {10, 570}, {280, 40}, "first row");
    // Below the first row's bottom edge at 570 come the gap of 5 and the row's own 60, so it
    // starts at 505.
    ExpectRect(rows[1]->ScreenRect(), {10, 505}, {280, 60}, "second row");
}

// A canvas without fitters or groups skips the layout walks: a driver that comes in later, by
// being added, switched on, shown or moved under the canvas, must be laid out at the next pass, and
// one switched off or destroyed must leave nothing behind.
TEST_F(UiFixture, AFitterThatComesInLaterIsLaidOutAtTheNextPass) {
    // A second canvas to move the box to, since a canvas that had no driver has to notice one
    // arriving from elsewhere.
    GameObject* otherGo = GameObject::Create("Other canvas");
    RectTransform* elsewhere = &otherGo->AddComponent<Canvas>()->rectTransform();
    RectTransform* box = Box("Box", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
    RectTransform* child = RectTransform::Create("Child", box);
    child->gameObject().AddComponent<LayoutElement>()->preferredHeight = 70;
    auto* group = box->gameObject().AddComponent<VerticalLayoutGroup>();
    auto* fitter = box->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Both drivers exist but are off before the first pass, so the canvas starts out with nothing
    // to drive its layout.
    group->SetEnabled(false);
    fitter->SetEnabled(false);
    Canvas::ForceUpdateCanvases();
    // An assertion that ends the test, since the steps below mean nothing if the box does not
    // start at 10.
    ASSERT_NEAR(box->Size().y, 10.f, 1e-3f) << "no driver is on";

    // A change with the height it should lead to; the text names the step when a check fails.
    struct Step {
        const char* what;
        std::function<void()> change;
        float height;  // after the next pass
    };
    // The order matters. Steps that resize put the height back to 10, so a 70 after them must come
    // from a fresh layout and not from an old result. The destroying step has to stay last,
    // because the ones before it still use the fitter.
    const std::vector<Step> steps = {
        {"switched on", [&] { group->SetEnabled(true), fitter->SetEnabled(true); }, 70},
        {"switched off, resized", [&] { fitter->SetEnabled(false), box->SetSizeDelta({10, 10}); }, 10},
        {"hidden, switched on", [&] { box->gameObject().SetActive(false), fitter->SetEnabled(true); }, 10},
        {"shown", [&] { box->gameObject().SetActive(true); }, 70},
        {"moved to another canvas, resized", [&] { box->transform().SetParent(&elsewhere->transform(), false),
                                                   box->SetSizeDelta({10, 10}); }, 70},
        {"moved back, resized", [&] { box->transform().SetParent(&root->transform(), false),
                                      box->SetSizeDelta({10, 10}); }, 70},
        {"destroyed, resized", [&] { World::Get().Destroy(fitter), Frame(), box->SetSizeDelta({10, 10}); }, 10},
    };
    for (const Step& s : steps) {
        s.change();
        // A single pass per step: a driver that took effect one pass late would fail here.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(box->Size().y, s.height, 1e-3f) << s.what;
    }
}

TEST_F(UiFixture, HorizontalGroupSharesSpareWidthAmongFlexibleChildren) {
    RectTransform* bar = Box("Bar", root, {0, 0}, {200, 50}, {400, 100});
    auto* group = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    // With forced expansion off, spare width goes to children that ask for it, and heights stay at
    // the preferred 30 and 60 instead of filling the bar's 100.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    // Centres both children vertically: (100 - 30) / 2 = 35 for the first and (100 - 60) / 2 = 20
    // for the second.
    group->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* fixed = RectTransform::Create("Fixed", bar);
    auto* fe = fixed->gameObject().AddComponent<LayoutElement>();
    fe->preferredWidth = 90;
    fe->preferredHeight = 30;
    RectTransform* flex = RectTransform::Create("Flex", bar);
    auto* xe = flex->gameObject().AddComponent<LayoutElement>();
    xe->preferredWidth = 50;
    // The sole flexible child, so it takes the whole remainder: 400 less 90, 10 and 50 leaves 250,
    // which makes it 300 wide.
    xe->flexibleWidth = 1;
    xe->preferredHeight = 60;
    Canvas::ForceUpdateCanvases();
    ExpectRect(fixed->ScreenRect(), {0, 35}, {90, 30}, "fixed");
    ExpectRect(flex->ScreenRect(), {100, 20}, {300, 60}, "flexible");
}

TEST_F(UiFixture, GridFillsRowsByColumnCountAndReportsItsHeight) {
    RectTransform* grid = Box("Grid", root, {0, 1}, {170, -200}, {340, 400});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    // Three cells and two gaps take 320 of the 340 available; a fourth would need 430.
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    // Seven cells leave one alone in the third row, so the height must count a partly filled row
    // as a full one.
    for (int i = 0; i < 7; ++i) cells.push_back(RectTransform::Create("Cell", grid));
    Canvas::ForceUpdateCanvases();
    // Three columns fit in 340; the grid's top-left is (0, 720).
    ExpectRect(cells[0]->ScreenRect(), {0, 670}, {100, 50}, "cell 0");
    // Index 4 is the second row's second cell: x = 100 + 10, y = 720 - 50 - 10 - 50 = 610.
    ExpectRect(cells[4]->ScreenRect(), {110, 610}, {100, 50}, "cell 4");
    ExpectRect(cells[6]->ScreenRect(), {0, 550}, {100, 50}, "cell 6");
    // Three rows of 50 and two gaps of 10.
    EXPECT_NEAR(g->PreferredSize(RectTransform::Axis::Vertical), 170.f, 1e-3f);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns put index 4 first in the third row, although a third column would still fit.
    g->constraintCount = 2;
    Canvas::ForceUpdateCanvases();
    ExpectRect(cells[4]->ScreenRect(), {0, 550}, {100, 50}, "cell 4 in two columns");
}

TEST_F(UiFixture, AspectRatioFitterModes) {
    RectTransform* frame = Box("Frame", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform* pic = RectTransform::Create("Picture", frame);
    auto* f = pic->gameObject().AddComponent<AspectRatioFitter>();
    f->aspectRatio = 2;
    // The largest 2:1 rectangle inside 400 by 400 is limited by width: 400 by 200.
    f->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(pic->Size(), Vec2(400, 200));
    // The smallest 2:1 rectangle that covers the parent is set by height: 400 high and 800 wide,
    // spilling over the sides.
    f->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(pic->Size(), Vec2(800, 400));
    RectTransform* free = Box("Free", root, {0.5f, 0.5f}, {0, 0}, {300, 10});
    auto* w = free->gameObject().AddComponent<AspectRatioFitter>();
    w->aspectRatio = 1.5f;
    // The width of 300 is kept and the height of 10 is replaced by 300 / 1.5 = 200.
    w->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(free->Size(), Vec2(300, 200));
}

TEST_F(UiFixture, DrawOrderFollowsTheHierarchyAndCanvasSortingOrder) {
    RectTransform* a = Box("A", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
    RectTransform* b = Box("B", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // A1 is made after B but sits under A, so drawing in creation order would give a different
    // list.
    RectTransform* a1 = Box("A1", a, {0.5f, 0.5f}, {0, 0}, {10, 10});
    for (RectTransform* rt : {a, b, a1}) Add(rt);
    GameObject* overlayGo = GameObject::Create("Overlay");
    auto* overlay = overlayGo->AddComponent<Canvas>();
    overlay->SetSortingOrder(1);
    RectTransform* o = Box("O", &overlay->rectTransform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    Add(o);
    canvas->transform().SetAsLastSibling();  // creation order must not beat the sorting order

    // Draws every canvas into a fresh list and reads back the name of the object behind each
    // command, which turns draw order into plain strings.
    auto order = [] {
        UiDrawList list;
        Canvas::DrawAll(list);
        std::vector<std::string> names;
        for (const auto& c : list.Commands()) names.push_back(c.source->Name());
        return names;
    };
    // A parent comes before its children, and a whole branch before the next sibling; the
    // overlay's higher sorting order puts O at the end.
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "A1", "B", "O"}));
    b->transform().SetAsFirstSibling();
    a1->gameObject().SetActive(false);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "O"}));
    // A switched-off or destroyed canvas draws nothing; one switched back on draws again.
    overlay->SetEnabled(false);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A"}));
    overlay->SetEnabled(true);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "O"}));
    World::Get().Destroy(overlayGo);
    // The check comes after a frame, by which time the destroyed canvas must be gone from the
    // drawing.
    World::Get().Frame(0.02);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A"}));
}

}  // namespace

// The frame's layout passes over hidden parts; they must be placed again the moment they show,
// before any frame has run, wherever their parents went meanwhile.
TEST_F(UiFixture, AHiddenPanelIsPlacedAgainTheMomentItShows) {
    // The panel follows the screen's size, the corner follows the panel and the inner box follows
    // the corner, so one missed level shifts everything below it.
    RectTransform* panel = RectTransform::Create("Panel", root);
    panel->Stretch();
    RectTransform* corner = Box("Corner", panel, {1, 1}, {-50, -25}, {100, 50});
    RectTransform* inner = Box("Inner", corner, {0, 0}, {30, 10}, {20, 20});
    Canvas::ForceUpdateCanvases();
    ExpectRect(corner->ScreenRect(), {1180, 670}, {100, 50}, "corner before");
    ExpectRect(inner->ScreenRect(), {1200, 670}, {20, 20}, "inner before");

    struct Step {
        const char* what;
        std::function<void()> whileHidden;
        UiRect corner, inner;
    };
    // Changes add up. After the panel's right edge moves to 1000, the corner starts at 900 units:
    // 1800 pixels at scale 2, then 900 once the screen is back at scale 1.
    const std::vector<Step> steps = {
        {"the screen grew", [] { Screen::SetSize(2560, 1440); }, {{2360, 1340}, {200, 100}}, {{2400, 1340}, {40, 40}}},
        {"the panel shrank", [&] { panel->SetOffsetMax({-280, 0}); }, {{1800, 1340}, {200, 100}},
         {{1840, 1340}, {40, 40}}},
        {"the screen went back", [] { Screen::SetSize(1280, 720); }, {{900, 670}, {100, 50}}, {{920, 670}, {20, 20}}},
    };
    for (const Step& s : steps) {
        panel->gameObject().SetActive(false);
        s.whileHidden();
        // This pass runs while the panel is hidden, so it may use up the news of the change
        // without placing the hidden boxes.
        Canvas::ForceUpdateCanvases();
        panel->gameObject().SetActive(true);
        // Read straight after showing, with no pass between, so the placing must happen on
        // activation itself.
        ExpectRect(corner->ScreenRect(), s.corner.min, s.corner.size, s.what);
        ExpectRect(inner->ScreenRect(), s.inner.min, s.inner.size, s.what);
        Canvas::ForceUpdateCanvases();
        // An ordinary pass afterwards must agree with that placement, or the boxes would jump one
        // frame after appearing.
        ExpectRect(inner->ScreenRect(), s.inner.min, s.inner.size, std::string(s.what) + ", a frame later");
    }
}

// The frame's pass lays out only what changed; after each change every rectangle must be where
// its anchors put it.
TEST_F(UiFixture, TheFramesPassPlacesEveryBoxAfterChangesMadeThroughTransforms) {
    // The boxes sit at different depths so that a change high up has to reach those below it,
    // while one deep down must be found without its parents having changed.
    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform* side = Box("Side", root, {0, 0}, {100, 100}, {200, 200});
    RectTransform* corner = Box("Corner", panel, {1, 1}, {-50, -25}, {100, 50});
    RectTransform* inner = Box("Inner", corner, {0, 0}, {30, 10}, {20, 20});
    // Starts outside any canvas and joins one partway through the steps.
    RectTransform* loose = Box("Loose", nullptr, {0.5f, 0.5f}, {0, 0}, {30, 30});
    const std::vector<RectTransform*> boxes = {panel, side, corner, inner, loose};
    Canvas::ForceUpdateCanvases();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // No rectangles are listed: the rule checked after each step holds whatever the layout, so a
    // new step needs just its change. Parents and scales carry over from one step to the next.
    const std::vector<Step> steps = {
        {"a deep box placed directly", [&] { inner->transform().SetLocalPosition({5, 7, 0}); }},
        {"a box re-parented keeping its place", [&] { corner->transform().SetParent(&side->transform(), true); }},
        {"moved, then re-parented before the pass",
         [&] {
             // Two changes reach the same pass: the move is made under the old parent, and the
             // anchors are then measured against the new one.
             inner->transform().SetLocalPosition({-40, 3, 0});
             inner->transform().SetParent(&panel->transform(), false);
         }},
        {"a loose box moved, a frame, then put under the canvas",
         [&] {
             // Two passes go by while the box is still loose, so its move is no longer fresh when
             // it comes under the panel. A pass that looked for recent moves alone would miss it.
             loose->transform().SetLocalPosition({300, 200, 0});
             Canvas::ForceUpdateCanvases();
             Canvas::ForceUpdateCanvases();
             loose->transform().SetParent(&panel->transform(), false);
         }},
        {"a parent scaled and its child moved", [&] {
             // The corner has been a child of this box since the second step, so its world
             // position has to be turned into local units under the doubled scale.
             side->transform().SetLocalScale({2, 2, 1});
             corner->transform().SetPosition({640, 360, 0});
         }},
        {"a box turned", [&] { corner->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, 30.f)); }},
        {"a box put under another keeping its local values",
         [&] { corner->transform().SetParent(&panel->transform(), false); }},
        {"the screen changed", [] { Screen::SetSize(1600, 900); }},
        {"a box moved under a hidden parent, then shown",
         [&] {
             side->gameObject().SetActive(false);
             Canvas::ForceUpdateCanvases();
             loose->transform().SetLocalPosition({1, 2, 0});
             side->gameObject().SetActive(true);
         }},
    };
    for (const Step& s : steps) {
        s.change();
        Canvas::ForceUpdateCanvases();
        // Laid out, each box's pivot sits where its anchors and anchored position put it.
        std::vector<Vec3> kept;
        for (RectTransform* b : boxes) {
            kept.push_back(b->transform().LocalPosition());
            // An exact comparison: the Transform must hold the very value the anchors yield, not
            // one near it.
            EXPECT_EQ(Vec2(kept.back()), b->LocalPivotPosition()) << s.what << ": " << b->gameObject().Name();
        }
        // The next pass has nothing left to move.
        Canvas::ForceUpdateCanvases();
        // A second pass that shifts a box would mean the first had not settled, and the interface
        // would creep from frame to frame.
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->transform().LocalPosition(), kept[i]) << s.what << ", a frame later";
    }
}
