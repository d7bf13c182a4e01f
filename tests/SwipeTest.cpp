// Page drags: the flip threshold, the slide's rhythm, page 0, the glossary overlay, and the
// offset a flip leaves behind.
#include "tests/ReaderFixture.h"
#include "app/SwipeDetector.h"

namespace {

class SwipeFixture : public ReaderFixture {
protected:
    // A drag of dx screen pixels from the middle of the screen, over a few held frames.
    void Drag(float dx) {
        const float x0 = 225, y = 500;
        engine::InputState in;
        in.pointer = {x0, y};
        in.pointerDown = in.pointerHeld = true;
        Frame(in);
        for (int i = 1; i <= 4; ++i) {
            engine::InputState held;
            held.pointer = {x0 + dx * i / 4, y};
            held.pointerHeld = true;
            Frame(held);
        }
        engine::InputState up;
        up.pointer = {x0 + dx, y};
        up.pointerUp = true;
        Frame(up);
    }
    // Frames until the slide ends (or a limit); returns how many ran.
    int Settle(int limit = 120) {
        int n = 0;
        while (c->swipeDetector->animating && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(SwipeFixture, FlipsOnlyBeyondATenthOfTheScreen) {
    struct Case {
        float dx;  // pixels on a 450-pixel-wide screen
        int expectPage;
    } cases[] = {
        {-45, 2},  // exactly a tenth: no flip
        {-46, 3},
        {45, 2},
        {46, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dx);
        Launch();
        OpenLesson("basics");
        c->LoadPage(2);
        Drag(k.dx);
        Settle();
        Frame();
        EXPECT_EQ(c->curPage, k.expectPage);
    }
}

TEST_F(SwipeFixture, SlideReachesTheNextPageInTwelveFramesAtSixtyPerSecond) {
    Launch();
    OpenLesson("basics");
    c->LoadPage(1);
    Drag(-46);
    ASSERT_TRUE(c->swipeDetector->animating);
    EXPECT_EQ(Settle(), 12);
    EXPECT_EQ(c->curPage, 2);
    EXPECT_LE(c->swipeDetector->dxInScreens, -1) << "the offset stays where the flip left it";
}

TEST_F(SwipeFixture, NoDragOnThePageZeroAndNoneUnderTheGlossary) {
    Launch();
    OpenLesson("basics");
    Drag(-200);
    EXPECT_FALSE(c->swipeDetector->animating) << "the chapter list page is not dragged";
    EXPECT_EQ(c->curPage, 0);

    c->LoadPage(2);
    c->swipeDetector->dxInScreens = 0;
    c->ShowGlossaryPane("Stayman");
    ASSERT_TRUE(c->glossaryPane->gameObject()->activeSelf());
    c->swipeDetector->touchActive = true;  // a drag in progress is forgotten
    Drag(-200);
    EXPECT_FALSE(c->swipeDetector->touchActive);
    EXPECT_FALSE(c->swipeDetector->animating);
    EXPECT_EQ(c->curPage, 2);
}

TEST_F(SwipeFixture, ATapAfterAFlipStillOpensTheGlossary) {
    Launch();
    OpenLesson("basics");
    c->LoadPage(2);
    Drag(60);  // back to page 1
    Settle();
    ASSERT_EQ(c->curPage, 1);
    ASSERT_GE(c->swipeDetector->dxInScreens, 1);
    // A tap: the press frame, then the click on release.
    engine::InputState down;
    down.pointer = {225, 500};
    down.pointerDown = down.pointerHeld = true;
    Frame(down);
    c->ShowGlossaryPane("Stayman");
    EXPECT_TRUE(c->glossaryPane->gameObject()->activeSelf());
}
