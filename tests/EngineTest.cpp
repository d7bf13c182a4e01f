// The engine's object model: copying, destroying, update order, the error boundary,
// routines, layout and pointer dispatch.
#include <gtest/gtest.h>
#include <stdexcept>
#include "engine/Button.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/OverflowScroll.h"
#include "engine/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A component with a reference into its own tree and one outside it.
class Linker : public Component {
    // The two pointers differ in kind: inner leads into the object tree that gets copied, outside
    // leads out of it.
    DOVRETH_COMPONENT(Linker)
public:
    Image* inner = nullptr;
    GameObject* outside = nullptr;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    // Hands both pointers to Fix, which moves one that leads into the copied tree and leaves the
    // other, as the Instantiate test expects. A new pointer field has to be added here too, or
    // nothing in this class would redirect it to the copy.
    void RemapReferences(const RefRemap& r) override {
        r.Fix(inner);
        r.Fix(outside);
    }
};

// Records the order in which components update.
std::vector<std::string> g_updates;
class Recorder : public Component {
    DOVRETH_COMPONENT(Recorder)
public:
    std::string tag;
    int order = 0;
    bool throwInUpdate = false;
    // Reads a plain field, so a test can set the rank after the component has been added; the
    // order test relies on the scene asking for it later than that.
    int UpdateOrder() const override { return order; }
    void Update() override {
        // The tag is recorded before the throw, so an update that fails still shows up in
        // g_updates.
        g_updates.push_back(tag);
        if (throwInUpdate) throw std::runtime_error("boom from " + tag);
    }
};

// Builds the input of one frame from a point in canvas units, which CanvasToScreen turns into a
// window position. Held follows down, so a frame in the middle of a drag comes out as not held and
// the caller has to set pointerHeld itself.
InputState PointerAt(Scene& s, Vec2 canvas, bool down, bool up) {
    InputState in;
    in.pointer = s.CanvasToScreen(canvas);
    in.pointerDown = down;
    in.pointerHeld = down;
    in.pointerUp = up;
    return in;
}

void Tap(Scene& s, Vec2 canvas) {
    s.Frame(PointerAt(s, canvas, true, false), 1.0f / 60);
    s.Frame(PointerAt(s, canvas, false, true), 1.0f / 60);
}

// Places a child by its top left corner, with y counted downwards from the parent's top. For
// example x 100, y 100, w 300, h 100 in a parent that fills the canvas covers 100 to 400 across
// and 100 to 200 down. Engine y grows upwards, hence the anchors at (0, 1) and the minus on y.
GameObject* Box(GameObject* parent, const char* name, float x, float y, float w, float h) {
    GameObject* o = parent->AddChild(name);
    o->rect.anchorMin = o->rect.anchorMax = {0, 1};
    o->rect.pivot = {0, 1};
    o->rect.sizeDelta = {w, h};
    o->rect.anchoredPosition = {x, -y};
    return o;
}

}  // namespace

TEST(Instantiate, RemapsReferencesIntoTheCopyAndKeepsOthers) {
    Scene scene;
    GameObject* outside = scene.root()->AddChild("Outside");
    GameObject* tmpl = scene.root()->AddChild("Template");
    auto* img = tmpl->AddChild("Face")->AddComponent<Image>();
    auto* link = tmpl->AddComponent<Linker>();
    link->inner = img;
    link->outside = outside;
    auto* button = tmpl->AddComponent<Button>();
    int clickedOn = 0;
    Linker* lastTarget = nullptr;
    // The target comes back as the argument t, so the lambda must use t and not link: a captured
    // link would go on naming the template's component in the copy. The two locals are captured by
    // reference and shared by both buttons' listeners.
    button->AddListener(link, [&](Component* t) {
        ++clickedOn;
        lastTarget = static_cast<Linker*>(t);
    });
    button->targetGraphic = img;

    GameObject* copy = Instantiate(tmpl, scene.root());
    auto* copyLink = copy->GetComponent<Linker>();
    ASSERT_NE(copyLink, link);
    EXPECT_EQ(copyLink->inner, copy->Find("Face")->GetComponent<Image>());
    EXPECT_NE(copyLink->inner, img);
    EXPECT_EQ(copyLink->outside, outside) << "references outside the template stay";
    EXPECT_EQ(copyLink->awakeCount, link->awakeCount + 1) << "Awake runs again on the copy";
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic, copyLink->inner);
    copy->GetComponent<Button>()->Click();
    EXPECT_EQ(clickedOn, 1);
    EXPECT_EQ(lastTarget, copyLink) << "a listener's target is remapped into the copy";
    EXPECT_EQ(copy->parent(), scene.root());
    EXPECT_EQ(copy->GetSiblingIndex(), scene.root()->childCount() - 1);
}

// The handler runs inside the scene's frame, during the release half of Tap, and destroys the page
// that holds the very button being clicked. Destroy therefore detaches and marks the page at once
// but leaves its memory in place until the handler is done.
TEST(Destroy, ClickHandlerMayDestroyItsOwnPage) {
    Scene scene(900, 1800);
    GameObject* page = Box(scene.root(), "Page", 0, 0, 900, 1800);
    GameObject* buttonObj = Box(page, "Button", 100, 100, 200, 100);
    buttonObj->AddComponent<Image>();
    auto* button = buttonObj->AddComponent<Button>();
    bool destroyedInside = false, rebuilt = false;
    button->AddListener([&] {
        Destroy(page);
        destroyedInside = page->destroyed();
        // The handler goes on using its own (still allocated) object.
        rebuilt = button->gameObject() == buttonObj;
        Box(scene.root(), "New Page", 0, 0, 900, 1800);
    });
    Tap(scene, {200, 150});
    EXPECT_TRUE(destroyedInside);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(scene.root()->Find("Page"), nullptr) << "detached at once";
    EXPECT_NE(scene.root()->Find("New Page"), nullptr);
    scene.Frame(InputState{}, 1.0f / 60);  // the freed page is gone; nothing dangles
}

// Lower ranks run first and equal ranks keep creation order: controller has -2, swipe -1, and a
// and b share 0, though controller is created last.
TEST(Frame, UpdateOrderIsByTypeRankThenCreation) {
    Scene scene;
    // g_updates is shared by the tests in this file, so each one that reads it starts by emptying
    // it.
    g_updates.clear();
    auto make = [&](const char* tag, int order) {
        auto* r = scene.root()->AddChild(tag)->AddComponent<Recorder>();
        r->tag = tag;
        r->order = order;
        return r;
    };
    make("a", 0);
    make("swipe", -1);
    make("b", 0);
    auto* controller = make("controller", -2);
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"controller", "swipe", "a", "b"}));
    // The order is kept from frame to frame; one that comes or goes later takes its place in it.
    g_updates.clear();
    // Ties with swipe at -1 but was created later, so it belongs after swipe and still ahead of a
    // and b.
    make("late", -1);
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"controller", "swipe", "late", "a", "b"}));
    Destroy(controller->gameObject());
    scene.Frame(InputState{}, 1.0f / 60);
    g_updates.clear();
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"swipe", "late", "a", "b"}));
}

// Each frame gives bad, then good, so two frames leave four records and two log lines, one per
// throw. The pattern shows both that the throw does not keep good from running and that bad is
// called again in the next frame.
TEST(Frame, ErrorBoundaryEndsOnlyTheFailingUpdate) {
    Scene scene;
    g_updates.clear();
    Log::Clear();
    auto* bad = scene.root()->AddChild("bad")->AddComponent<Recorder>();
    bad->tag = "bad";
    bad->throwInUpdate = true;
    auto* good = scene.root()->AddChild("good")->AddComponent<Recorder>();
    good->tag = "good";
    scene.Frame(InputState{}, 1.0f / 60);
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"bad", "good", "bad", "good"}));
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_NE(Log::Lines()[0].find("boom from bad"), std::string::npos);
}

TEST(Frame, InactiveAndDestroyedObjectsDoNotUpdate) {
    Scene scene;
    g_updates.clear();
    auto* a = scene.root()->AddChild("a")->AddComponent<Recorder>();
    a->tag = "a";
    auto* b = scene.root()->AddChild("b")->AddComponent<Recorder>();
    b->tag = "b";
    a->gameObject()->SetActive(false);
    Destroy(b->gameObject());
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_TRUE(g_updates.empty());
}

TEST(Routines, RunOncePerFrameUntilDoneOrStopped) {
    Scene scene;
    auto* owner = scene.root()->AddChild("o")->AddComponent<Recorder>();
    int calls = 0;
    // Returning true asks for another pass. Calls 1 and 2 return true and call 3 returns false, so
    // with the first pass made inside StartRoutine the next two frames finish it and the other
    // three of the five add nothing.
    owner->StartRoutine([&](float) { return ++calls < 3; });
    EXPECT_EQ(calls, 1) << "the first pass runs at once";
    for (int i = 0; i < 5; ++i) scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_EQ(calls, 3);
    int other = 0;
    // Does not finish by itself: one pass at the start and one in the next frame make 2, and the
    // frame after StopAllRoutines leaves it there.
    owner->StartRoutine([&](float) { ++other; return true; });
    scene.Frame(InputState{}, 1.0f / 60);
    owner->StopAllRoutines();
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_EQ(other, 2);
}

TEST(Layout, VerticalHorizontalAndGridWithPaddingAndSpacing) {
    Scene scene(900, 1800);
    GameObject* col = Box(scene.root(), "Column", 0, 0, 900, 1800);
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: children start at x 20 and y 40 and are 900 - 20 - 30
    // = 850 wide.
    v->padding = {20, 30, 40, 0};
    v->spacing = 10;
    GameObject* a = col->AddChild("A");
    a->rect.sizeDelta = {50, 100};
    GameObject* b = col->AddChild("B");
    b->AddComponent<LayoutElement>()->minHeight = 90;
    b->rect.sizeDelta = {50, 10};
    GameObject* hidden = col->AddChild("Hidden");
    // An inactive child takes neither height nor spacing: the row starts at 150 + 90 + 10 = 250 as
    // if Hidden were not there.
    hidden->SetActive(false);
    GameObject* row = col->AddChild("Row");
    row->rect.sizeDelta = {0, 60};
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 0, 0};
    h->spacing = 20;
    // Leaves R1 and R2 the height of 60 they set themselves; their width of 1 gives way to an
    // equal share of the row.
    h->childControlHeight = false;
    GameObject* r1 = row->AddChild("R1");
    r1->rect.sizeDelta = {1, 60};
    GameObject* r2 = row->AddChild("R2");
    r2->rect.sizeDelta = {1, 60};
    GameObject* grid = col->AddChild("Grid");
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->cellSpacing = {8, 6};
    g->constraintCount = 3;
    g->padding = {5, 0, 5, 5};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(grid->AddChild("Cell"));
    scene.Layout();

    // World space has its origin in the middle of the canvas with y upwards, and a rect's y is its
    // lower edge. For the column, x -450, y -900 and h 1800 become x 0 and 900 - (-900 + 1800) =
    // 0. The 450 and 900 are half this scene's canvas, so the lambda fits only this size.
    auto canvasRect = [&](GameObject* o) {
        Rect w = o->WorldRect();
        return Rect{w.x + 450, 900 - (w.y + w.h), w.w, w.h};
    };
    auto expectRect = [&](GameObject* o, Rect want) {
        Rect r = canvasRect(o);
        EXPECT_NEAR(r.x, want.x, 0.01) << o->name;
        EXPECT_NEAR(r.y, want.y, 0.01) << o->name;
        EXPECT_NEAR(r.w, want.w, 0.01) << o->name;
        EXPECT_NEAR(r.h, want.h, 0.01) << o->name;
    };
    expectRect(a, {20, 40, 850, 100});
    expectRect(b, {20, 150, 850, 90});  // the minimum height wins over its own 10
    expectRect(row, {20, 250, 850, 60});
    expectRect(r1, {30, 250, 405, 60});  // (850 - 20 - 20) / 2
    expectRect(r2, {455, 250, 405, 60});
    float gridTop = 250 + 60 + 10;
    expectRect(grid, {20, gridTop, 850, 5 + 50 + 6 + 50 + 5});
    expectRect(cells[0], {25, gridTop + 5, 100, 50});
    expectRect(cells[2], {25 + 2 * 108, gridTop + 5, 100, 50});
    expectRect(cells[3], {25, gridTop + 5 + 56, 100, 50});
    EXPECT_FLOAT_EQ(v->PreferredHeight(900), 40 + 100 + 10 + 90 + 10 + 60 + 10 + 116);
}

// The icon is a graphic without a Button of its own, so a press on it has to be passed up to the
// parent's button; a graphic in front that is not inside the button stops the press instead.
TEST(Input, ClickReachesTheButtonThroughItsIconAndNotThroughCovers) {
    Scene scene(900, 1800);
    GameObject* bObj = Box(scene.root(), "Button", 100, 100, 300, 100);
    bObj->AddComponent<Image>();
    auto* button = bObj->AddComponent<Button>();
    GameObject* icon = Box(bObj, "Icon", 10, 10, 50, 50);
    icon->AddComponent<Image>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });

    Tap(scene, {130, 130});  // on the icon
    EXPECT_EQ(clicks, 1);
    Tap(scene, {300, 150});  // on the face
    EXPECT_EQ(clicks, 2);
    Tap(scene, {600, 150});  // beside it
    EXPECT_EQ(clicks, 2);

    button->interactable = false;
    Tap(scene, {300, 150});
    EXPECT_EQ(clicks, 2) << "a non-interactable button takes no click";
    button->interactable = true;

    // Added after the button under the same parent, so it lies in front; half transparent is still
    // enough to take the press.
    GameObject* cover = Box(scene.root(), "Cover", 0, 0, 900, 400);
    cover->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    Tap(scene, {300, 150});
    EXPECT_EQ(clicks, 2) << "a covering graphic takes the press";
    cover->SetActive(false);

    // Press on the button, release elsewhere: no click.
    scene.Frame(PointerAt(scene, {300, 150}, true, false), 1.0f / 60);
    scene.Frame(PointerAt(scene, {700, 700}, false, true), 1.0f / 60);
    EXPECT_EQ(clicks, 2);
}

// No targetGraphic is set, so the tint is expected on the Image that sits on the button's own
// object.
TEST(ButtonState, DisabledFaceFadesAndChildrenFollowOnlyWhenAsked) {
    Scene scene(900, 1800);
    GameObject* bObj = Box(scene.root(), "Button", 100, 100, 300, 100);
    auto* face = bObj->AddComponent<Image>();
    auto* button = bObj->AddComponent<Button>();
    // With no fade time a single frame is enough to reach the new tint, which the checks after
    // each Frame depend on.
    button->colors.fadeDuration = 0;
    button->colors.disabledColor = {1, 1, 1, 0.4f};
    auto* icon = Box(bObj, "Icon", 10, 10, 50, 50)->AddComponent<Image>();
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fadeChildren" : "face only");
        button->fadeChildren = fade;
        button->interactable = false;
        scene.Frame({}, 1.0f / 60);
        EXPECT_FLOAT_EQ(face->stateTint.a, 0.4f);
        EXPECT_FLOAT_EQ(icon->stateTint.a, fade ? 0.4f : 1.0f);
        button->interactable = true;
        scene.Frame({}, 1.0f / 60);
        EXPECT_FLOAT_EQ(face->stateTint.a, 1.0f);
        EXPECT_FLOAT_EQ(icon->stateTint.a, 1.0f);
    }
}

// A fade keeps frames coming until it ends: a window that slept mid-fade would leave a
// control half faded, neither enabled nor disabled to the eye.
TEST(ButtonState, AFadeKeepsTheSceneAwakeUntilItEnds) {
    Scene scene(900, 1800);
    GameObject* bObj = Box(scene.root(), "Button", 100, 100, 300, 100);
    auto* face = bObj->AddComponent<Image>();
    auto* button = bObj->AddComponent<Button>();
    button->colors.fadeDuration = 0.1f;
    button->colors.disabledColor = {1, 1, 1, 0.4f};
    scene.Frame({}, 1.0f / 60);
    ASSERT_TRUE(scene.Idle());
    button->interactable = false;
    int awake = 0;
    // A fade of 0.1 s at 1/60 s a frame lasts about 6 frames, of which only 4 awake are demanded,
    // so the exact first and last frame do not matter. The limit of 30 ends the loop if the scene
    // does not go idle, and the Idle check after it then fails.
    for (int i = 0; i < 30; ++i) {
        scene.Frame({}, 1.0f / 60);
        if (scene.Idle()) break;
        ++awake;
    }
    EXPECT_GE(awake, 4) << "a tenth of a second at 60 frames a second";
    EXPECT_TRUE(scene.Idle());
    EXPECT_FLOAT_EQ(face->stateTint.a, 0.4f) << "asleep only once the fade is done";
}

// Ten entries of 300 in a view of 1000 leave 2000 to scroll. The finger goes down on an entry's
// button at y 800 and is lifted at 400, so the same gesture has to move the content and drop the
// click.
TEST(Input, DraggingAScrollViewScrollsAndCancelsTheClickUnderTheFinger) {
    Scene scene(900, 1800);
    GameObject* view = Box(scene.root(), "View", 0, 0, 900, 1000);
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<Image>();
    GameObject* content = view->AddChild("Content");
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 0;
    scroll->content = content;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        GameObject* entry = content->AddChild("Entry");
        entry->AddComponent<LayoutElement>()->minHeight = 300;
        entry->AddComponent<Image>();
        entry->AddComponent<Button>()->AddListener([&] { ++clicks; });
    }
    scene.Layout();
    EXPECT_FLOAT_EQ(scroll->MaxOffset(), 3000 - 1000);

    scene.Frame(PointerAt(scene, {450, 800}, true, false), 1.0f / 60);
    for (int y = 780; y >= 400; y -= 20) {
        InputState held = PointerAt(scene, {450, static_cast<float>(y)}, false, false);
        // PointerAt set this to false along with down; left so, these frames would not describe a
        // drag.
        held.pointerHeld = true;
        scene.Frame(held, 1.0f / 60);
    }
    scene.Frame(PointerAt(scene, {450, 400}, false, true), 1.0f / 60);
    EXPECT_NEAR(scroll->scrollOffset, 400, 60) << "the content follows the finger (plus a short fling)";
    EXPECT_EQ(clicks, 0) << "a drag is not a click on the entry it started on";

    scroll->scrollOffset = 5000;  // beyond the end: clamped at layout
    scene.Layout();
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 2000);
    // At offset 2000 this point is 2500 into the content, on the ninth entry (2400 to 2700).
    Tap(scene, {450, 500});
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
}

// The wheel scrolls whichever view is under the pointer, a notch at a time, without a fling,
// clamped at both ends; a wheel turn while the button is held, or over nothing that scrolls,
// does nothing.
TEST(Input, WheelScrollsTheViewUnderThePointer) {
    Scene scene(900, 1800);
    GameObject* view = Box(scene.root(), "View", 0, 0, 900, 800);
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<Image>();
    GameObject* content = view->AddChild("Content");
    content->AddComponent<VerticalLayoutGroup>();
    scroll->content = content;
    for (int i = 0; i < 4; ++i) content->AddChild("Entry")->AddComponent<LayoutElement>()->minHeight = 300;
    GameObject* col = Box(scene.root(), "Column", 0, 900, 900, 600);
    auto* group = col->AddComponent<VerticalLayoutGroup>();
    col->AddComponent<Image>();
    col->AddComponent<OverflowScroll>();
    for (int i = 0; i < 3; ++i) col->AddChild("Block")->AddComponent<LayoutElement>()->minHeight = 300;
    GameObject* plain = Box(scene.root(), "Plain", 0, 1600, 900, 200);
    plain->AddComponent<Image>();
    scene.Frame(InputState{}, 1.0f / 60);

    // One notch is worth 90 units with the sign turned round: -2 gives 180, then 1 brings it back
    // to 90. The 30 idle frames afterwards, half a second, give a fling time to show up before the
    // offset is read.
    auto wheel = [&](Vec2 at, float notches, bool held = false) {
        InputState in = PointerAt(scene, at, false, false);
        in.wheel = notches;
        in.pointerHeld = held;
        scene.Frame(in, 1.0f / 60);
        for (int i = 0; i < 30; ++i) scene.Frame(PointerAt(scene, at, false, false), 1.0f / 60);
    };
    wheel({450, 400}, -2);
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 180) << "two notches towards the user, and no fling after";
    wheel({450, 400}, 1);
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 90);
    wheel({450, 400}, 5);
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 0) << "clamped at the top";
    wheel({450, 400}, -1, true);
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 0) << "not while the button is down";

    // Ten notches would be 900, but three blocks of 300 in a column of 600 leave only 300 to
    // scroll.
    wheel({450, 1200}, -10);
    EXPECT_FLOAT_EQ(group->scrollOffset, 300) << "an overflowing column, clamped at its end";
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 0) << "only the view under the pointer moves";
    wheel({450, 1700}, -1);
    EXPECT_FLOAT_EQ(group->scrollOffset, 300);
    EXPECT_FLOAT_EQ(scroll->scrollOffset, 0);
}

// Reveal brings a just-shown object's lower edge into view, a little at a time after the next
// layout, but stops before the other object's upper edge would leave the top; it does nothing
// for what is already in view.
TEST(Input, RevealScrollsJustEnoughAndKeepsTheTopInView) {
    Scene scene(900, 1800);
    GameObject* col = Box(scene.root(), "Column", 0, 0, 900, 1000);
    auto* group = col->AddComponent<VerticalLayoutGroup>();
    auto* over = col->AddComponent<OverflowScroll>();
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 6; ++i) {
        blocks.push_back(col->AddChild("Block"));
        blocks.back()->AddComponent<LayoutElement>()->minHeight = 300;
    }
    auto settle = [&] {
        // Half a second of frames, enough for the gradual scroll to end; a single Frame could
        // leave the offset still on its way.
        for (int i = 0; i < 30; ++i) scene.Frame(InputState{}, 1.0f / 60);
    };
    settle();
    over->Reveal(blocks[0], blocks[1]);  // already on screen
    settle();
    EXPECT_FLOAT_EQ(group->scrollOffset, 0);

    over->Reveal(blocks[3], blocks[3]);  // 900..1200 from the top: 200 + margin below the view
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_FLOAT_EQ(group->scrollOffset, 0) << "waits for a layout before reading places";
    settle();
    // The block's lower edge at 1200 is 200 below the view's 1000, and the margin of 24 makes 224.
    EXPECT_FLOAT_EQ(group->scrollOffset, 224);

    over->Reveal(blocks[1], blocks[5]);  // 300..1800 cannot fit: the upper one's top stays in view
    settle();
    // Showing the lower end would take the full 1800 - 1000 = 800, but the top of block 1 at 300,
    // less the margin of 24, stops it at 276.
    EXPECT_FLOAT_EQ(group->scrollOffset, 300 - 24);
    EXPECT_NEAR(blocks[1]->WorldRect().y + blocks[1]->WorldRect().h, col->WorldRect().y + 1000 - 24, 0.5);
}

TEST(Input, OverflowingColumnScrollsOnVerticalDragsOnlyAndResetsForNewContent) {
    Scene scene(900, 1800);
    GameObject* col = Box(scene.root(), "Column", 0, 0, 900, 1000);
    col->AddComponent<VerticalLayoutGroup>();
    // The blocks have no graphic of their own, so this Image is what a press can land on; an alpha
    // of 0 keeps it unseen but does not stop it from taking the pointer.
    col->AddComponent<Image>()->color = {1, 1, 1, 0};
    auto* over = col->AddComponent<OverflowScroll>();
    auto fill = [&] {
        for (int i = 0; i < 4; ++i) col->AddChild("Block")->AddComponent<LayoutElement>()->minHeight = 400;
    };
    fill();
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_FLOAT_EQ(over->MaxOffset(), 600);
    auto drag = [&](Vec2 from, Vec2 to) {
        scene.Frame(PointerAt(scene, from, true, false), 1.0f / 60);
        for (int i = 1; i <= 10; ++i) {
            InputState held = PointerAt(scene, from + (to - from) * (i / 10.0f), false, false);
            held.pointerHeld = true;
            scene.Frame(held, 1.0f / 60);
        }
        scene.Frame(PointerAt(scene, to, false, true), 1.0f / 60);
    };
    auto* group = col->GetComponent<VerticalLayoutGroup>();
    drag({450, 800}, {450, 500});
    EXPECT_FLOAT_EQ(group->scrollOffset, 300);
    // The canvas is 1800 high with its origin in the middle, so the column's top is at 900 and the
    // scrolled block's top is 300 above it.
    EXPECT_NEAR(col->GetChild(0)->WorldRect().y + col->GetChild(0)->WorldRect().h, 900 + 300, 0.5)
        << "the first block moved up with the finger";
    drag({450, 800}, {100, 780});
    EXPECT_FLOAT_EQ(group->scrollOffset, 300) << "a sideways drag is a page drag, not a scroll";
    drag({450, 900}, {450, 0});
    EXPECT_FLOAT_EQ(group->scrollOffset, 600) << "clamped at the end";

    while (col->childCount()) Destroy(col->GetChild(0));
    // The new blocks are as tall as the old ones, so 600 would still be a valid offset: the 0
    // expected below has to come from a reset and not from clamping. Emptying the column first
    // works because Destroy detaches each child at once, which brings childCount down.
    fill();
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_FLOAT_EQ(group->scrollOffset, 0) << "a new page starts at its top";
}

// kWideCanvasAspect is height over width: the canvas height is its width times it, and the view is
// the window height of 900 divided by it. The rest of the 1600 pixels becomes bands beside the
// canvas.
TEST(Canvas, AWideWindowShowsThePortraitCanvasCentredAtFullHeight) {
    Scene scene(1600, 900);
    EXPECT_FLOAT_EQ(scene.canvasHeight(), Scene::kCanvasWidth * Scene::kWideCanvasAspect);
    EXPECT_FLOAT_EQ(scene.ViewWidth(), 900 / Scene::kWideCanvasAspect);
    // Centred to the whole pixel, so the canvas keeps the window's pixel grid.
    EXPECT_FLOAT_EQ(scene.ViewLeft(), std::floor((1600 - scene.ViewWidth()) / 2));
    // The canvas's corners land on the middle band of the window, and back.
    EXPECT_NEAR(scene.CanvasToScreen({0, 0}).x, scene.ViewLeft(), 0.01f);
    EXPECT_NEAR(scene.CanvasToScreen({Scene::kCanvasWidth, scene.canvasHeight()}).y, 900, 0.01f);
    EXPECT_NEAR(scene.ScreenToCanvas(scene.CanvasToScreen({123, 456})).x, 123, 0.01f);

    GameObject* bObj = Box(scene.root(), "Button", 0, 0, 900, 1600);
    bObj->AddComponent<Image>();
    int clicks = 0;
    bObj->AddComponent<Button>()->AddListener([&] { ++clicks; });
    Tap(scene, {450, 800});
    EXPECT_EQ(clicks, 1);
    // A press in the band beside the canvas reaches nothing.
    scene.Frame(PointerAt(scene, {-100, 800}, true, false), 1.0f / 60);
    // The negative x maps to the left of ViewLeft, so press and release both miss although the
    // button fills the canvas's whole width.
    scene.Frame(PointerAt(scene, {-100, 800}, false, true), 1.0f / 60);
    EXPECT_EQ(clicks, 1);

    // A window taller than it is wide keeps the whole width.
    Scene tall(1080, 2340);
    EXPECT_FLOAT_EQ(tall.ViewLeft(), 0);
    EXPECT_FLOAT_EQ(tall.canvasHeight(), 900.0f * 2340 / 1080);
}

// With fitHeight the group sets its own object's height from padding, active children and spacing:
// 30 + 100 + 5 + 60 + 20 = 215.
TEST(Layout, AFittingColumnTakesTheHeightOfWhatItHolds) {
    Scene scene(900, 1800);
    GameObject* card = scene.root()->AddChild("Card");
    card->rect.sizeDelta = {800, 0};  // centred, given no height of its own
    auto* v = card->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 30, 20};
    v->spacing = 5;
    v->fitHeight = true;
    for (float h : {100.0f, 60.0f}) {
        GameObject* row = card->AddChild("Row");
        row->rect.sizeDelta = {0, 0};
        row->AddComponent<LayoutElement>()->minHeight = h;
    }
    scene.Layout();
    EXPECT_FLOAT_EQ(card->Size().y, 30 + 100 + 5 + 60 + 20);
    EXPECT_FLOAT_EQ(card->WorldRect().y + card->Size().y / 2, 0) << "it grows about its pivot";
    // Hiding the second row takes away its 60 and the gap of 5 as well, which leaves 150.
    card->GetChild(1)->SetActive(false);
    scene.Layout();
    EXPECT_FLOAT_EQ(card->Size().y, 30 + 100 + 20) << "and shrinks again";
}

// The face is both the target graphic and a child of the button, so with fadeChildren two rules
// reach it. The state colour has to win there, while the icon takes only the alpha of 0.4 and
// stays white.
TEST(ButtonState, AFaceOnAChildKeepsItsStateColourWhenChildrenFade) {
    Scene scene(900, 1800);
    GameObject* bObj = Box(scene.root(), "Button", 100, 100, 300, 100);
    auto* face = Box(bObj, "Button Face", 0, 0, 300, 100)->AddComponent<Image>();
    auto* icon = Box(bObj, "Icon", 10, 10, 50, 50)->AddComponent<Image>();
    auto* button = bObj->AddComponent<Button>();
    button->targetGraphic = face;
    button->fadeChildren = true;
    button->colors.fadeDuration = 0;
    button->colors.normalColor = {0.2f, 0.2f, 0.2f, 1};
    button->colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.4f};
    button->interactable = false;
    scene.Frame({}, 1.0f / 60);
    EXPECT_EQ(face->stateTint, (Color{0.2f, 0.2f, 0.2f, 0.4f})) << "the dark face stays dark";
    EXPECT_EQ(icon->stateTint, (Color{1, 1, 1, 0.4f}));
}
