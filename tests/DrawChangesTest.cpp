// Drawing only what changed: a surface kept up to date frame by frame with DrawChanges must
// hold exactly the pixels a full Draw makes, a frame that changed nothing draws nothing, and
// what lies wholly off the canvas is not drawn.
#include <gtest/gtest.h>
#include <cairo.h>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "app/Controller.h"
#include "app/Deal.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Log.h"
#include "engine/Mask.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteCache.h"
#include "engine/Sprite.h"
#include "scene/SceneBuilder.h"

using namespace engine;

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface NewSurface(const Scene& s) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.screenWidth(), s.screenHeight()),
                   cairo_surface_destroy);
}

bool Changes(Scene& s, cairo_surface_t* kept) {
    cairo_t* cr = cairo_create(kept);
    bool drawn = s.DrawChanges(cr);
    cairo_destroy(cr);
    cairo_surface_flush(kept);
    return drawn;
}

// A full drawing of the scene now; paintCovered paints what opaque graphics cover too.
Surface FullDraw(Scene& s, bool paintCovered = false) {
    s.paintCovered = paintCovered;
    Surface out = NewSurface(s);
    cairo_t* cr = cairo_create(out.get());
    s.Draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    s.paintCovered = false;
    return out;
}

size_t Differ(cairo_surface_t* a, cairo_surface_t* b, int height) {
    const unsigned char* p = cairo_image_surface_get_data(a);
    const unsigned char* q = cairo_image_surface_get_data(b);
    const size_t n = static_cast<size_t>(cairo_image_surface_get_stride(a)) * height;
    size_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff += p[i] != q[i];
    return diff;
}

// Bytes that differ between the kept surface and a full drawing of the scene now.
size_t DiffersFromFullDraw(Scene& s, cairo_surface_t* kept) {
    return Differ(kept, FullDraw(s).get(), s.screenHeight());
}

GameObject* Box(GameObject* parent, const char* name, float x, float y, float w, float h) {
    GameObject* o = parent->AddChild(name);
    o->rect.anchorMin = o->rect.anchorMax = {0, 1};
    o->rect.pivot = {0, 1};
    o->rect.sizeDelta = {w, h};
    o->rect.anchoredPosition = {x, -y};
    return o;
}

// Counts its draws.
class Probe : public Graphic {
    DOVRETH_COMPONENT(Probe)
public:
    int draws = 0;
    void Draw(cairo_t* cr, float w, float h) override {
        ++draws;
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_fill(cr);
    }
    void HashDrawState(StateHash&) const override {}
};

struct Page {
    Scene scene{300, 600};
    Image* background;
    Image* panel;
    Image* bar;
    RichText* label;
    GameObject* card;
    ScrollRect* scroll;
    const Sprite* ring;
    const Sprite* dot;
    Page() {
        ring = SpriteRegistry::Register(Sprite{"test/ring", [](cairo_t* cr, double w, double h, const Color& c) {
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 6.2832);
            cairo_set_line_width(cr, 3);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            cairo_stroke(cr);
        }});
        dot = SpriteRegistry::Register(Sprite{"test/dot", [](cairo_t* cr, double w, double h, const Color& c) {
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 4, 0, 6.2832);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            cairo_fill(cr);
        }});
        GameObject* root = scene.root();
        GameObject* bg = root->AddChild("Background");
        bg->rect.StretchFull();
        background = bg->AddComponent<Image>();
        background->color = {0.95f, 0.94f, 0.9f, 1};
        panel = Box(root, "Panel", 40, 60, 500, 300)->AddComponent<Image>();
        panel->sprite = ring;
        panel->color = {0.2f, 0.4f, 0.7f, 1};
        bar = Box(root, "Bar", 40, 400, 600, 30)->AddComponent<Image>();
        bar->filled = true;
        bar->fillAmount = 0.3f;
        bar->color = {0.1f, 0.6f, 0.2f, 1};
        label = Box(root, "Label", 60, 460, 700, 120)->AddComponent<RichText>();
        label->SetText("Four <b>tricks</b> in <sprite=0 tint=1> spades");
        label->color = {0.1f, 0.1f, 0.1f, 1};
        GameObject* view = Box(root, "View", 40, 620, 800, 400);
        view->AddComponent<Mask>();
        view->AddComponent<Image>()->color = {1, 1, 1, 1};
        GameObject* content = view->AddChild("Content");
        content->AddComponent<LayoutElement>()->preferredHeight = 1200;
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        card = Box(content, "Card", 20, 20, 300, 900);
        card->AddComponent<Image>()->color = {0.8f, 0.2f, 0.2f, 0.6f};
        Box(content, "Row", 20, 120, 700, 60)->AddComponent<RichText>()->SetText("Inside the view");
    }
    void Frame() { scene.Frame(InputState{}, 1.0f / 60); }
};

TEST(DrawChanges, EveryChangeThatShowsRepaintsItAndMatchesAFullDraw) {
    Log::SetQuiet(true);
    Page p;
    Surface kept = NewSurface(p.scene);
    p.Frame();
    ASSERT_TRUE(Changes(p.scene, kept.get())) << "the first frame paints everything";
    EXPECT_EQ(DiffersFromFullDraw(p.scene, kept.get()), 0u);
    p.Frame();
    EXPECT_FALSE(Changes(p.scene, kept.get())) << "nothing changed";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"colour", [&] { p.panel->color = {0.9f, 0.3f, 0.1f, 1}; }},
        {"state tint", [&] { p.panel->stateTint = {0.5f, 0.5f, 0.5f, 1}; }},
        {"transparency", [&] { p.label->color.a = 0.4f; }},
        {"link", [&] { p.label->SetText("Four <link>tricks</link>"); }},
        {"link mark colour", [&] { p.label->style().linkMarkColor = {0.1f, 0.3f, 0.9f, 1}; }},
        {"text", [&] { p.label->SetText("Five <i>tricks</i>"); }},
        {"font size", [&] { p.label->SetFontSize(50); }},
        {"alignment", [&] { p.label->SetAlignment(TextAlign::Right); }},
        {"margin", [&] { p.label->marginLeft = 30; }},
        {"sprite", [&] { p.panel->sprite = p.dot; }},
        {"no sprite", [&] { p.panel->sprite = nullptr; }},
        {"fill", [&] { p.bar->fillAmount = 0.8f; }},
        {"position", [&] { p.panel->gameObject()->rect.anchoredPosition = {120, -90}; }},
        {"size", [&] { p.panel->gameObject()->rect.sizeDelta = {200, 500}; }},
        {"hidden", [&] { p.panel->gameObject()->SetActive(false); }},
        {"shown", [&] { p.panel->gameObject()->SetActive(true); }},
        {"disabled graphic", [&] { p.bar->enabled = false; }},
        {"drawing order", [&] { p.panel->gameObject()->SetAsLastSibling(); }},
        {"scrolled", [&] { p.scroll->scrollOffset = 300; }},
        {"new object", [&] { Box(p.scene.root(), "Late", 500, 100, 100, 100)->AddComponent<Image>(); }},
        {"destroyed", [&] { Destroy(p.scene.root()->Find("Late")); }},
        {"screen size", [&] {
             p.scene.SetScreenSize(300, 500);
             kept = NewSurface(p.scene);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        p.Frame();
        EXPECT_TRUE(Changes(p.scene, kept.get())) << what;
        EXPECT_EQ(DiffersFromFullDraw(p.scene, kept.get()), 0u) << what;
        p.Frame();
        EXPECT_FALSE(Changes(p.scene, kept.get())) << "after " << what;
    }
    // A value set back to what is shown changes nothing.
    p.label->SetText("Five <i>tricks</i>");
    p.bar->enabled = false;
    p.Frame();
    EXPECT_FALSE(Changes(p.scene, kept.get()));
}

// A card brought to the front (a card played to the trick) repaints where it lies, not the
// screen: the rest keep their order among themselves.
TEST(DrawChanges, AGraphicBroughtToTheFrontRepaintsOnlyWhereItLies) {
    Log::SetQuiet(true);
    Scene scene(300, 600);
    GameObject* bg = scene.root()->AddChild("Background");
    bg->rect.StretchFull();
    bg->AddComponent<Image>()->color = {0.95f, 0.94f, 0.9f, 1};
    const Color colours[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.6f, 0.2f, 1}, {0.2f, 0.2f, 0.8f, 1}, {0.7f, 0.7f, 0.1f, 1}};
    std::vector<GameObject*> cards;
    for (int i = 0; i < 4; ++i) {
        cards.push_back(Box(scene.root(), "Card", 100 + 40 * i, 200 + 30 * i, 120, 160));
        cards.back()->AddComponent<Image>()->color = colours[i];
    }
    Surface kept = NewSurface(scene);
    scene.Frame(InputState{}, 1.0f / 60);
    Changes(scene, kept.get());
    const float ppu = scene.pixelsPerUnit();
    for (int moved : {1, 0, 3}) {
        SCOPED_TRACE(moved);
        cards[moved]->SetAsLastSibling();
        scene.Frame(InputState{}, 1.0f / 60);
        cairo_t* cr = cairo_create(kept.get());
        Scene::PixelRect damage;
        ASSERT_TRUE(scene.DrawChanges(cr, &damage));
        cairo_destroy(cr);
        cairo_surface_flush(kept.get());
        EXPECT_EQ(DiffersFromFullDraw(scene, kept.get()), 0u);
        // The moved card's box, give or take the pixel on each side for antialiased edges.
        const Rect box{100.0f + 40 * moved, 200.0f + 30 * moved, 120, 160};
        EXPECT_LE(damage.w, std::ceil(box.w * ppu) + 3) << "only the moved card";
        EXPECT_LE(damage.h, std::ceil(box.h * ppu) + 3);
        EXPECT_NEAR(damage.x, box.x * ppu, 2);
        EXPECT_NEAR(damage.y, box.y * ppu, 2);
    }
}

TEST(DrawChanges, WhatLiesWhollyOffTheCanvasIsNotDrawnButTextRunningOntoItIs) {
    Log::SetQuiet(true);
    Scene scene(300, 600);
    Probe* inside = Box(scene.root(), "Inside", 100, 100, 100, 100)->AddComponent<Probe>();
    Probe* right = Box(scene.root(), "Right", 910, 100, 100, 100)->AddComponent<Probe>();
    Probe* below = Box(scene.root(), "Below", 100, 5000, 100, 100)->AddComponent<Probe>();
    // A narrow box left of the canvas whose one long line runs out of it onto the canvas.
    RichText* spill = Box(scene.root(), "Spill", -60, 300, 50, 60)->AddComponent<RichText>();
    spill->style().wrap = false;
    spill->SetText("WWWWWWWWWWWWWWWWWWWW");
    spill->color = {0, 0, 0, 1};
    scene.Frame(InputState{}, 1.0f / 60);
    Surface s = NewSurface(scene);
    cairo_t* cr = cairo_create(s.get());
    scene.Draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(right->draws, 0);
    EXPECT_EQ(below->draws, 0);
    // Some of the spilled text's pixels are dark.
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const float ppu = scene.pixelsPerUnit();
    bool dark = false;
    for (int y = static_cast<int>(300 * ppu); y < static_cast<int>(360 * ppu); ++y)
        for (int x = 0; x < static_cast<int>(200 * ppu); ++x)
            dark = dark || data[y * stride + x * 4 + 3] > 200;
    EXPECT_TRUE(dark) << "the text that runs onto the canvas is drawn";
}

// A column that keeps its children within its width (a neighbour page) is not walked where it
// lies beside the canvas; a column without that promise is, since a child may reach back.
TEST(DrawChanges, AColumnBesideTheCanvasIsSkippedOnlyWhenItKeepsItsChildrenWithin) {
    Log::SetQuiet(true);
    Scene scene(300, 600);
    const float canvasW = Scene::kCanvasWidth;
    struct Case {
        const char* name;
        float columnX;  // the column is one canvas wide
        bool within;
        float childX;   // inside the column
        bool shown;     // walked, drawn and hit
    } cases[] = {
        {"beside, keeps within", canvasW, true, 100, false},
        {"beside on the left, keeps within", -canvasW, true, 100, false},
        {"sliding in", canvasW - 300, true, 100, true},
        {"beside, child reaching back", canvasW, false, -canvasW + 100, true},
    };
    std::vector<Probe*> probes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject* column = Box(scene.root(), cases[i].name, cases[i].columnX, 50, canvasW, 400);
        column->childrenWithinWidth = cases[i].within;
        probes.push_back(Box(column, "Child", cases[i].childX, 10 + 110 * i, 100, 100)->AddComponent<Probe>());
    }
    scene.Frame(InputState{}, 1.0f / 60);
    std::vector<GameObject*> walked;
    scene.VisitVisible([&](GameObject* o, const Rect&, const Rect&) { walked.push_back(o); });
    Surface s = NewSurface(scene);
    cairo_t* cr = cairo_create(s.get());
    scene.Draw(cr);
    cairo_destroy(cr);
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        GameObject* child = probes[i]->gameObject();
        EXPECT_EQ(std::count(walked.begin(), walked.end(), child) == 1, cases[i].shown);
        EXPECT_EQ(probes[i]->draws == 1, cases[i].shown);
        // The child's canvas box: its column's left edge, then its own offset.
        const float left = cases[i].columnX + cases[i].childX, top = 50 + 10 + 110 * i;
        if (left >= 0 && left < canvasW) {
            EXPECT_EQ(scene.RaycastTop({left + 50, top + 50}), child);
        }
    }
}

// Drawn with what opaque graphics cover left out, and drawn whole: the same bytes.
TEST(DrawChanges, WhatAnOpaqueGraphicCoversIsNotPaintedAndNothingShowsTheDifference) {
    Log::SetQuiet(true);
    Scene scene(333, 700);  // a pixel scale that puts edges between pixels
    Probe* under = Box(scene.root(), "Under", 100, 100, 200, 200)->AddComponent<Probe>();
    Probe* edge = Box(scene.root(), "Edge", 500, 100, 300, 200)->AddComponent<Probe>();
    Probe* over = Box(scene.root(), "Over", 150, 900, 100, 100)->AddComponent<Probe>();
    Image* panel = Box(scene.root(), "Panel", 50, 50, 600, 400)->AddComponent<Image>();
    panel->color = {0.3f, 0.5f, 0.8f, 1};
    Image* glass = Box(scene.root(), "Glass", 100, 850, 300, 300)->AddComponent<Image>();
    glass->color = {1, 1, 1, 0.5f};
    scene.Frame(InputState{}, 1.0f / 60);
    Surface skipping = FullDraw(scene, false);
    EXPECT_EQ(under->draws, 0) << "wholly under the panel";
    EXPECT_GT(edge->draws, 0) << "partly under it: the rest shows";
    EXPECT_EQ(over->draws, 1) << "under a translucent graphic";
    Surface whole = FullDraw(scene, true);
    EXPECT_EQ(Differ(skipping.get(), whole.get(), scene.screenHeight()), 0u);
}

// The app on a w x h screen, opened at a lesson page that plays a deal.
struct App {
    PreferenceStore prefs;
    Resources resources{std::string(DOVRETH_SOURCE_DIR) + "/resources"};
    Scene scene;
    Controller* controller;
    App(int w, int h) : scene(w, h) {
        prefs.SetInt("subapp", 1);
        prefs.SetString("lastLesson", "basics");
        prefs.SetInt("lastPageNum", 14);
        scene.prefs = &prefs;
        scene.resources = &resources;
        controller = BuildScene(scene);
    }
};

// The app's screens, at phone sizes whose pixel scales are not whole: panels over the page,
// shadows under panels, the felt under its cards, the menu over all.
TEST(DrawChanges, TheAppLooksTheSameWithWhatIsCoveredLeftOut) {
    Log::SetQuiet(true);
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
        App app(w, h);
        Scene& scene = app.scene;
        Controller* c = app.controller;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) scene.Frame(InputState{}, 1.0f / 60);
        };
        auto same = [&](const std::string& what) {
            Surface a = FullDraw(scene, false), b = FullDraw(scene, true);
            EXPECT_EQ(Differ(a.get(), b.get(), h), 0u) << what << " at " << w << "x" << h;
        };
        frames(90);
        same("a deal in play");
        for (int page : {3, 9, 20}) {
            c->LoadPage(page);
            frames(30);
            same("page " + std::to_string(page));
        }
        c->LoadHomePage();
        frames(30);
        same("home");
        c->menuTarget = 0;
        frames(60);
        same("menu");
    }
}

// The app itself: a deal playing, the menu sliding in and out, a page turn; the kept surface
// matches a full drawing at every step, and a settled screen draws nothing.
TEST(DrawChanges, TheAppsKeptSurfaceMatchesFullDrawsThroughADealTheMenuAndATurn) {
    Log::SetQuiet(true);
    App app(360, 640);
    Scene& scene = app.scene;
    Controller* c = app.controller;
    Surface kept = NewSurface(scene);
    auto frames = [&](int n, InputState in = {}) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(in, 1.0f / 60);
            in = {};
            Changes(scene, kept.get());
        }
    };
    int drawnWhilePlaying = 0;
    for (int step = 0; step < 6; ++step) {
        for (int i = 0; i < 40; ++i) {
            scene.Frame(InputState{}, 1.0f / 60);
            drawnWhilePlaying += Changes(scene, kept.get());
        }
        EXPECT_EQ(DiffersFromFullDraw(scene, kept.get()), 0u) << "deal, step " << step;
    }
    EXPECT_GT(drawnWhilePlaying, 0);
    c->menuTarget = 0;  // open the menu
    frames(10);
    EXPECT_EQ(DiffersFromFullDraw(scene, kept.get()), 0u) << "menu sliding in";
    frames(60);
    EXPECT_EQ(DiffersFromFullDraw(scene, kept.get()), 0u) << "menu open";
    c->menuTarget = 1;
    frames(60);
    InputState turn;
    turn.keyDown[static_cast<int>(Key::Right)] = true;
    frames(1, turn);
    EXPECT_EQ(DiffersFromFullDraw(scene, kept.get()), 0u) << "page turned";
    // The new page (a hand diagram waiting for its reader) settles and stops drawing.
    frames(120);
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_FALSE(Changes(scene, kept.get()));
    EXPECT_TRUE(scene.Idle());
}

}  // namespace

namespace {

// A sprite that counts the rasters made of it.
int gRasters = 0;
const Sprite* CountingSprite() {
    return SpriteRegistry::Register(Sprite{"test/counted", [](cairo_t* cr, double w, double h, const Color& c) {
        ++gRasters;
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_fill(cr);
    }});
}

}  // namespace

// A sprite built beside the canvas (a neighbour page) has its raster made in a later frame that
// draws nothing, not in the frame that built it; the frame that brings it on screen then makes
// none. One that is invisible (alpha 0) is left alone.
TEST(DrawChanges, SpritesBesideTheCanvasAreRasterisedInAQuietFrameBeforeTheyShow) {
    Log::SetQuiet(true);
    SpriteCache::Clear();
    const Sprite* counted = CountingSprite();
    Scene scene{300, 600};
    Surface kept = NewSurface(scene);
    scene.Frame(InputState{}, 1.0f / 60);
    Changes(scene, kept.get());
    gRasters = 0;
    // In a column that keeps its children within it, as the neighbour pages do: the walks that
    // draw skip it, the one that warms does not.
    GameObject* beside = Box(scene.root(), "Neighbour Page", Scene::kCanvasWidth, 0, Scene::kCanvasWidth, 600);
    beside->childrenWithinWidth = true;
    Image* image = Box(beside, "Beside", 50, 60, 400, 200)->AddComponent<Image>();
    image->sprite = counted;
    image->color = {0.3f, 0.5f, 0.2f, 1};
    // A text there with characters no other test draws at this size.
    RichText* label = Box(beside, "Label", 50, 300, 400, 60)->AddComponent<RichText>();
    label->SetText("\xC3\x9E\xC3\xB0 warmed");
    label->SetFontSize(37);
    Image* hidden = Box(scene.root(), "Hidden", 950, 400, 410, 210)->AddComponent<Image>();
    hidden->sprite = counted;
    hidden->color = {0.3f, 0.5f, 0.2f, 0};

    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_FALSE(Changes(scene, kept.get()));
    EXPECT_EQ(gRasters, 0) << "not in the frame that built it";
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_FALSE(Changes(scene, kept.get()));
    EXPECT_EQ(gRasters, 1) << "the next quiet frame makes the visible one's raster, and only it";
    EXPECT_TRUE(scene.Idle()) << "warming keeps no frames coming";
    EXPECT_FALSE(label->WarmGlyphs(scene.pixelsPerUnit(), 400)) << "the quiet frame made the text's glyphs too";

    beside->rect.anchoredPosition = {0, 0};  // onto the canvas, as a turn brings the page
    scene.Frame(InputState{}, 1.0f / 60);
    EXPECT_TRUE(Changes(scene, kept.get()));
    EXPECT_EQ(gRasters, 1) << "the frame that shows it makes no raster";
    EXPECT_EQ(DiffersFromFullDraw(scene, kept.get()), 0u);
}
