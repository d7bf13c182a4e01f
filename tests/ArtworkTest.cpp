// Artwork: every sprite is registered, stays in its box, honours its tint; card faces keep
// their index readable where cards overlap; suit glyphs are balanced. The contact sheet
// test writes a PNG for a visual review: to the path in DOVRETH_ARTWORK_SHEET when that is
// set, else into a temporary folder of its own that goes with the test.
#include <gtest/gtest.h>
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "scene/Artwork.h"
#include "tests/TempFolder.h"

using engine::Color;
using engine::Sprite;
using engine::SpriteRegistry;

namespace {

// A sprite rendered at `scale` px per unit into a surface with `margin` units on each side.
struct Render {
    int width = 0, height = 0;
    double scale = 1, margin = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB

    Render(const Sprite& sprite, double w, double h, const Color& tint, double scale_ = 2, double margin_ = 8)
        : scale(scale_), margin(margin_) {
        width = int(std::ceil((w + 2 * margin) * scale));
        height = int(std::ceil((h + 2 * margin) * scale));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, margin, margin);
        sprite.draw(cr, w, h, tint);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        pixels.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride), width, &pixels[size_t(y) * width]);
        cairo_surface_destroy(surface);
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
    // Pixel centre in box units.
    double UnitX(int x) const { return (x + 0.5) / scale - margin; }
    double UnitY(int y) const { return (y + 0.5) / scale - margin; }
};

const Sprite& Get(const std::string& name) {
    RegisterArtwork();
    const Sprite* sprite = SpriteRegistry::Find(name);
    if (!sprite) throw std::runtime_error("sprite " + name + " is not registered");
    return *sprite;
}

std::string FaceName(int suit, int rank) { return std::string("card/") + "SHDC"[suit] + std::to_string(rank); }

struct SpriteCase {
    std::string name;
    double w, h;
    bool solid;  // some pixels fully opaque (shadows are translucent throughout)
};

std::vector<SpriteCase> AllSprites() {
    std::vector<SpriteCase> cases = {
        {"text/0", 20, 20, true},        {"text/1", 20, 20, true},
        {"text/2", 65, 65, true},        {"text/3", 65, 40, true},
        {"ui/card", 64, 92, true},       {"ui/cardShadow", 72, 100, false},
        {"ui/rounded", 300, 90, true},   {"ui/roundedSmall", 120, 60, true},
        {"ui/pill", 400, 16, true},      {"ui/circle", 44, 44, true},
        {"ui/shadow", 300, 120, false},  {"quiz/inactive", 380, 100, true},
        {"quiz/active", 380, 100, true}, {"ui/felt", 800, 400, true},
        {"icon/prev", 45, 45, true},     {"icon/next", 45, 45, true},
        {"icon/home", 45, 45, true},     {"icon/menu", 40, 40, true},
        {"icon/back", 40, 40, true},     {"icon/clock", 36, 36, true},
        {"icon/chevronRight", 24, 24, true}, {"icon/close", 30, 50, true},
        {"icon/check", 44, 44, true},    {"icon/search", 36, 36, true},
    };
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank) cases.push_back({FaceName(suit, rank), 64, 92, true});
    return cases;
}

class SpriteBoxTest : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteBoxTest, DrawsInsideItsBoxOnly) {
    const SpriteCase& c = GetParam();
    Render r(Get(c.name), c.w, c.h, Color(0.2f, 0.5f, 0.3f, 1));
    int maxInside = 0, strayOutside = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            double ux = r.UnitX(x), uy = r.UnitY(y);
            bool inside = ux > 0 && ux < c.w && uy > 0 && uy < c.h;
            if (inside) maxInside = std::max(maxInside, r.Alpha(x, y));
            else if (r.Alpha(x, y) != 0) ++strayOutside;
        }
    }
    EXPECT_EQ(strayOutside, 0) << c.name << " draws outside its box";
    if (c.solid) EXPECT_EQ(maxInside, 255) << c.name << " has no opaque pixel";
    else EXPECT_GT(maxInside, 40) << c.name << " is too faint";
}

// Hidden cards and faded images are drawn with alpha 0: nothing may show, borders included.
TEST_P(SpriteBoxTest, TransparentTintDrawsNothing) {
    const SpriteCase& c = GetParam();
    Render r(Get(c.name), c.w, c.h, Color(1, 1, 1, 0));
    int visible = 0;
    for (uint32_t p : r.pixels) visible += (p >> 24) != 0;
    EXPECT_EQ(visible, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Artwork, SpriteBoxTest, ::testing::ValuesIn(AllSprites()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '/', '_');
                             return n;
                         });

// A sprite that says it is opaque but for its corner squares lets the scene skip what lies
// under the rest: one translucent pixel there would show a hole. Checked at the pixel scales of phones and tablets.
TEST(Artwork, WhatASpriteCallsOpaqueIsOpaque) {
    int claims = 0;
    for (const SpriteCase& c : AllSprites()) {
        const Sprite& sprite = Get(c.name);
        if (sprite.opaqueInset < 0) continue;
        ++claims;
        for (double scale : {0.8, 1.2, 1.6, 2.0}) {
            Render r(sprite, c.w, c.h, Color(0.2f, 0.5f, 0.3f, 1), scale);
            const double in = sprite.opaqueInset;
            int translucent = 0;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) {
                    // Pixels wholly inside the box and outside its corner squares.
                    const double x0 = x / scale - r.margin, y0 = y / scale - r.margin;
                    const double x1 = (x + 1) / scale - r.margin, y1 = (y + 1) / scale - r.margin;
                    const bool inside = x0 >= 0 && y0 >= 0 && x1 <= c.w && y1 <= c.h;
                    const bool wide = y0 >= in && y1 <= c.h - in, tall = x0 >= in && x1 <= c.w - in;
                    if (inside && (wide || tall)) translucent += r.Alpha(x, y) != 255;
                }
            EXPECT_EQ(translucent, 0) << c.name << " at " << scale << " px a unit";
        }
    }
    EXPECT_GE(claims, 4) << "panels, the felt, cards and picked quiz options hide what is under them";
}

TEST(CardFaceSprite, MapsSuitAndRankOffsetToTheFaceSprite) {
    RegisterArtwork();
    EXPECT_EQ(CardFaceSprite('S', 0), SpriteRegistry::Find("card/S0"));
    EXPECT_EQ(CardFaceSprite('H', 9), SpriteRegistry::Find("card/H9"));
    EXPECT_EQ(CardFaceSprite('C', 12), SpriteRegistry::Find("card/C12"));
    EXPECT_EQ(CardFaceSprite('D', 5), SpriteRegistry::Find("card/D5"));
    EXPECT_EQ(CardFaceSprite('N', 0), nullptr);
    EXPECT_EQ(CardFaceSprite('\0', 0), nullptr);
    EXPECT_EQ(CardFaceSprite('S', 13), nullptr);
    EXPECT_EQ(CardFaceSprite('S', -1), nullptr);
}

// Where a face has ink, in units, split by the overlap rule: a card in a hand shows only
// its left 34 units (next card) and upper 50 units (next row).
struct FaceInk {
    bool outsideAllowed = false;  // ink that is neither in the index nor in the covered corner
    double indexRight = 0, indexBottom = 0;
    std::vector<bool> indexRow;   // per pixel row: any ink in the index area
    bool colourMatchesTint = true;
};

constexpr double INDEX_W = 30, INDEX_H = 46;

FaceInk Analyse(const Render& r, const Color& tint) {
    FaceInk ink;
    ink.indexRow.assign(size_t(r.height), false);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            int a = r.Alpha(x, y);
            if (a == 0) continue;
            double ux = r.UnitX(x), uy = r.UnitY(y);
            if (ux < INDEX_W && uy < INDEX_H) {
                ink.indexRow[size_t(y)] = true;
                ink.indexRight = std::max(ink.indexRight, ux);
                ink.indexBottom = std::max(ink.indexBottom, uy);
            } else if (ux < 34 || uy < 50) {
                ink.outsideAllowed = true;
            }
            if (a == 255) {
                uint32_t p = r.At(x, y);
                int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
                if (std::abs(red - int(std::lround(tint.r * 255))) > 1 ||
                    std::abs(green - int(std::lround(tint.g * 255))) > 1 ||
                    std::abs(blue - int(std::lround(tint.b * 255))) > 1)
                    ink.colourMatchesTint = false;
            }
        }
    }
    return ink;
}

// The ink rows of the index form exactly two bands (rank, then suit) with a clear gap.
std::vector<std::pair<int, int>> Bands(const std::vector<bool>& rows) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < int(rows.size()); ++y) {
        if (!rows[size_t(y)]) continue;
        if (bands.empty() || bands.back().second != y - 1) bands.push_back({y, y});
        else bands.back().second = y;
    }
    return bands;
}

class CardFaceTest : public ::testing::TestWithParam<int> {};

TEST_P(CardFaceTest, IndexIsReadableWhereCardsOverlapForEveryRank) {
    int suit = GetParam();
    const Color tint(0.12f, 0.35f, 0.78f, 1);
    for (int rank = 0; rank < 13; ++rank) {
        SCOPED_TRACE(FaceName(suit, rank));
        Render r(Get(FaceName(suit, rank)), 64, 92, tint, 4, 0);
        FaceInk ink = Analyse(r, tint);
        EXPECT_FALSE(ink.outsideAllowed) << "ink shows beside or below the overlapping cards";
        EXPECT_TRUE(ink.colourMatchesTint);
        EXPECT_LT(ink.indexRight, INDEX_W - 1);
        EXPECT_LT(ink.indexBottom, INDEX_H);
        auto bands = Bands(ink.indexRow);
        ASSERT_EQ(bands.size(), 2u) << "rank and suit should be two separate rows";
        double rankHeight = (bands[0].second - bands[0].first + 1) / r.scale;
        double suitHeight = (bands[1].second - bands[1].first + 1) / r.scale;
        EXPECT_GE(rankHeight, 17) << "rank too small to read";
        EXPECT_GE(suitHeight, 13) << "suit too small to read";
    }
}

INSTANTIATE_TEST_SUITE_P(Artwork, CardFaceTest, ::testing::Range(0, 4),
                         [](const auto& info) { return std::string(1, "SHDC"[info.param]); });

// Each rank must look different from every other, and each suit too: a face array
// indexed wrongly or a suit drawn with another's glyph shows up here.
TEST(CardFaces, AreAllDistinct) {
    std::vector<std::vector<uint32_t>> seen;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            Render r(Get(FaceName(suit, rank)), 64, 92, Color(0, 0, 0, 1), 1, 0);
            for (const auto& other : seen) EXPECT_NE(other, r.pixels) << FaceName(suit, rank);
            seen.push_back(r.pixels);
        }
    }
}

struct GlyphInk {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9, area = 0;
};

GlyphInk MeasureGlyph(int suit, double w, double h) {
    Render r(Get("text/" + std::to_string(suit)), w, h, Color(0, 0, 0, 1), 4, 0);
    GlyphInk g;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            int a = r.Alpha(x, y);
            if (a == 0) continue;
            g.area += a / 255.0 / (r.scale * r.scale);
            if (a < 128) continue;
            g.left = std::min(g.left, r.UnitX(x));
            g.right = std::max(g.right, r.UnitX(x));
            g.top = std::min(g.top, r.UnitY(y));
            g.bottom = std::max(g.bottom, r.UnitY(y));
        }
    }
    return g;
}

// Suit glyphs fill most of their box with a little bearing, centred, and carry about the
// same amount of ink so none looks bigger than the others in a line of text (a diamond of
// equal ink would look too big, hence the margin).
TEST(SuitGlyphs, FillTheirBoxWithBearingAndMatchInOpticalSize) {
    for (double size : {20.0, 65.0}) {
        std::vector<double> areas;
        for (int suit = 0; suit < 4; ++suit) {
            SCOPED_TRACE("text/" + std::to_string(suit) + " at " + std::to_string(size));
            GlyphInk g = MeasureGlyph(suit, size, size);
            EXPECT_GE(std::max(g.bottom - g.top, g.right - g.left), 0.8 * size);
            EXPECT_GT(g.top, 0.01 * size);
            EXPECT_LT(g.bottom, 0.99 * size);
            EXPECT_GT(g.left, 0.02 * size);
            EXPECT_LT(g.right, 0.98 * size);
            EXPECT_NEAR((g.left + g.right) / 2, size / 2, 0.03 * size);
            areas.push_back(g.area);
        }
        double mean = (areas[0] + areas[1] + areas[2] + areas[3]) / 4;
        for (int suit = 0; suit < 4; ++suit) EXPECT_NEAR(areas[suit] / mean, 1.0, 0.25) << "suit " << suit;
    }
}

TEST(SuitGlyphs, CentreInAWideBox) {
    GlyphInk g = MeasureGlyph(1, 60, 20);
    EXPECT_NEAR((g.left + g.right) / 2, 30, 1);
    EXPECT_LE(g.right - g.left, 20);
}

// ---- Contact sheet: every sprite on one page for a visual review. -------------------------

void Place(cairo_t* cr, const std::string& name, double x, double y, double w, double h, const Color& tint) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    Get(name).draw(cr, w, h, tint);
    cairo_restore(cr);
}

void Label(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

const Color SUIT_COLOURS[4] = {{0, 0, 0, 1}, {0.878f, 0, 0, 1}, {1, 0.502f, 0.153f, 1}, {0.133f, 0.698f, 0.298f, 1}};
const Color FELT(0.122f, 0.420f, 0.263f, 1);
const Color WHITE(1, 1, 1, 1);
const Color SHADOW(0, 0, 0, 1);

void Card(cairo_t* cr, int suit, int rank, double x, double y) {
    Place(cr, "ui/cardShadow", x - 4, y - 2, 72, 100, SHADOW);
    Place(cr, "ui/card", x, y, 64, 92, WHITE);
    Place(cr, FaceName(suit, rank), x, y, 64, 92, SUIT_COLOURS[suit]);
}

TEST(ArtworkContactSheet, RendersEverySpriteToAPng) {
    const double W = 960, H = 1500, scale = 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * scale), int(H * scale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0.969, 0.961, 0.941);
    cairo_paint(cr);

    // All 52 faces on white cards, on the felt.
    Place(cr, "ui/felt", 10, 10, W - 20, 430, FELT);
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank) Card(cr, suit, rank, 30 + rank * 70, 25 + suit * 102);

    // A 13-card hand at the 34-unit step, and two overlapping rows 50 units apart.
    Place(cr, "ui/felt", 10, 450, W - 20, 250, FELT);
    const int hand[13][2] = {{0, 0}, {0, 12}, {0, 9}, {0, 4}, {1, 11}, {1, 10}, {1, 2},
                             {3, 0}, {3, 8}, {3, 6}, {2, 12}, {2, 5}, {2, 1}};
    for (int i = 0; i < 13; ++i) Card(cr, hand[i][0], hand[i][1], 30 + i * 34, 470);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i) Card(cr, row, 12 - i * 3 - row, 560 + i * 34, 470 + row * 50);
    Label(cr, "13-card hand, 34-unit step; East/West rows 50 apart", 30, 690);

    // Suit glyphs at 24 and 65 units, next to text of the same size.
    double x = 30;
    for (double size : {24.0, 65.0}) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_set_source_rgb(cr, 0.118, 0.137, 0.157);
        cairo_move_to(cr, x, 790);
        cairo_show_text(cr, "Kx");
        cairo_text_extents_t ext;
        cairo_text_extents(cr, "Kx", &ext);
        x += ext.x_advance + 4;
        for (int suit = 0; suit < 4; ++suit) {
            Place(cr, "text/" + std::to_string(suit), x, 790 - size * 0.85, size, size, SUIT_COLOURS[suit]);
            x += size * 1.05;
        }
        x += 30;
    }
    for (int suit = 0; suit < 4; ++suit) Place(cr, "text/" + std::to_string(suit), 560 + suit * 95, 715, 90, 90, SUIT_COLOURS[suit]);

    // Panels and buttons.
    Place(cr, "ui/shadow", 23, 833, 314, 108, SHADOW);
    Place(cr, "ui/rounded", 30, 836, 300, 94, WHITE);
    Label(cr, "ui/shadow + ui/rounded", 50, 888);
    Place(cr, "ui/roundedSmall", 360, 836, 160, 60, Color(0.2f, 0.45f, 0.85f, 1));
    Place(cr, "quiz/inactive", 540, 836, 190, 94, WHITE);
    Place(cr, "quiz/active", 750, 836, 190, 94, Color(0.18f, 0.62f, 0.36f, 1));
    Place(cr, "quiz/active", 540, 950, 190, 94, Color(0.85f, 0.22f, 0.2f, 1));
    Place(cr, "quiz/inactive", 750, 950, 190, 94, Color(0.5f, 0.5f, 0.5f, 1));
    Place(cr, "ui/pill", 30, 960, 300, 14, Color(0.85f, 0.85f, 0.83f, 1));
    Place(cr, "ui/pill", 30, 960, 180, 14, Color(0.18f, 0.62f, 0.36f, 1));
    Place(cr, "ui/circle", 190, 945, 44, 44, WHITE);
    Place(cr, "ui/pill", 30, 1000, 300, 8, Color(0.85f, 0.85f, 0.83f, 1));
    Place(cr, "ui/pill", 30, 1000, 90, 8, Color(0.2f, 0.45f, 0.85f, 1));
    Place(cr, "ui/circle", 360, 920, 120, 120, WHITE);

    // Icons, dark on light and light on the top-bar green, at two sizes.
    const char* icons[] = {"icon/prev", "icon/home", "icon/next", "icon/back", "icon/menu",
                           "icon/clock", "icon/chevronRight", "icon/close"};
    Place(cr, "ui/roundedSmall", 20, 1060, W - 40, 180, Color(0.16f, 0.38f, 0.25f, 1));
    for (int i = 0; i < 8; ++i) {
        Place(cr, icons[i], 40 + i * 110, 1075, 60, 60, WHITE);
        Place(cr, icons[i], 40 + i * 110, 1160, 32, 32, WHITE);
        Place(cr, icons[i], 40 + i * 110, 1260, 60, 60, Color(0.118f, 0.137f, 0.157f, 1));
        Place(cr, icons[i], 40 + i * 110, 1340, 24, 24, Color(0.118f, 0.137f, 0.157f, 1));
    }
    // A lesson button as the list shows it.
    Place(cr, "ui/shadow", 23, 1383, 614, 108, SHADOW);
    Place(cr, "ui/rounded", 30, 1386, 600, 94, WHITE);
    Place(cr, "icon/chevronRight", 590, 1418, 28, 28, Color(0.6f, 0.6f, 0.6f, 1));
    Place(cr, "ui/pill", 50, 1460, 520, 6, Color(0.9f, 0.9f, 0.88f, 1));
    Place(cr, "ui/pill", 50, 1460, 200, 6, Color(0.18f, 0.62f, 0.36f, 1));
    Place(cr, "ui/rounded", 660, 1386, 280, 94, Color(0.5f, 0.5f, 0.5f, 1));
    Place(cr, "icon/clock", 890, 1418, 30, 30, WHITE);

    cairo_destroy(cr);
    TempFolder folder("artwork");
    const char* wanted = std::getenv("DOVRETH_ARTWORK_SHEET");
    const std::string sheet = wanted && *wanted ? wanted : (folder / "artwork_sheet.png").string();
    EXPECT_EQ(cairo_surface_write_to_png(surface, sheet.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

}  // namespace
