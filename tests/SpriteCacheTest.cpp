// The sprite cache: a nine-slice painted at any size matches the sprite drawn whole at that
// size, from one small raster per tint; and the cache holds no more than its byte cap.
#include <gtest/gtest.h>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <string>
#include "engine/Sprite.h"
#include "engine/SpriteCache.h"
#include "scene/Artwork.h"

using namespace engine;

namespace {

struct Diff {
    int max = 0;
    long pixels = 0;
    long sum = 0;  // of every channel's difference
};

// Paints sprite at (x, y, w, h) units on a white surface of 600 x 700 pixels, at 1.7 pixels a unit.
cairo_surface_t* PaintAt(const Sprite* sprite, float x, float y, float w, float h, Color tint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 700);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 1.7, 1.7);
    cairo_translate(cr, x, y);
    SpriteCache::Paint(cr, sprite, w, h, tint);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

Diff Compare(cairo_surface_t* a, cairo_surface_t* b) {
    Diff d;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    const int stride = cairo_image_surface_get_stride(a), h = cairo_image_surface_get_height(a);
    for (int i = 0; i < stride * h; i += 4) {
        int m = 0;
        for (int k = 0; k < 4; ++k) m = std::max(m, std::abs(pa[i + k] - pb[i + k]));
        d.max = std::max(d.max, m);
        d.pixels += m > 0;
        for (int k = 0; k < 4; ++k) d.sum += std::abs(pa[i + k] - pb[i + k]);
    }
    return d;
}

}  // namespace

TEST(SpriteCache, NineSlicesMatchTheWholeDrawingFromOneRasterPerTint) {
    RegisterArtwork();
    // Edges of a few flat runs (a fill, a rim) are painted as fills; a shadow's shaded edges
    // from four tiles cut from the slice.
    const struct {
        const char* name;
        size_t edgeTiles;
    } sprites[] = {{"ui/rounded", 0}, {"ui/roundedSmall", 0}, {"ui/shadow", 4}, {"ui/cardShadow", 4}, {"quiz/inactive", 0}};
    for (const auto& [name, edgeTiles] : sprites) {
        SCOPED_TRACE(name);
        const Sprite* sliced = SpriteRegistry::Find(name);
        ASSERT_NE(sliced, nullptr);
        ASSERT_GT(sliced->slice, 0);
        Sprite copy = *sliced;
        copy.name = std::string("whole/") + name;
        copy.slice = 0;
        const Sprite* whole = SpriteRegistry::Register(copy);
        SpriteCache::Clear();
        const Color tints[] = {{0.2f, 0.5f, 0.3f, 1}, {0, 0, 0, 0.6f}};
        const float k = sliced->slice;
        struct Box {
            float x, y, w, h;
            bool sliced;
        } boxes[] = {{10.3f, 20.7f, 300, 330, true}, {3, 5.5f, 4 * k + 0.3f, 300.2f, true},
                     {30, 12, 333.3f, 4 * k + 0.4f, true}, {0, 0, 350, 410, true},
                     {7, 9, 3.9f * k, 300, false}, {7, 9, 300, 3 * k, false}};
        size_t expected = 0;
        for (const Color& tint : tints) {
            for (const Box& b : boxes) {
                cairo_surface_t* s = PaintAt(sliced, b.x, b.y, b.w, b.h, tint);
                cairo_surface_t* w = PaintAt(whole, b.x, b.y, b.w, b.h, tint);
                Diff d = Compare(s, w);
                // The corners are rasterised at the exact pixel scale rather than at the box's
                // rounded one: edges may move by an eighth of a pixel, a few levels on the
                // pixels they cross, under a fifth of a level over the box.
                const double boxPixels = b.w * b.h * 1.7 * 1.7;
                EXPECT_LE(d.max, b.sliced ? 12 : 0) << b.w << " x " << b.h;
                EXPECT_LT(d.sum / boxPixels, b.sliced ? 0.2 : 1e-9) << b.w << " x " << b.h;
                EXPECT_LT(d.pixels, b.sliced ? boxPixels / 15 : 1) << b.w << " x " << b.h;
                cairo_surface_destroy(s);
                cairo_surface_destroy(w);
                expected += b.sliced ? 1 : 2;
            }
            expected += 1 + edgeTiles;  // the slice and the tiles cut from it
        }
        // The whole drawings made one raster each (two when too small to slice), the slices
        // one set per tint, whatever their sizes.
        EXPECT_EQ(SpriteCache::Size(), expected);
    }
}

// An opaque sprite drawn whole is copied between its corners rather than blended, inside the
// whole-pixel clip the scene sets: over a patterned page the pixels are those the blend makes,
// and under a clip through pixels it is blended.
TEST(SpriteCache, AnOpaqueSpriteCopiedBetweenItsCornersLooksBlended) {
    RegisterArtwork();
    for (const char* name : {"ui/felt", "ui/card", "quiz/active"}) {
        SCOPED_TRACE(name);
        const Sprite* sprite = SpriteRegistry::Find(name);
        ASSERT_NE(sprite, nullptr);
        ASSERT_GE(sprite->opaqueInset, 0);
        ASSERT_EQ(sprite->slice, 0);
        Sprite copy = *sprite;
        copy.name = std::string("blended/") + name;
        copy.opaqueInset = -1;  // claims nothing: blended all over
        const Sprite* blend = SpriteRegistry::Register(copy);
        struct Box {
            float x, y, w, h;
            bool throughPixels;  // the clip's edges
        } boxes[] = {{10.3f, 20.7f, 300, 120, false}, {30, 12, 90, 320, false}, {5, 7, 320, 200, true}};
        for (const Box& b : boxes) {
            auto paint = [&](const Sprite* s) {
                cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 700);
                cairo_t* cr = cairo_create(out);
                cairo_pattern_t* stripes = cairo_pattern_create_linear(0, 0, 37, 23);
                cairo_pattern_add_color_stop_rgba(stripes, 0, 0.9, 0.2, 0.1, 1);
                cairo_pattern_add_color_stop_rgba(stripes, 1, 0.1, 0.3, 0.9, 0.5);
                cairo_pattern_set_extend(stripes, CAIRO_EXTEND_REFLECT);
                cairo_set_source(cr, stripes);
                cairo_paint(cr);
                cairo_pattern_destroy(stripes);
                if (b.throughPixels) {
                    cairo_rectangle(cr, (b.x + 40.2) * 1.7, (b.y + 3.3) * 1.7, b.w / 2 * 1.7, (b.h - 50) * 1.7);
                } else {
                    cairo_rectangle(cr, 3, 4, 500, 600);  // parts of the box outside it
                }
                cairo_clip(cr);
                cairo_scale(cr, 1.7, 1.7);
                cairo_translate(cr, b.x, b.y);
                SpriteCache::Paint(cr, s, b.w, b.h, Color{0.2f, 0.5f, 0.3f, 1});
                cairo_destroy(cr);
                cairo_surface_flush(out);
                return out;
            };
            cairo_surface_t* copied = paint(sprite);
            cairo_surface_t* blended = paint(blend);
            EXPECT_EQ(Compare(copied, blended).pixels, 0) << b.w << " x " << b.h;
            cairo_surface_destroy(copied);
            cairo_surface_destroy(blended);
        }
    }
}

TEST(SpriteCache, KeepsNoMoreThanItsByteCap) {
    const Sprite* felt = (RegisterArtwork(), SpriteRegistry::Find("ui/felt"));
    SpriteCache::Clear();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(s);
    size_t most = 0;
    for (int h = 1000; h < 1016; ++h) {  // rasters of about 4 MB each
        SpriteCache::Paint(cr, felt, 1000, static_cast<float>(h), Color{0.1f, 0.4f, 0.2f, 1});
        most = std::max(most, SpriteCache::Bytes());
    }
    EXPECT_LE(most, SpriteCache::MAX_BYTES);
    EXPECT_GT(SpriteCache::Size(), 1u);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    SpriteCache::Clear();
    EXPECT_EQ(SpriteCache::Bytes(), 0u);
}
