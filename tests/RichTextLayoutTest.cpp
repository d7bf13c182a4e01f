#include <cairo.h>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/RichTextLayout.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------------
// Parser
// ---------------------------------------------------------------------------------------------

struct ShownCase {
    const char* markup;
    const char* text;   // shown text ("\uFFFC" for inline objects)
    const char* plain;
};

class ParseShownTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ParseShownTest, TextAndPlain) {
    const ShownCase& c = GetParam();
    ParsedMarkup p = ParseMarkup(c.markup);
    EXPECT_EQ(p.text, c.text) << c.markup;
    EXPECT_EQ(p.plain, c.plain) << c.markup;
    // Runs cover the text without gaps.
    size_t at = 0;
    for (const auto& r : p.runs) {
        EXPECT_EQ(r.start, at) << c.markup;
        EXPECT_LT(r.start, r.end) << c.markup;
        at = r.end;
    }
    EXPECT_EQ(at, p.text.size()) << c.markup;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ParseShownTest,
    testing::Values(
        ShownCase{"plain text", "plain text", "plain text"},
        ShownCase{"<B>bold</B> <I>it</i> <u>un</U>", "bold it un", "bold it un"},
        ShownCase{"<COLOR=#FF0000>R</Color><color=\"blue\">B</COLOR>", "RB", "RB"},
        ShownCase{"<LINK=\"ID\"><COLOR=\"BLUE\"><B><U>X</U></B></COLOR></LINK>", "X", "X"},
        ShownCase{"a<space=-10>b<SPACE=2.5>c", "a\uFFFC" "b\uFFFC" "c", "abc"},
        ShownCase{"<sprite=0 tint=1><sprite=1><SPRITE=2 TINT=0><sprite=3>",
                  "\uFFFC\uFFFC\uFFFC\uFFFC", "\u2660\u2665\u2666\u2663"},
        ShownCase{"x<sprite=7>y", "x\uFFFCy", "xy"},
        ShownCase{"</b></color></link>stray", "stray", "stray"},
        ShownCase{"<b>never closed", "never closed", "never closed"},
        // Malformed tags are shown as written.
        ShownCase{"<foo>x</foo>", "<foo>x</foo>", "<foo>x</foo>"},
        ShownCase{"<color=#GG0000>x", "<color=#GG0000>x", "<color=#GG0000>x"},
        ShownCase{"<color=teal>x", "<color=teal>x", "<color=teal>x"},
        ShownCase{"<size=abc>x<size=0>", "<size=abc>x<size=0>", "<size=abc>x<size=0>"},
        ShownCase{"<sprite=1 tint=2><sprite=-1><space=>", "<sprite=1 tint=2><sprite=-1><space=>",
                  "<sprite=1 tint=2><sprite=-1><space=>"},
        ShownCase{"</b=1>x", "</b=1>x", "</b=1>x"},
        ShownCase{"a < b", "a < b", "a < b"},
        ShownCase{"1 <b", "1 <b", "1 <b"},
        ShownCase{"<<b>x</b>>", "<x>", "<x>"},
        ShownCase{"<b >x", "x", "x"},
        // Invalid UTF-8 and NUL become U+FFFD so Pango gets valid text.
        ShownCase{"a\xFF" "b\xC3", "a\uFFFD" "b\uFFFD", "a\uFFFD" "b\uFFFD"},
        ShownCase{"", "", ""}));

struct StyleCase {
    const char* markup;
    const char* probe;  // style of the run holding the first byte of this text
    bool bold, italic, underline;
    const char* color;  // nullptr: no <color>
    float size, sizeScale;
    const char* mark;   // nullptr: no <mark>
};

class ParseStyleTest : public testing::TestWithParam<StyleCase> {};

Color Hex(const char* hex) {
    Color c;
    EXPECT_TRUE(Color::FromHex(hex, c)) << hex;
    return c;
}

TEST_P(ParseStyleTest, RunAtProbe) {
    const StyleCase& c = GetParam();
    ParsedMarkup p = ParseMarkup(c.markup);
    size_t at = p.text.find(c.probe);
    ASSERT_NE(at, std::string::npos) << c.markup;
    const ParsedMarkup::Run* run = nullptr;
    for (const auto& r : p.runs) {
        if (r.start <= at && at < r.end) run = &r;
    }
    ASSERT_NE(run, nullptr) << c.markup;
    EXPECT_EQ(run->bold, c.bold) << c.markup;
    EXPECT_EQ(run->italic, c.italic) << c.markup;
    EXPECT_EQ(run->underline, c.underline) << c.markup;
    EXPECT_EQ(run->hasColor, c.color != nullptr) << c.markup;
    if (c.color) {
        EXPECT_EQ(run->color, Hex(c.color)) << c.markup;
    }
    EXPECT_FLOAT_EQ(run->size, c.size) << c.markup;
    EXPECT_FLOAT_EQ(run->sizeScale, c.sizeScale) << c.markup;
    EXPECT_EQ(run->hasMark, c.mark != nullptr) << c.markup;
    if (c.mark) {
        EXPECT_EQ(run->mark, Hex(c.mark)) << c.markup;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ParseStyleTest,
    testing::Values(
        StyleCase{"<B>x</B>y", "x", true, false, false, nullptr, 0, 1, nullptr},
        StyleCase{"<B>x</B>y", "y", false, false, false, nullptr, 0, 1, nullptr},
        StyleCase{"<b><b>x</b>y</b>z", "y", true, false, false, nullptr, 0, 1, nullptr},
        StyleCase{"<b><b>x</b>y</b>z", "z", false, false, false, nullptr, 0, 1, nullptr},
        StyleCase{"<i><U>x", "x", false, true, true, nullptr, 0, 1, nullptr},
        StyleCase{"<COLOR=#FF0000>x</Color>y", "x", false, false, false, "#FF0000", 0, 1, nullptr},
        StyleCase{"<color=#ff000080>x", "x", false, false, false, "#FF000080", 0, 1, nullptr},
        StyleCase{"<color=\"blue\">x", "x", false, false, false, "#0000FF", 0, 1, nullptr},
        StyleCase{"<COLOR=RED>x", "x", false, false, false, "#FF0000", 0, 1, nullptr},
        StyleCase{"<color=\"Grey\">x", "x", false, false, false, "#808080", 0, 1, nullptr},
        // Nesting: closing pops the latest colour, so the outer one comes back.
        StyleCase{"<color=#FF0000>a<color=#00FF00>b</color>c", "b", false, false, false,
                  "#00FF00", 0, 1, nullptr},
        StyleCase{"<color=#FF0000>a<color=#00FF00>b</color>c", "c", false, false, false,
                  "#FF0000", 0, 1, nullptr},
        StyleCase{"</color><color=#FF0000>a</b></mark>b", "b", false, false, false, "#FF0000", 0,
                  1, nullptr},
        StyleCase{"<size=20>a<size=50%>b</size>c", "b", false, false, false, nullptr, 10, 1,
                  nullptr},
        StyleCase{"<size=20>a<size=50%>b</size>c", "c", false, false, false, nullptr, 20, 1,
                  nullptr},
        StyleCase{"<size=150%>a<size=50%>b", "b", false, false, false, nullptr, 0, 0.75f,
                  nullptr},
        StyleCase{"<SIZE=12.5>a", "a", false, false, false, nullptr, 12.5f, 1, nullptr},
        StyleCase{"<mark=#00800033>a</mark>b", "a", false, false, false, nullptr, 0, 1,
                  "#00800033"},
        StyleCase{"<mark=#00800033>a</mark>b", "b", false, false, false, nullptr, 0, 1, nullptr},
        // A malformed tag changes nothing around it.
        StyleCase{"<b>a<color=#12>b", "b", true, false, false, nullptr, 0, 1, nullptr}));

TEST(ParseMarkupTest, InlinesCarryTheirValues) {
    ParsedMarkup p = ParseMarkup("\u00E9<space=-10><space=0.55><sprite=2 tint=0><Sprite=3>");
    ASSERT_EQ(p.inlines.size(), 4u);
    EXPECT_EQ(p.inlines[0].at, 2u);  // after the two bytes of "é"
    EXPECT_FALSE(p.inlines[0].isSprite);
    EXPECT_FLOAT_EQ(p.inlines[0].space, -10);
    EXPECT_EQ(p.inlines[1].at, 5u);
    EXPECT_FLOAT_EQ(p.inlines[1].space, 0.55f);
    EXPECT_TRUE(p.inlines[2].isSprite);
    EXPECT_EQ(p.inlines[2].sprite, 2);
    EXPECT_FALSE(p.inlines[2].tint);
    EXPECT_EQ(p.inlines[3].sprite, 3);
    EXPECT_TRUE(p.inlines[3].tint);  // tint defaults to on
    for (const auto& inl : p.inlines) EXPECT_EQ(p.text.substr(inl.at, 3), "\uFFFC");
}

TEST(ParseMarkupTest, ByteOffsetsAfterMultiByteText) {
    // "♠" is three bytes, "é" two: offsets count bytes, not characters.
    ParsedMarkup p = ParseMarkup("\u2660\u00E9<b>x</b><sprite=1><link=\"k\">\u00E9y</link>");
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[1].start, 5u);
    EXPECT_EQ(p.runs[1].end, 6u);
    EXPECT_TRUE(p.runs[1].bold);
    ASSERT_EQ(p.inlines.size(), 1u);
    EXPECT_EQ(p.inlines[0].at, 6u);
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(p.plain, "\u2660\u00E9x\u2665\u00E9y");
    EXPECT_EQ(p.plain.substr(p.links[0].start, p.links[0].end - p.links[0].start), "\u00E9y");
}

TEST(ParseMarkupTest, LinksWithAndWithoutId) {
    ParsedMarkup p = ParseMarkup(
        "<link><b>Stayman</b></link> or <LINK=\"furtherLearning\">read <link=inner>more</link> "
        "here</Link> and <link>open");
    ASSERT_EQ(p.links.size(), 4u);
    auto text = [&](const TextLinkSpan& l) { return p.plain.substr(l.start, l.end - l.start); };
    EXPECT_EQ(p.links[0].id, "");
    EXPECT_EQ(text(p.links[0]), "Stayman");
    EXPECT_EQ(p.links[1].id, "furtherLearning");
    EXPECT_EQ(text(p.links[1]), "read more here");
    EXPECT_EQ(p.links[2].id, "inner");
    EXPECT_EQ(text(p.links[2]), "more");
    EXPECT_EQ(text(p.links[3]), "open");  // unclosed: runs to the end
}

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

// Simple suit stand-ins: a square filled with the tint.
void RegisterTestSprites() {
    for (int i = 0; i < 4; ++i) {
        if (SpriteRegistry::TextSprite(i)) continue;
        SpriteRegistry::Register({"text/" + std::to_string(i),
                                  [](cairo_t* cr, double w, double h, const Color& t) {
                                      cairo_set_source_rgba(cr, t.r, t.g, t.b, t.a);
                                      cairo_rectangle(cr, 0, 0, w, h);
                                      cairo_fill(cr);
                                  }});
    }
}

// Records each call of the sprite "text/9" in device pixels.
struct SpriteCall {
    double top, bottom, left, right;
    Color tint;
};
std::vector<SpriteCall> spriteCalls;

void RegisterRecordingSprite() {
    SpriteRegistry::Register({"text/9", [](cairo_t* cr, double w, double h, const Color& t) {
                                  double x0 = 0, y0 = 0, x1 = w, y1 = h;
                                  cairo_user_to_device(cr, &x0, &y0);
                                  cairo_user_to_device(cr, &x1, &y1);
                                  spriteCalls.push_back({y0, y1, x0, x1, t});
                              }});
}

// An image the layout draws into at a pixel scale, for looking at pixels.
struct Canvas {
    int w, h;
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(int w_, int h_, double scale = 1) : w(w_), h(h_) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    uint32_t Pixel(int x, int y) {
        cairo_surface_flush(surface);
        auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<uint32_t*>(row)[x];
    }
    int Alpha(int x, int y) { return Pixel(x, y) >> 24; }
    // First and last rows holding any ink, or -1.
    std::pair<int, int> InkRows() {
        int first = -1, last = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (Alpha(x, y) > 128) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
            }
        }
        return {first, last};
    }
};

class RichTextLayoutTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestSprites(); }
    RichTextLayout Make(const std::string& markup, TextStyle style = {}) {
        RichTextLayout l;
        l.SetStyle(style);
        l.SetMarkup(markup);
        return l;
    }
    static Vec2 Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    const std::string longText =
        "The opening lead is made by the player to the left of declarer, and dummy goes down "
        "right after it.";
};

TEST_F(RichTextLayoutTest, WrappingGrowsHeightAsWidthShrinks) {
    RichTextLayout l = Make(longText);
    float oneLine = l.PreferredHeight(5000);
    float wide = l.PreferredHeight(800);
    float narrow = l.PreferredHeight(300);
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(wide, oneLine);
    EXPECT_GT(narrow, wide);
    EXPECT_FLOAT_EQ(l.Size().y, narrow);  // PreferredHeight leaves the layout at that width
    EXPECT_GT(l.PreferredWidth(), 800);
    EXPECT_FLOAT_EQ(l.Size().y, narrow);  // measuring unwrapped keeps the wrap width
    EXPECT_EQ(Make("").Size(), Vec2(0, 0));
    // One letter per line at an absurd size: the height must not overflow Pango's units.
    RichTextLayout huge = Make("<size=99999>" + std::string(300, 'W'));
    EXPECT_GT(huge.PreferredHeight(10), 300 * 400);
}

TEST_F(RichTextLayoutTest, SoftHyphenShowsOnlyAtABreak) {
    RichTextLayout joined = Make("aaaaaabb"), hyphened = Make("aaaaaa\u00ADbb");
    EXPECT_NEAR(hyphened.PreferredWidth(), joined.PreferredWidth(), 0.01);
    float withHyphen = Make("aaaaaa-").PreferredWidth();
    float firstPart = Make("aaaaaa").PreferredWidth();
    // Too narrow for the word: it breaks at the soft hyphen, which then shows.
    hyphened.SetWidth(withHyphen + 2);
    EXPECT_GT(hyphened.Size().y, joined.Size().y * 1.5f);
    EXPECT_NEAR(hyphened.Size().x, withHyphen, 0.5);
    EXPECT_GT(hyphened.Size().x, firstPart + 1);
}

TEST_F(RichTextLayoutTest, SpacesMoveThePen) {
    float ab = Make("ab").PreferredWidth();
    EXPECT_NEAR(Make("a<space=10>b").PreferredWidth(), ab + 10, 0.05);
    EXPECT_NEAR(Make("a<space=-5.5>b").PreferredWidth(), ab - 5.5, 0.05);
    EXPECT_NEAR(Make("<SPRITE=0>").PreferredWidth(), 0.85f * 34, 0.05);
}

TEST_F(RichTextLayoutTest, LinkAtFindsTheLinkUnderAPoint) {
    TextStyle style;
    style.align = TextAlign::Center;
    RichTextLayout l = Make(
        "see <link=\"furtherLearning\">read more</link> or <link><b>Stayman</b></link>", style);
    const float w = 900, h = 200;
    l.SetWidth(w);
    auto readMore = l.FindPlain("read more", w, h), stayman = l.FindPlain("Stayman", w, h),
         see = l.FindPlain("see", w, h);
    ASSERT_TRUE(readMore && stayman && see);
    auto hit = l.LinkAt(Centre(*readMore), w, h);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, "furtherLearning");
    EXPECT_EQ(hit->text, "read more");
    hit = l.LinkAt(Centre(*stayman), w, h);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, "");
    EXPECT_EQ(hit->text, "Stayman");
    EXPECT_FALSE(l.LinkAt(Centre(*see), w, h));
    // Outside the glyphs Pango would clamp to the nearest character: no hit there.
    EXPECT_FALSE(l.LinkAt({stayman->x + stayman->w + 20, Centre(*stayman).y}, w, h));
    EXPECT_FALSE(l.LinkAt({see->x - 20, Centre(*see).y}, w, h));
    EXPECT_FALSE(l.LinkAt({Centre(*readMore).x, readMore->y + readMore->h + 20}, w, h));
}

TEST_F(RichTextLayoutTest, LinkAtAfterSpritesAndSpaces) {
    RichTextLayout l = Make("<sprite=1><space=20><sprite=8> <link=\"a\">x</link><link=\"b\">yy</link>");
    auto yy = l.FindPlain("yy", 900, 100);
    ASSERT_TRUE(yy);
    auto hit = l.LinkAt(Centre(*yy), 900, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, "b");
}

TEST_F(RichTextLayoutTest, FindPlainFollowsAlignment) {
    const float w = 900, h = 300;
    TextStyle style;
    RichTextLayout left = Make("one <b>two</b> three", style);
    left.SetWidth(w);
    style.align = TextAlign::Center;
    style.valign = TextVAlign::Bottom;
    RichTextLayout centred = Make("one <b>two</b> three", style);
    centred.SetWidth(w);
    auto a = left.FindPlain("two", w, h), b = centred.FindPlain("two", w, h);
    ASSERT_TRUE(a && b);
    Rect box{0, 0, w, h};
    for (const Rect& r : {*a, *b}) {
        EXPECT_TRUE(box.Contains({r.x, r.y}) && box.Contains({r.x + r.w, r.y + r.h}));
        EXPECT_GT(r.w, 20);
    }
    float lineW = left.Size().x;
    EXPECT_NEAR(b->x - a->x, (w - lineW) / 2, 0.5);
    EXPECT_NEAR(b->y - a->y, h - left.Size().y, 0.5);
    EXPECT_NEAR(b->w, a->w, 0.01);
    // Unwrapped, the block is centred by the layout itself, not by Pango's wrap width.
    style.wrap = false;
    auto c = Make("one <b>two</b> three", style).FindPlain("two", w, h);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, b->x, 0.01);
    EXPECT_FALSE(left.FindPlain("four", w, h));
    // Suit sprites are found by their symbols.
    auto suit = Make("1<sprite=1>").FindPlain("\u2665", w, h);
    ASSERT_TRUE(suit);
    EXPECT_NEAR(suit->w, 0.85f * 34, 0.05);
}

TEST_F(RichTextLayoutTest, SuitSpriteStaysWithTheWordItTouches) {
    // Wrapped just after the head of the line, so the line must break near the sprite: a
    // sprite that touches a word goes down together with it; across a <space> it may part.
    const float w = 900, h = 400;
    struct Case {
        const char* markup;
        const char* head;      // what fits on the first line
        const char* neighbour; // the plain text beside the sprite
        bool together;
    };
    const Case cases[] = {
        {"Open the bidding with 1<sprite=3>, then", "Open the bidding with 1", "1", true},
        {"Open the bidding with <sprite=3>K, then", "Open the bidding with \u2663", "K", true},
        {"Open the bidding with 1<space=0><sprite=3>, then", "Open the bidding with 1", "1", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.markup);
        RichTextLayout l = Make(k.markup);
        l.SetWidth(Make(k.head).PreferredWidth() + 4);
        auto open = l.FindPlain("Open", w, h), club = l.FindPlain("\u2663", w, h);
        auto other = l.FindPlain(k.neighbour, w, h);
        ASSERT_TRUE(open && club && other);
        EXPECT_GT(l.Size().y, open->h * 1.5f) << "the text must wrap, or the case tests nothing";
        EXPECT_EQ(std::fabs(club->y - other->y) < 1, k.together);
    }
}

TEST_F(RichTextLayoutTest, LineBreaksDoNotDependOnPixelScale) {
    RichTextLayout l = Make(longText);
    l.SetWidth(437);
    Canvas small(450, 400, 1.0), large(1100, 1000, 2.37);
    l.Draw(small.cr, 437, 400);
    Vec2 size1 = l.Size();
    auto last1 = l.FindPlain("after it.", 437, 400);
    l.Draw(large.cr, 437, 400);
    RichTextLayout fresh = Make(longText);
    fresh.SetWidth(437);
    fresh.Draw(large.cr, 437, 400);
    EXPECT_EQ(fresh.Size(), size1);
    auto last2 = fresh.FindPlain("after it.", 437, 400);
    ASSERT_TRUE(last1 && last2);
    EXPECT_FLOAT_EQ(last1->x, last2->x);
    EXPECT_FLOAT_EQ(last1->y, last2->y);
}

TEST_F(RichTextLayoutTest, EveryRunHasItsOwnColour) {
    TextStyle style;
    style.color = {1, 0, 0};
    RichTextLayout l = Make("MMMM<b>MM</b>", style);
    Canvas c(300, 60);
    cairo_set_source_rgb(c.cr, 0, 1, 0);  // a leftover source must not show
    l.Draw(c.cr, 300, 60);
    int inked = 0;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            uint32_t p = c.Pixel(x, y);
            EXPECT_EQ((p >> 8) & 0xFF, 0u) << x << "," << y;
            if ((p >> 24) > 200) ++inked;
        }
    }
    EXPECT_GT(inked, 100);
}

// Neighbouring runs of one colour share one span; a run between them without a colour of its
// own takes the label's.
TEST_F(RichTextLayoutTest, ColouredRunsKeepTheirColourWhenSpansAreShared) {
    TextStyle style;
    style.color = {1, 0, 0};
    RichTextLayout l = Make("<color=#0000FF>MMM<b>MM</b><i>M</i></color>MMM<color=#0000FF>MM</color>", style);
    Canvas c(600, 60);
    l.Draw(c.cr, 600, 60);
    const int right = static_cast<int>(l.FindPlain("MMMMMM", 600, 60)->x + l.FindPlain("MMMMMM", 600, 60)->w) - 2;
    int blue = 0, red = 0;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const uint32_t p = c.Pixel(x, y);
            if ((p >> 24) < 200) continue;
            EXPECT_EQ((p >> 8) & 0xFF, 0u) << x << "," << y;
            const bool isBlue = (p & 0xFF) > 200, isRed = ((p >> 16) & 0xFF) > 200;
            EXPECT_TRUE(isBlue != isRed) << x << "," << y;
            if (x < right) {
                EXPECT_TRUE(isBlue) << x << "," << y;
            }
            blue += isBlue, red += isRed;
        }
    }
    EXPECT_GT(blue, 100);
    EXPECT_GT(red, 100);
}

// Pango's cost grows with the square of a label's colour spans: past the limit the rest of the
// text is shown plain, and the label says so once, however often it is laid out and drawn.
TEST_F(RichTextLayoutTest, TextPastTheSpanLimitIsShownPlainAndSaidOnce) {
    Log::SetQuiet(true);
    Log::Clear();
    std::string markup;
    for (int i = 0; i < 1500; ++i) markup += "<color=#0000FF>x</color> ";
    RichTextLayout l = Make(markup);
    Canvas c(200, 100);
    for (float alpha : {1.0f, 0.5f, 0.25f}) {
        l.SetWidth(300 * alpha);
        l.Draw(c.cr, 200, 100, alpha);
    }
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{
                                "Text with 1500 coloured, underlined or marked spans: after the first 1000 they are "
                                "shown plain"});
    EXPECT_EQ(l.Plain().size(), 3000u);
    l.SetMarkup(markup + "y");
    l.Draw(c.cr, 200, 100);
    EXPECT_EQ(Log::Lines().size(), 2u) << "new text, new line";
}

TEST_F(RichTextLayoutTest, AlphaScalesMarksAndText) {
    RichTextLayout l = Make("<mark=#FF000080><space=100></mark>");
    Canvas full(120, 50), half(120, 50);
    l.Draw(full.cr, 120, 50, 1.0f);
    l.Draw(half.cr, 120, 50, 0.5f);
    EXPECT_NEAR(full.Alpha(50, 20), 128, 2);
    EXPECT_NEAR(half.Alpha(50, 20), 64, 2);
    Canvas none(120, 50);
    l.Draw(none.cr, 120, 50, 0.0f);
    EXPECT_EQ(none.Alpha(50, 20), 0);
}

TEST_F(RichTextLayoutTest, SpritesSitOnTheBaselineAndTakeTheTint) {
    RegisterRecordingSprite();
    spriteCalls.clear();
    TextStyle style;
    style.fontSize = 40;
    style.color = {0, 0, 0};
    RichTextLayout l = Make("H<color=#EE0000><sprite=9></color><sprite=9 tint=0>", style);
    Canvas c(300, 100, 2.0);
    l.Draw(c.cr, 150, 50);
    ASSERT_EQ(spriteCalls.size(), 2u);
    EXPECT_EQ(spriteCalls[0].tint, Hex("#EE0000"));
    EXPECT_EQ(spriteCalls[1].tint, Color(1, 1, 1, 1));
    auto [top, bottom] = c.InkRows();  // the "H" alone is inked
    EXPECT_NEAR(spriteCalls[0].bottom, bottom + 1, 1.5);
    EXPECT_NEAR(spriteCalls[0].top, top, 1.5);
    EXPECT_LT(spriteCalls[0].left, spriteCalls[0].right);
    EXPECT_NEAR(spriteCalls[1].left - spriteCalls[0].left, 2 * 0.85 * 40, 0.1);
}

TEST_F(RichTextLayoutTest, MidlineCentresTheInk) {
    TextStyle style;
    style.fontSize = 40;
    style.color = {0, 0, 0};
    for (TextVAlign v : {TextVAlign::Midline, TextVAlign::Middle}) {
        style.valign = v;
        RichTextLayout l = Make("xxx", style);
        Canvas c(200, 200);
        l.Draw(c.cr, 200, 200);
        auto [top, bottom] = c.InkRows();
        float inkCentre = (top + bottom + 1) / 2.0f;
        if (v == TextVAlign::Midline) {
            EXPECT_NEAR(inkCentre, 100, 1.0);
        } else {
            EXPECT_GT(std::fabs(inkCentre - 100), 2);  // the line box is not the ink
        }
    }
}

TEST_F(RichTextLayoutTest, CopyTakesMarkupAndStyleNotTheCache) {
    TextStyle style;
    style.fontSize = 20;
    RichTextLayout a = Make("<b>one</b>", style);
    a.SetWidth(300);
    Vec2 before = a.Size();
    RichTextLayout b(a);
    EXPECT_EQ(b.markup(), "<b>one</b>");
    EXPECT_EQ(b.style(), style);
    EXPECT_EQ(b.Size(), before);
    b.SetMarkup("<b>one two three</b>");
    EXPECT_EQ(a.Size(), before);
    EXPECT_GT(b.Size().x, before.x);
    a = b;
    EXPECT_EQ(a.Plain(), "one two three");
    EXPECT_EQ(a.Size(), b.Size());
}

// A freed text's layout is kept for the next text of the same markup and style (a page built
// again). Whatever it was left at, the text that takes it must measure and draw as a fresh
// build of its own markup, style and width would.
TEST_F(RichTextLayoutTest, ATextBuiltAfterAnIdenticalOneWasFreedIsAFreshBuild) {
    TextStyle small, large, centred;
    small.fontSize = 20;
    large.fontSize = 40;
    centred.fontSize = 20;
    centred.align = TextAlign::Center;
    struct Case {
        const char* name;
        float freedWidth;  // the freed text's last wrap width
        TextStyle style;   // the new text's
        float width;       // the new text's wrap width
    } cases[] = {
        {"same width", 300, small, 300},
        {"narrower", 600, small, 250},
        {"unwrapped", 250, small, 0},
        {"larger font", 300, large, 300},
        {"other alignment", 300, centred, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Its own text per case: no layout kept from another case can stand in for a build.
        const std::string markup = std::string("<b>") + c.name + "</b> " + longText + " <color=#c00000>!H</color>";
        Vec2 fresh;
        Rect freshInk;
        {
            // Measured while the other is alive, so this one is built, not handed a kept layout.
            auto freed = std::make_unique<RichTextLayout>(Make(markup, small));
            freed->PreferredHeight(c.freedWidth);
            freed->InkBounds(c.freedWidth, 900);
            RichTextLayout reference = Make(markup, c.style);
            if (c.width > 0) reference.SetWidth(c.width);
            fresh = reference.Size();
            freshInk = reference.InkBounds(c.width > 0 ? c.width : 5000, 900);
            freed.reset();
            RichTextLayout taker = Make(markup, c.style);
            if (c.width > 0) taker.SetWidth(c.width);
            EXPECT_EQ(taker.Size(), fresh);
            const Rect ink = taker.InkBounds(c.width > 0 ? c.width : 5000, 900);
            EXPECT_EQ(Vec2(ink.x, ink.y), Vec2(freshInk.x, freshInk.y));
            EXPECT_EQ(Vec2(ink.w, ink.h), Vec2(freshInk.w, freshInk.h));
            // A layout goes to one text only: a second identical text is built on its own, and
            // a change to one leaves the other as it was.
            RichTextLayout second = Make(markup, c.style);
            if (c.width > 0) second.SetWidth(c.width);
            EXPECT_EQ(second.Size(), fresh);
            second.SetMarkup("one");
            EXPECT_EQ(taker.Size(), fresh);
        }
    }
    // Kept past the frame after the one that kept them, they are let go: a settled page holds
    // no freed paragraph's layout.
    RichTextLayout::EndFrame();
    RichTextLayout::EndFrame();
    const size_t settled = RichTextLayout::KeptCount();
    {
        RichTextLayout gone = Make("<b>freed</b> " + longText);
        gone.PreferredHeight(300);
    }
    EXPECT_EQ(RichTextLayout::KeptCount(), settled + 1);
    RichTextLayout::EndFrame();
    EXPECT_EQ(RichTextLayout::KeptCount(), settled + 1);
    RichTextLayout::EndFrame();
    EXPECT_EQ(RichTextLayout::KeptCount(), settled);

    // Short texts (an auction's calls) stay for later pages, but only so many of them; one
    // taken frames later measures as a fresh build.
    Vec2 fresh = Make("Pass").Size();
    for (int i = 0; i < 300; ++i) Make("Pass").Size();
    for (int f = 0; f < 5; ++f) RichTextLayout::EndFrame();
    EXPECT_GT(RichTextLayout::KeptCount(), 0u);
    EXPECT_LT(RichTextLayout::KeptCount(), 300u);
    RichTextLayout taker = Make("Pass");
    taker.SetWidth(500);
    EXPECT_EQ(taker.Size(), fresh);
}

}  // namespace

namespace {

// A one-line label too wide for its box: without fitting it runs past the box's edges; with
// fitting it is drawn smaller and keeps inside, still filling most of the box.
TEST(RichTextFit, LongSingleLineShrinksIntoItsBox) {
    for (float minFit : {1.0f, 0.5f}) {
        SCOPED_TRACE(minFit);
        engine::RichText label;
        label.SetText("A rather long chapter title here");
        label.SetFontSize(30);
        label.style().wrap = false;
        label.SetAlignment(engine::TextAlign::Center);
        label.color = {0, 0, 0, 1};
        label.minFitScale = minFit;
        Canvas canvas(800, 60);
        cairo_translate(canvas.cr, 100, 0);
        label.Draw(canvas.cr, 300, 60);
        int left = -1, right = -1;
        for (int x = 0; x < canvas.w; ++x)
            for (int y = 0; y < canvas.h; ++y)
                if (canvas.Alpha(x, y) > 128) {
                    if (left < 0) left = x;
                    right = x;
                    break;
                }
        ASSERT_GE(left, 0);
        if (minFit < 1) {
            EXPECT_GE(left, 100);
            EXPECT_LT(right, 400);
            EXPECT_GT(right - left, 240) << "shrunk to the box, not far below it";
        } else {
            EXPECT_TRUE(left < 100 || right >= 400) << left << " " << right;
        }
    }
}

}  // namespace

// A glossary link (a link with no id) carries a dotted underline in the mark colour, under
// its own words only, on every line it wraps onto; links with an id and plain text get none.
// Glyphs are made ahead once per character, font and pixel size.
TEST_F(RichTextLayoutTest, WarmingMakesEachCharactersGlyphOncePerFontAndSize) {
    TextStyle plain, bold;
    plain.fontSize = bold.fontSize = 21;
    bold.bold = true;
    struct Step {
        const char* text;
        const TextStyle* style;
        double scale;  // pixels a unit
        bool makes;
    } steps[] = {
        {"Qz", &plain, 1.5, true},
        {"Qz", &plain, 1.5, false},
        {"zQzQ", &plain, 1.5, false},
        {"zQx", &plain, 1.5, true},
        {"Qz", &bold, 1.5, true},
        {"Qz", &plain, 2.0, true},
        {"Q\xE2\x99\xA0", &plain, 1.5, true},
        {"\xE2\x99\xA0", &plain, 1.5, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.text) + " at " + std::to_string(step.scale));
        RichTextLayout l = Make(step.text, *step.style);
        EXPECT_EQ(l.WarmGlyphs(step.scale), step.makes);
    }
}

TEST_F(RichTextLayoutTest, IdlessLinksGetADottedUnderlineInTheMarkColour) {
    TextStyle style;
    style.color = {0, 0, 0};
    style.fontSize = 30;
    style.linkMarkColor = {0, 0, 1, 1};
    auto blueColumns = [](Canvas& c) {
        std::vector<int> cols;
        for (int x = 0; x < c.w; ++x)
            for (int y = 0; y < c.h; ++y) {
                uint32_t p = c.Pixel(x, y);
                if ((p & 0xFF) > 120 && ((p >> 16) & 0xFF) < 60 && (p >> 24) > 120) {
                    cols.push_back(x);
                    break;
                }
            }
        return cols;
    };
    {
        RichTextLayout l = Make("plain <link><b>term</b></link> more", style);
        Canvas c(500, 60);
        l.Draw(c.cr, 500, 60);
        auto cols = blueColumns(c);
        ASSERT_FALSE(cols.empty()) << "the glossary link is marked";
        auto where = l.FindPlain("term", 500, 60);
        ASSERT_TRUE(where);
        EXPECT_GE(cols.front(), where->x - 1) << "the dots start under the term";
        EXPECT_LE(cols.back(), where->x + where->w + 1) << "and end with it";
        EXPECT_GT(cols.size(), 6u) << "dots, spread along the word";
        EXPECT_LT(cols.size(), static_cast<size_t>(where->w)) << "dotted, not a solid line";
    }
    for (const char* markup : {"plain text only", "<link=\"url\">outside</link>"}) {
        SCOPED_TRACE(markup);
        RichTextLayout l = Make(markup, style);
        Canvas c(500, 60);
        l.Draw(c.cr, 500, 60);
        EXPECT_TRUE(blueColumns(c).empty());
    }
    {
        style.linkMarkColor.a = 0;
        RichTextLayout l = Make("plain <link><b>term</b></link> more", style);
        Canvas c(500, 60);
        l.Draw(c.cr, 500, 60);
        EXPECT_TRUE(blueColumns(c).empty()) << "alpha 0 draws no marks";
    }
}
