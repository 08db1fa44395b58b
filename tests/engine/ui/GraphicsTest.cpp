// What images and texts add to the draw list: fills, aspect, colour, clipping and text layout.
#include "UiFixture.h"

#include "engine/render/Overlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace uitest;

namespace {

// Builds small object trees under the fixture's canvas, runs a draw pass into a shared list and
// reads back the command that belongs to one object. Drawn() reduces that command to its bounds,
// while the colour and mask tests look at vertices and clip data directly. One test runs a whole
// frame instead and inspects the overlay batches of the render plan. The text tests mostly ask the
// Text for its layout without drawing. One canvas unit is one pixel here, with the origin at the
// lower left.
class GraphicsTest : public UiFixture {
protected:
    // Draws everything and returns the bounds of what `go` drew (empty when nothing).
    UiRect Drawn(const GameObject& go) {
        Canvas::DrawAll(list);
        const UiDrawCommand* c = list.Find(&go);
        return c ? list.Bounds(*c) : UiRect{};
    }
    // Reused by every pass of a test. The tests expect each DrawAll to replace the earlier
    // contents, so a command pointer from Find should be fetched again after another pass.
    UiDrawList list;
};

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Read according to the method: 0 is left and 1 right for Horizontal, 0 is bottom and 1 top
    // for Vertical. For the radial cases below, 0 starts at the bottom, or at the lower left
    // corner for Radial90.
    int origin;
    bool clockwise;
    float amount;
    // Bounds of the filled part inside a 200x100 image whose lower left is (0, 0).
    UiRect bounds;
};

class ImageFill : public GraphicsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, DrawsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    // The pivot is at the centre, so position (100, 50) with size 200x100 puts the lower left
    // corner at (0, 0), as the expected bounds assume.
    RectTransform* rt = Box("Image", root, {0, 0}, {100, 50}, {200, 100});
    Image* image = Add(rt);
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    const UiRect r = Drawn(rt->gameObject());
    EXPECT_NEAR(r.min.x, c.bounds.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.bounds.min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, c.bounds.size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, c.bounds.size.y, 1e-3f);
}

using FM = Image::FillMethod;
// Only bounds are compared, not covered area. HorizontalRight at 0.25 keeps 50 of 200 units, so it
// starts at x 150. Radial90Half sweeps from the left edge to the diagonal, and that triangle still
// touches all four sides, hence the full 200x100. Radial90Sliver reaches 0.4142136 of the height
// of 100 at the right edge.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(FillCase{"HorizontalLeft", FM::Horizontal, 0, true, 0.25f, {{0, 0}, {50, 100}}},
                      FillCase{"HorizontalRight", FM::Horizontal, 1, true, 0.25f, {{150, 0}, {50, 100}}},
                      FillCase{"VerticalBottom", FM::Vertical, 0, true, 0.3f, {{0, 0}, {200, 30}}},
                      FillCase{"VerticalTop", FM::Vertical, 1, true, 0.3f, {{0, 70}, {200, 30}}},
                      // From the bottom clockwise, half a turn covers the left half.
                      FillCase{"Radial360BottomHalf", FM::Radial360, 0, true, 0.5f, {{0, 0}, {100, 100}}},
                      FillCase{"Radial360BottomHalfCcw", FM::Radial360, 0, false, 0.5f, {{100, 0}, {100, 100}}},
                      FillCase{"Radial360Quarter", FM::Radial360, 0, true, 0.25f, {{0, 0}, {100, 50}}},
                      FillCase{"Radial360Full", FM::Radial360, 0, true, 1.f, {{0, 0}, {200, 100}}},
                      // From the lower left corner; angles are measured in the unit square (22.5 degrees
                      // counter-clockwise from the bottom edge reaches tan(22.5) of the height).
                      FillCase{"Radial90Half", FM::Radial90, 0, true, 0.5f, {{0, 0}, {200, 100}}},
                      FillCase{"Radial90Sliver", FM::Radial90, 0, false, 0.25f, {{0, 0}, {200, 41.42136f}}},
                      FillCase{"Radial180BottomHalf", FM::Radial180, 0, true, 0.5f, {{0, 0}, {100, 100}}}),
    [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

TEST_F(GraphicsTest, EmptyFillDrawsNothingAndPreserveAspectKeepsTheSpriteShape) {
    RectTransform* rt = Box("Bar", root, {0, 0}, {100, 50}, {200, 100});
    Image* image = Add(rt);
    image->type = Image::Type::Filled;
    // With nothing to fill, either a missing command or one without extent passes, because Drawn()
    // returns an empty rectangle when Find gives null.
    image->SetFillAmount(0.f);
    EXPECT_EQ(Drawn(rt->gameObject()).size, Vec2(0));

    RectTransform* icon = Box("Icon", root, {0, 0}, {500, 100}, {200, 100});
    Image* pic = Add(icon);
    // The 50x50 sprite can grow by 4 across but only by 2 upwards, so the smaller factor gives
    // 100x100. The box spans x 400 to 600, which leaves 50 units on each side and a left edge at
    // 450.
    pic->sprite = Sprite::FromTexture(std::make_shared<Texture>(50, 50));
    pic->preserveAspect = true;
    const UiRect r = Drawn(icon->gameObject());
    EXPECT_NEAR(r.min.x, 450.f, 1e-3f);  // a square centred in the wide box
    EXPECT_NEAR(r.size.x, 100.f, 1e-3f);
    EXPECT_NEAR(r.size.y, 100.f, 1e-3f);
}

TEST_F(GraphicsTest, ColourCarriesTintAndGroupAlpha) {
    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* rt = Box("Image", panel, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* inner = rt->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    Image* image = Add(rt);
    image->color = {1, 0, 0, 0.8f};
    image->SetTint({0.5f, 1, 1, 1});
    Canvas::DrawAll(list);
    const UiDrawCommand* c = list.Find(&rt->gameObject());
    ASSERT_NE(c, nullptr);
    // A command points into the index array, and the index found there selects the vertex. The
    // first vertex is enough because the image has one flat colour.
    const Vec4 v = list.Vertices()[list.Indices()[c->firstIndex]].color;
    EXPECT_NEAR(v.x, 0.5f, 1e-6f);
    EXPECT_NEAR(v.w, 0.2f, 1e-6f);
    // The inner group still applies its own 0.5 but cuts off the panel's, so alpha becomes 0.8 *
    // 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    Canvas::DrawAll(list);
    EXPECT_NEAR(list.Vertices()[list.Indices()[list.Find(&rt->gameObject())->firstIndex]].color.w, 0.4f, 1e-6f);
}

// Group alpha is gathered on the way down the tree: a branch's groups must not reach its
// siblings, groups above the canvas count, and a disabled group or one past a group that ignores
// its parents does not. Each graphic draws with exactly the alpha its object reports.
TEST_F(GraphicsTest, GroupAlphaReachesOnlyItsOwnBranchAndStopsWhereAGroupIgnoresItsParents) {
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Puts a group above the canvas itself, so its 0.5 must reach everything drawn below root.
    root->transform().SetParent(&holder->transform(), false);
    RectTransform* grouped = Box("Grouped", root, {0.5f, 0.5f}, {0, 0}, {300, 300});
    grouped->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inGroup = Box("InGroup", grouped, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* sibling = Box("Sibling", root, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* own = Box("Own", sibling, {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto* off = own->gameObject().AddComponent<CanvasGroup>();
    off->alpha = 0.1f;
    off->SetEnabled(false);
    // The order of the components on this object matters. The disabled 0.1 is skipped, this group
    // gives 0.8 and ends the gathering, and the 0.3 added after it is never reached.
    auto* alone = own->gameObject().AddComponent<CanvasGroup>();
    alone->alpha = 0.8f;
    alone->ignoreParentGroups = true;
    own->gameObject().AddComponent<CanvasGroup>()->alpha = 0.3f;  // past the one that ignores
    // InGroup gets 0.5 * 0.5 = 0.25 from the holder and its own branch. Sibling gets the holder's
    // 0.5 only, which would be 0.25 if the Grouped branch leaked into it.
    const struct {
        RectTransform* rt;
        float alpha;
    } cases[] = {{inGroup, 0.25f}, {sibling, 0.5f}, {own, 0.8f}};
    // The images keep their default colour, so the alpha in the vertex is the group alpha alone.
    for (const auto& c : cases) Add(c.rt);
    Canvas::DrawAll(list);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rt->gameObject().Name());
        const UiDrawCommand* cmd = list.Find(&c.rt->gameObject());
        ASSERT_NE(cmd, nullptr);
        const float drawn = list.Vertices()[list.Indices()[cmd->firstIndex]].color.w;
        EXPECT_FLOAT_EQ(drawn, c.alpha);
        // Compared exactly, unlike the line above: drawing and EffectiveAlpha must arrive at the
        // same float, not merely a close one.
        EXPECT_EQ(drawn, CanvasGroup::EffectiveAlpha(c.rt->gameObject()));
    }
}

TEST_F(GraphicsTest, MasksClipTheirChildrenAndCanHideTheirOwnGraphic) {
    RectTransform* view = Box("View", root, {0, 0}, {100, 100}, {200, 200});
    Add(view);
    auto* mask = view->gameObject().AddComponent<Mask>();
    // At 400 wide and centred in a 200-wide view, the item runs from x -100 to 300 and sticks out
    // on both sides, so clipping is really needed.
    RectTransform* item = Box("Item", view, {0.5f, 0.5f}, {0, 0}, {400, 50});
    Add(item);
    Canvas::DrawAll(list);
    const UiDrawCommand* own = list.Find(&view->gameObject());
    const UiDrawCommand* child = list.Find(&item->gameObject());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(child, nullptr);
    // A mask clips what lies below it in the tree, not the graphic on its own object.
    EXPECT_FALSE(own->clipped);
    EXPECT_TRUE(child->clipped);
    EXPECT_EQ(child->clip, (UiRect{{0, 0}, {200, 200}}));
    // Hiding the mask's graphic must drop only its own command. The child is looked up again
    // because the list has been redrawn.
    mask->showMaskGraphic = false;
    Canvas::DrawAll(list);
    EXPECT_EQ(list.Find(&view->gameObject()), nullptr);
    EXPECT_NE(list.Find(&item->gameObject()), nullptr);
}

// Three kinds of batch are expected: the view's untextured fill, the label's glyphs from a
// single-channel atlas, and the icon's own texture.
TEST_F(GraphicsTest, FramesDrawThroughTheOverlayWithGlyphAtlasAndClipping) {
    RectTransform* view = Box("View", root, {0, 0}, {100, 100}, {200, 200});
    Add(view)->color = {0, 0, 1, 1};
    view->gameObject().AddComponent<RectMask2D>();
    RectTransform* label = Box("Label", view, {0.5f, 0.5f}, {0, 0}, {180, 40});
    Add<Text>(label)->text = "Hi";
    auto texture = std::make_shared<Texture>(8, 4);
    RectTransform* icon = Box("Icon", root, {1, 1}, {-50, -50}, {40, 40});
    Add(icon)->sprite = Sprite::FromTexture(texture);
    Frame();
    const Overlay::List* frame = RenderSystem::Get().LastPlan().overlay;
    ASSERT_NE(frame, nullptr);
    bool plain = false, glyphs = false, sprite = false;
    for (const OverlayBatch& b : frame->batches) {
        if (b.indexCount == 0) continue;
        // A scissor width of 0 stands for no clipping, which is right for the view's fill because
        // it carries the mask itself.
        if (!b.texture) plain = b.scissor.width == 0;
        // The label lies inside the masked view, so its glyph batch must carry the view's 200x200
        // rectangle as scissor.
        if (b.texture && b.texture->Format() == TextureFormat::R8) glyphs = b.scissor == Rect(0, 0, 200, 200);
        if (b.texture == texture.get()) sprite = true;
    }
    EXPECT_TRUE(plain);
    EXPECT_TRUE(glyphs);
    EXPECT_TRUE(sprite);
    // The preferred size comes from the 8x4 texture, not from the 40x40 box that shows it.
    EXPECT_EQ(icon->gameObject().GetComponent<Image>()->PreferredSize(), Vec2(8, 4));
}

class TextTest : public GraphicsTest {
protected:
    // Placing the centre at half the size puts the text box's lower left corner at (0, 0), so
    // bounds can be compared with the box size directly.
    Text* MakeText(const std::string& s, Vec2 size, int fontSize = 20) {
        rt = Box("Text", root, {0, 0}, size * 0.5f, size);
        Text* t = Add<Text>(rt);
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    // The box of the latest MakeText call. A test that makes a second text must save this pointer
    // and put it back if it still needs the first.
    RectTransform* rt = nullptr;
};

TEST_F(TextTest, WrapsAtWordsAndTruncatesLinesThatDoNotFit) {
    ASSERT_TRUE(Font::Default().Loaded());
    // The height of 1000 leaves room for every line, so only the width of 130 shapes this first
    // layout.
    Text* t = MakeText("alpha beta gamma delta", {130, 1000});
    const Text::Layout l = t->ComputeLayout();
    ASSERT_GE(l.lines.size(), 2u);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 130.f);
    // Joining the lines with single spaces must give back the whole text: no word is lost or
    // split, and the space at each wrap belongs to neither line.
    std::string joined;
    for (const auto& line : l.lines) joined += (joined.empty() ? "" : " ") + t->LineText(line);
    EXPECT_EQ(joined, "alpha beta gamma delta");

    // One and a half line heights hold the first line but not the second, so truncation leaves
    // exactly one.
    rt->SetSizeDelta({130, l.lineHeight * 1.5f});
    EXPECT_EQ(t->ComputeLayout().lines.size(), 1u);
    t->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(t->ComputeLayout().lines.size(), l.lines.size());
    // Without a width limit the words stay on one line, yet the explicit newline below still makes
    // two.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->ComputeLayout().lines.size(), 1u);
    t->text = "one\ntwo";
    EXPECT_EQ(t->ComputeLayout().lines.size(), 2u);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText("1234567 M", {100, 40}, 14);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    const Text::Layout l = t->ComputeLayout();
    EXPECT_TRUE(l.fits);
    // Exceeding the set size of 14 shows that best fit searches the range 8 to 60 and does not
    // treat fontSize as a ceiling.
    EXPECT_GT(l.fontSize, 14.f);
    // Setting both limits to the same number leaves a single candidate. If 20 was chosen, only 21
    // can be tried, and it must not fit.
    t->resizeTextMaxSize = static_cast<int>(l.fontSize) + 1;
    t->resizeTextMinSize = static_cast<int>(l.fontSize) + 1;
    EXPECT_FALSE(t->ComputeLayout().fits);  // one size larger no longer fits
}

// A text keeps its last layout: each of its inputs changed must give what a new text would.
TEST_F(TextTest, AKeptLayoutIsMadeAgainWhenAnyOfItsInputsChanges) {
    ASSERT_TRUE(Font::Default().Loaded());
    Text* t = MakeText("alpha beta gamma delta", {130, 1000});
    // Despite its name this is the box of the text under test, kept because each later MakeText
    // call overwrites rt.
    RectTransform* freshRt = rt;
    Text* fresh = nullptr;
    // Builds a second text from the current inputs and compares the two layouts exactly, since
    // equal inputs go through the same computation. Only the inputs copied here may be altered by
    // the changes below; another one would have to be copied too, or the texts would differ for
    // that reason alone.
    auto sameAsNew = [&] {
        fresh = MakeText(t->text, freshRt->SizeDelta(), t->fontSize);
        fresh->lineSpacing = t->lineSpacing;
        fresh->resizeTextForBestFit = t->resizeTextForBestFit;
        fresh->resizeTextMinSize = t->resizeTextMinSize;
        fresh->resizeTextMaxSize = t->resizeTextMaxSize;
        const Text::Layout a = t->ComputeLayout(), b = fresh->ComputeLayout();
        rt = freshRt;
        // Retires the comparison text so that copies do not pile up as active objects on the
        // canvas.
        fresh->gameObject().SetActive(false);
        if (a.fontSize != b.fontSize || a.lineHeight != b.lineHeight || a.lines.size() != b.lines.size()) return false;
        for (size_t i = 0; i < a.lines.size(); ++i)
            if (t->LineText(a.lines[i]) != fresh->LineText(b.lines[i]) || a.lines[i].width != b.lines[i].width) return false;
        return true;
    };
    // The changes add up in this order. The last one relies on best fit being on already, and the
    // limit of 12 before it forces a size below the 30 set earlier.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"text", [&] { t->text = "a much longer text that wraps onto more lines"; }},
        {"font size", [&] { t->fontSize = 30; }},
        {"line spacing", [&] { t->lineSpacing = 2.f; }},
        {"width", [&] { freshRt->SetSizeDelta({260, 1000}); }},
        {"best fit", [&] {
             t->resizeTextForBestFit = true;
             t->resizeTextMinSize = 8;
             t->resizeTextMaxSize = 12;
         }},
        {"best fit limits", [&] { t->resizeTextMaxSize = 60; }},
    };
    EXPECT_TRUE(sameAsNew());
    for (const auto& [what, change] : changes) {
        // Asking for the layout before the change makes sure there is a kept one that could
        // wrongly be returned afterwards.
        const Text::Layout before = t->ComputeLayout();
        change();
        EXPECT_TRUE(sameAsNew()) << what;
        const Text::Layout after = t->ComputeLayout();
        // Guards the test itself: if a change altered nothing, matching a new text would prove
        // nothing about the kept layout.
        EXPECT_TRUE(after.fontSize != before.fontSize || after.lineHeight != before.lineHeight ||
                    after.lines.size() != before.lines.size() || after.lines[0].width != before.lines[0].width)
            << what << " left the layout as it was";
    }
}

TEST_F(TextTest, AlignmentPlacesTheGlyphsAndTheFitterTakesThePreferredSize) {
    Text* t = MakeText("Play", {400, 100}, 30);
    t->alignment = TextAnchor::UpperLeft;
    const UiRect left = Drawn(rt->gameObject());
    t->alignment = TextAnchor::MiddleRight;
    const UiRect right = Drawn(rt->gameObject());
    // The tolerance allows for the gap between a glyph's ink and the edge of its box.
    EXPECT_NEAR(left.min.x, 0.f, 4.f);
    EXPECT_GT(left.Max().y, 90.f);
    EXPECT_NEAR(right.Max().x, 400.f, 4.f);
    EXPECT_NEAR(right.Center().y, 50.f, 8.f);
    // Alignment may move the glyphs but not change their extent.
    EXPECT_NEAR(left.size.x, right.size.x, 1e-3f);

    auto* fit = rt->gameObject().AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The fitter resizes the box during a layout pass, so the width is read only after one has
    // been forced.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->Size().x, Font::Default().Measure("Play", 30), 1e-3f);
}

}  // namespace
