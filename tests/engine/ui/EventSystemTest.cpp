// Synthetic pointers through a canvas: ray-cast blocking, clicks, enter and exit, drags with
// several pointers at once, and whether a pointer is over the UI.
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Follows its pointer while dragged and logs what it receives.
class Draggable : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IPointerDownHandler,
                  public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        // Keeps the id of the pointer that began the drag, so a test can tell whether two fingers
        // were mixed up.
        pointer = e.pointerId;
    }
    void OnDrag(PointerEventData& e) override {
        auto& rt = *GetComponent<RectTransform>();
        // Adds the pointer's movement to the box's own position, so the box keeps its distance
        // from the finger rather than jumping to it.
        rt.SetAnchoredPosition(rt.AnchoredPosition() + e.delta);
        // Counted apart from the log, so comparisons of the log do not depend on how many moves a
        // drag had.
        ++drags;
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
    int drags = 0;
    // Matches neither finger 0 nor finger 1, so a drag that never began cannot pass for one of
    // theirs.
    int pointer = -99;
};

// Several of these write to one list that the test owns, which makes the order between objects
// visible and not just the order within one.
class HoverLog : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    explicit HoverLog(std::vector<std::string>* out) : out_(out) {}
    void OnPointerEnter(PointerEventData&) override { out_->push_back("enter " + Name()); }
    void OnPointerExit(PointerEventData&) override { out_->push_back("exit " + Name()); }

private:
    std::vector<std::string>* out_;
};

// Puts one button of 200 by 80 at the screen's centre, covering x 540 to 740 and y 320 to 400, and
// counts its clicks.
class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the button is built under the root it provides.
        UiFixture::SetUp();
        RectTransform* b = Box("Button", root, {0.5f, 0.5f}, {0, 0}, {200, 80});
        Add(b);
        button = Add<Button>(b);
        button->onClick.AddListener([this] { ++clicks; });
        // Pointers are tested against placed rectangles, so the layout has to run before the first
        // tap, and again after a test adds boxes.
        Canvas::ForceUpdateCanvases();
    }
    Button* button = nullptr;
    int clicks = 0;
    const Vec2 centre{640, 360};
};

TEST_F(EventSystemTest, AnImageOnTopBlocksTheButtonUntilItStopsCatchingRays) {
    // A later sibling draws on top of the button and covers its left half.
    RectTransform* cover = Box("Cover", root, {0.5f, 0.5f}, {-50, 0}, {100, 80});
    Image* image = Add(cover);
    Canvas::ForceUpdateCanvases();

    // This point is over both; the cover handles no clicks, yet as the topmost hit it keeps the
    // tap from the button beneath.
    Tap(0, centre + Vec2(-50, 0));
    EXPECT_EQ(clicks, 0);
    Tap(0, centre + Vec2(50, 0));  // the uncovered half
    EXPECT_EQ(clicks, 1);

    // The image is still drawn but no longer caught by rays, so the tap falls through to the
    // button.
    image->raycastTarget = false;
    Tap(0, centre + Vec2(-50, 0));
    EXPECT_EQ(clicks, 2);

    image->raycastTarget = true;
    // A new group blocks rays by default, so adding one changes nothing until blocksRaycasts is
    // turned off.
    auto* group = cover->gameObject().AddComponent<CanvasGroup>();
    Tap(0, centre + Vec2(-50, 0));
    EXPECT_EQ(clicks, 2);
    group->blocksRaycasts = false;
    Tap(0, centre + Vec2(-50, 0));
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    // Pressed on the button, released at y = 660, far above its top edge at 400.
    Down(0, centre);
    Up(0, centre + Vec2(0, 300));  // released off the button
    Events().Process();
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(false);
    Tap(0, centre);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);

    // The group sits on the root, so the button is disabled through an ancestor while its own flag
    // is on.
    auto* group = root->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(0, centre);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;

    // With both switches back on the mouse clicks as a finger does; a total of 1 also shows that
    // none of the blocked taps was kept for later.
    Tap(PointerEventData::kMouseId, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClicksReachTheNearestHandlerAboveTheHitGraphic) {
    RectTransform* label = Box("Label", button->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {100, 30});
    // The label becomes the topmost hit but handles no clicks, so the click has to climb to the
    // button above it.
    Add(label);
    Canvas::ForceUpdateCanvases();
    Tap(0, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TwoPointersDragTwoWidgetsIndependently) {
    RectTransform* a = Box("A", root, {0.5f, 0.5f}, {-400, 0}, {100, 100});
    RectTransform* b = Box("B", root, {0.5f, 0.5f}, {400, 0}, {100, 100});
    Add(a);
    Add(b);
    auto* da = Add<Draggable>(a);
    auto* db = Add<Draggable>(b);
    Canvas::ForceUpdateCanvases();

    // The press points are the centres of A and B, at 640 - 400 and 640 + 400.
    Down(0, {240, 360});
    Down(1, {1040, 360});
    Events().Process();
    // Interleaved moves: finger 0 goes up, finger 1 goes left.
    for (int i = 1; i <= 5; ++i) {
        Move(0, {240.f, 360.f + 20.f * i});
        Move(1, {1040.f - 30.f * i, 360.f});
    }
    // All ten moves are handled in one go, so deltas must be kept per pointer. Five steps of 20
    // lift A by 100, five of 30 take B from 400 to 250, and no part of the path is lost to the
    // drag threshold.
    Events().Process();
    EXPECT_EQ(a->AnchoredPosition(), Vec2(-400, 100));
    EXPECT_EQ(b->AnchoredPosition(), Vec2(250, 0));
    EXPECT_EQ(da->pointer, 0);
    EXPECT_EQ(db->pointer, 1);

    Up(1, {890, 360});
    Events().Process();
    // The release is reported before the end of the drag.
    EXPECT_EQ(db->log, (std::vector<std::string>{"down", "begin", "up", "end"}));
    EXPECT_EQ(da->log, (std::vector<std::string>{"down", "begin"}));  // finger 0 still dragging
    // Finger 0 goes on from 460 to 500, which adds 40 to A after the other finger has gone.
    Move(0, {240, 500});
    Up(0, {240, 500});
    Events().Process();
    EXPECT_EQ(a->AnchoredPosition(), Vec2(-400, 140));
    EXPECT_EQ(b->AnchoredPosition(), Vec2(250, 0));
    EXPECT_EQ(da->log.back(), "end");
}

TEST_F(EventSystemTest, SmallMovesStayClicksAndADragOfAParentIsNoClick) {
    // The button sits in a draggable panel: a long drag moves the panel and cancels the click.
    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {600, 400});
    Add(panel);
    auto* drag = Add<Draggable>(panel);
    // Both are centred, so keeping the local values leaves the button under the centre point.
    button->transform().SetParent(&panel->transform(), false);
    Canvas::ForceUpdateCanvases();

    Down(0, centre);
    Move(0, centre + Vec2(5, 0));  // under the drag threshold
    Up(0, centre + Vec2(5, 0));
    Events().Process();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->drags, 0);

    Down(0, centre);
    Move(0, centre + Vec2(60, 0));
    // The release is still within the button, which reaches 100 from its centre, so it is the drag
    // that cancels the click and not a miss.
    Up(0, centre + Vec2(60, 0));
    Events().Process();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->drags, 1);
    EXPECT_EQ(panel->AnchoredPosition(), Vec2(60, 0));
}

TEST_F(EventSystemTest, HoverEntersAndExitsAlongTheHierarchy) {
    std::vector<std::string> log;
    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 200}, {400, 200});
    Add(panel);
    panel->gameObject().AddComponent<HoverLog>(&log);
    RectTransform* child = Box("Child", panel, {0.5f, 0.5f}, {0, 0}, {100, 50});
    Add(child);
    child->gameObject().AddComponent<HoverLog>(&log);
    Canvas::ForceUpdateCanvases();

    const int mouse = PointerEventData::kMouseId;
    // The panel spans x 440 to 840 and the child 590 to 690, so x = 490 touches the panel alone.
    Move(mouse, {640 - 150, 560});  // panel only
    Move(mouse, {640, 560});        // into the child: the panel stays entered
    Move(mouse, {100, 100});        // off both
    // The three moves are handled together, yet each must give its own events; looking at the last
    // position alone would log nothing.
    Events().Process();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Panel", "enter Child", "exit Child", "exit Panel"}));
}

TEST_F(EventSystemTest, IsPointerOverGameObjectPerPointer) {
    Move(PointerEventData::kMouseId, centre);
    Down(3, {50, 50});
    Events().Process();
    // Without an id the question is about the mouse, which rests on the button while finger 3 is
    // off the interface.
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    EXPECT_FALSE(Events().IsPointerOverGameObject(3));
    Move(3, centre);
    Events().Process();
    EXPECT_TRUE(Events().IsPointerOverGameObject(3));
    Up(3, centre);
    Events().Process();
    EXPECT_FALSE(Events().IsPointerOverGameObject(3));  // a lifted finger is nowhere
    EXPECT_TRUE(Events().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopMostFirstAcrossCanvasesAndMasks) {
    GameObject* topGo = GameObject::Create("Top");
    auto* top = topGo->AddComponent<Canvas>();
    top->SetSortingOrder(5);
    // Lies on the higher canvas right over the button, so the centre point hits one graphic on
    // each canvas.
    RectTransform* popup = Box("Popup", &top->rectTransform(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    Add(popup);
    // A masked viewport whose child reaches outside it catches rays only inside.
    RectTransform* view = Box("View", root, {0.5f, 0.5f}, {0, -250}, {100, 100});
    Add(view);
    view->gameObject().AddComponent<RectMask2D>();
    // Four times as wide as its viewport: it spans x 440 to 840, while the mask lets through 590
    // to 690.
    RectTransform* item = Box("Item", view, {0.5f, 0.5f}, {0, 0}, {400, 40});
    Add(item);
    Canvas::ForceUpdateCanvases();

    const auto hits = Events().RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &popup->gameObject());
    EXPECT_EQ(hits[1].gameObject, &button->gameObject());

    const auto inside = Events().RaycastAll({640 + 30, 110});
    ASSERT_EQ(inside.size(), 2u);
    // The child is drawn over its viewport and so comes first; the viewport is the second hit.
    EXPECT_EQ(inside[0].gameObject, &item->gameObject());
    // x = 790 is within the item's own rectangle but beyond the mask, so the item must not be hit.
    const auto outside = Events().RaycastAll({640 + 150, 110});
    EXPECT_TRUE(outside.empty());
}

TEST_F(EventSystemTest, PointersRunThroughTheFrameLoop) {
    Down(0, centre);
    Up(0, centre);
    // A whole world frame instead of a direct call to Process, which shows that the loop handles
    // queued pointers itself.
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchesAndTheMouseComeFromTheInputModule) {
    // Input state is global, so it is cleared here before use and again at the end.
    Input::Reset();
    Input::SetTouchSupported(true);
    Input::BeginFrame();
    Input::FeedTouch(4, TouchPhase::Began, centre);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(4));
    Input::BeginFrame();
    Frame();  // held still: no new events
    Input::BeginFrame();
    Input::FeedTouch(4, TouchPhase::Ended, centre);
    Frame();
    // Press and release came two frames apart, with an idle frame between, and still make one
    // click.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Events().IsPointerOverGameObject(4));

    // The touches must not have moved the mouse, which has had no input so far.
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    Input::BeginFrame();
    Input::FeedMouseMove(centre);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    Input::Reset();
}

}  // namespace
