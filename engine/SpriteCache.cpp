#include "engine/SpriteCache.h"
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// What a cache entry holds: a sprite's whole raster, or the raster of its nine-slice, or a
// tile cut from that raster for painting its edges.
enum class Part { WHOLE, SLICE, TOP, BOTTOM, LEFT, RIGHT };

struct Key {
    const Sprite* sprite;
    int pw, ph;
    uint32_t rgb;
    Part part;
    bool operator==(const Key& o) const {
        return sprite == o.sprite && pw == o.pw && ph == o.ph && rgb == o.rgb && part == o.part;
    }
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.sprite) ^ (size_t(k.pw) * 73856093u) ^ (size_t(k.ph) * 19349663u) ^
               (size_t(k.rgb) * 83492791u) ^ (size_t(k.part) * 0x5bd1e995u);
    }
};

struct Cache {
    std::list<Key> lru;  // front is the most recently used
    struct Entry {
        cairo_surface_t* surface;
        size_t bytes;
        std::list<Key>::iterator pos;
    };
    std::unordered_map<Key, Entry, KeyHash> map;
    size_t bytes = 0;
    ~Cache() { Clear(); }
    void Clear() {
        for (auto& [k, e] : map) cairo_surface_destroy(e.surface);
        map.clear();
        lru.clear();
        bytes = 0;
    }
    cairo_surface_t* Find(const Key& key) {
        auto it = map.find(key);
        if (it == map.end()) return nullptr;
        lru.splice(lru.begin(), lru, it->second.pos);
        return it->second.surface;
    }
    // The raster for key, drawn by draw at the given user-to-pixel scale when not yet kept.
    cairo_surface_t* Get(const Key& key, double w, double h, const Color& tint) {
        if (cairo_surface_t* kept = Find(key)) return kept;
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.pw, key.ph);
        cairo_t* c = cairo_create(surf);
        cairo_scale(c, key.pw / w, key.ph / h);
        key.sprite->draw(c, w, h, Color{tint.r, tint.g, tint.b, 1});
        cairo_destroy(c);
        cairo_surface_flush(surf);
        return Keep(key, surf);
    }
    cairo_surface_t* Keep(const Key& key, cairo_surface_t* surf) {
        const size_t size =
            static_cast<size_t>(cairo_image_surface_get_stride(surf)) * cairo_image_surface_get_height(surf);
        lru.push_front(key);
        map[key] = {surf, size, lru.begin()};
        bytes += size;
        return surf;
    }
    // Drops the least recently used rasters beyond the cap; called once a paint is done with
    // the rasters it holds.
    void Trim() {
        while (bytes > SpriteCache::MAX_BYTES && map.size() > 1) {
            auto old = map.find(lru.back());
            bytes -= old->second.bytes;
            cairo_surface_destroy(old->second.surface);
            map.erase(old);
            lru.pop_back();
        }
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

uint8_t Q(float v) { return static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255)); }

constexpr int TILE = 64;  // pixels a cut edge tile repeats its one row or column over

// A tile of tw x th pixels filled with the (sx, sy, sw, sh) rect of src, its edge pixels
// repeated: a one-pixel column becomes a strip, a pixel a flat tile.
cairo_surface_t* CutTile(cairo_surface_t* src, int sx, int sy, int sw, int sh, int tw, int th) {
    cairo_surface_t* part = cairo_surface_create_for_rectangle(src, sx, sy, sw, sh);
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* c = cairo_create(tile);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, part, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_destroy(part);
    cairo_surface_flush(tile);
    return tile;
}

// The device rect a paint can reach: the clip's extents. A nine-slice painted a piece at a
// time, around what covers it, skips its parts outside the piece without asking cairo.
struct Reach {
    double x0, y0, x1, y1;
    explicit Reach(cairo_t* cr) { cairo_clip_extents(cr, &x0, &y0, &x1, &y1); }
    bool Misses(int dx, int dy, int dw, int dh) const {
        return dw <= 0 || dh <= 0 || dx >= x1 || dy >= y1 || dx + dw <= x0 || dy + dh <= y0;
    }
};

// Paints src over the device rect (dx, dy, dw, dh), with src's pixel (ox, oy) at (dx, dy);
// repeated, a tile covers any size.
void PaintRect(cairo_t* cr, const Reach& reach, cairo_surface_t* src, int ox, int oy, int dx, int dy, int dw, int dh,
               bool repeat, float alpha) {
    if (reach.Misses(dx, dy, dw, dh)) return;
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_set_source_surface(cr, src, dx - ox, dy - oy);
    if (repeat) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

struct PixelBox {
    int x, y, w, h;
};

// The slice's pixel at (x, y): premultiplied, in native byte order. The slice is flushed:
// it is only drawn into once, when made.
uint32_t Pixel(cairo_surface_t* slice, int x, int y) {
    uint32_t pixel;
    std::memcpy(&pixel, cairo_image_surface_get_data(slice) + y * cairo_image_surface_get_stride(slice) + 4 * x,
                sizeof pixel);
    return pixel;
}

// A stretch of equal pixels along a line of the slice: [from, to) steps from its start.
struct Run {
    int from, to;
    uint32_t pixel;
};

// An edge line with more runs than this is shaded and painted as an image.
constexpr size_t kMaxSolidRuns = 4;

// The runs of the n pixels from (x, y) in steps of (dx, dy), leaving out transparent ones;
// stops counting once there are more than kMaxSolidRuns.
std::vector<Run> Runs(cairo_surface_t* slice, int x, int y, int dx, int dy, int n) {
    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) {
        const uint32_t p = Pixel(slice, x + i * dx, y + i * dy);
        if (p >> 24 == 0) continue;
        if (!runs.empty() && runs.back().to == i && runs.back().pixel == p) {
            runs.back().to = i + 1;
            continue;
        }
        runs.push_back({i, i + 1, p});
        if (runs.size() > kMaxSolidRuns) break;
    }
    return runs;
}

// Solid boxes gathered by colour and painted as one fill each. An opaque colour comes back
// exact, so a panel's fill matches the raster's.
class SolidFills {
public:
    explicit SolidFills(const Reach& reach) : reach_(reach) {}
    void Add(uint32_t pixel, const PixelBox& b) {
        if (pixel >> 24 == 0 || reach_.Misses(b.x, b.y, b.w, b.h)) return;
        for (auto& [p, boxes] : groups_)
            if (p == pixel) {
                boxes.push_back(b);
                return;
            }
        groups_.push_back({pixel, {b}});
    }
    void Paint(cairo_t* cr, float alpha) const {
        for (const auto& [pixel, boxes] : groups_) {
            const uint32_t a = pixel >> 24;
            // Unpremultiplied; an opaque pixel comes back exact.
            cairo_set_source_rgba(cr, ((pixel >> 16) & 0xff) / double(a), ((pixel >> 8) & 0xff) / double(a),
                                  (pixel & 0xff) / double(a), a / 255.0 * alpha);
            for (const PixelBox& b : boxes) cairo_rectangle(cr, b.x, b.y, b.w, b.h);
            cairo_fill(cr);
        }
    }

private:
    const Reach& reach_;
    std::vector<std::pair<uint32_t, std::vector<PixelBox>>> groups_;
};

// A raster smaller than this (a card) is blended whole: the copy would save less than asking
// cairo for the clip costs.
constexpr int kCopyMinPixels = 256 * 256;

// The clip is whole-pixel rectangles (as the scene's are, around what it repaints), where a
// copy and a blend of opaque pixels agree exactly; a clip edge through pixels blends them.
bool WholePixelClip(cairo_t* cr) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    auto integral = [](double v) { return v == std::floor(v); };
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = integral(r.x) && integral(r.y) && integral(r.width) && integral(r.height);
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

}  // namespace

void SpriteCache::Paint(cairo_t* cr, const Sprite* sprite, float w, float h, const Color& tint) {
    if (!sprite || !sprite->draw || w <= 0 || h <= 0 || tint.a <= 0) return;
    // The box's device-space origin and scale decide the raster size.
    double dx = 0, dy = 0, sx = w, sy = h;
    cairo_user_to_device(cr, &dx, &dy);
    cairo_user_to_device_distance(cr, &sx, &sy);
    int pw = std::max(1, static_cast<int>(std::lround(std::fabs(sx))));
    int ph = std::max(1, static_cast<int>(std::lround(std::fabs(sy))));
    if (pw > 4096 || ph > 4096) return;
    const uint32_t rgb = (uint32_t(Q(tint.r)) << 16) | (uint32_t(Q(tint.g)) << 8) | Q(tint.b);
    const int x = static_cast<int>(std::round(dx)), y = static_cast<int>(std::round(dy));
    Cache& cache = TheCache();

    // A nine-slice: corners of c pixels around a middle row and column of one pixel. The
    // corners are drawn at the exact pixel scale, where a whole raster is stretched to whole
    // pixels: in a box four corners across the two differ by under an eighth of a pixel; smaller
    // boxes are few and drawn whole.
    const double scale = std::fabs(sx) / w;
    const int c = static_cast<int>(std::ceil(sprite->slice * scale));
    const int side = 2 * c + 1;
    if (sprite->slice > 0 && w >= 4 * sprite->slice && h >= 4 * sprite->slice && pw > side && ph > side) {
        const Key slice{sprite, side, side, rgb, Part::SLICE};
        cairo_surface_t* src = cache.Get(slice, side / scale, side / scale, tint);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        const Reach reach(cr);
        const int mw = pw - 2 * c, mh = ph - 2 * c;
        PaintRect(cr, reach, src, 0, 0, x, y, c, c, false, tint.a);
        PaintRect(cr, reach, src, c + 1, 0, x + pw - c, y, c, c, false, tint.a);
        PaintRect(cr, reach, src, 0, c + 1, x, y + ph - c, c, c, false, tint.a);
        PaintRect(cr, reach, src, c + 1, c + 1, x + pw - c, y + ph - c, c, c, false, tint.a);
        // Each edge is one row or column of the slice, repeated along it. Where that line is
        // a few runs of one pixel (a panel's edges are its fill, a quiz option's its rim and
        // wash), the runs are painted as solid fills with the centre: pixman fills and blends a
        // colour several times faster than it composites an image. A shaded line (a shadow's
        // fade) is painted from a tile cut from the slice.
        SolidFills fills(reach);
        fills.Add(Pixel(src, c, c), {x + c, y + c, mw, mh});
        auto edge = [&](Part part, int sx, int sy, int stepX, int stepY, auto place) {
            const std::vector<Run> runs = Runs(src, sx, sy, stepX, stepY, c);
            if (runs.size() <= kMaxSolidRuns) {
                for (const Run& run : runs) fills.Add(run.pixel, place(run.from, run.to - run.from));
                return;
            }
            const bool across = stepY != 0;  // a column of the slice: the top or bottom edge
            Key key = slice;
            key.part = part;
            cairo_surface_t* t = cache.Find(key);
            if (!t) t = cache.Keep(key, across ? CutTile(src, sx, sy, 1, c, TILE, c) : CutTile(src, sx, sy, c, 1, c, TILE));
            const PixelBox b = place(0, c);
            PaintRect(cr, reach, t, 0, 0, b.x, b.y, b.w, b.h, true, tint.a);
        };
        edge(Part::TOP, c, 0, 0, 1, [&](int from, int n) { return PixelBox{x + c, y + from, mw, n}; });
        edge(Part::BOTTOM, c, c + 1, 0, 1, [&](int from, int n) { return PixelBox{x + c, y + ph - c + from, mw, n}; });
        edge(Part::LEFT, 0, c, 1, 0, [&](int from, int n) { return PixelBox{x + from, y + c, n, mh}; });
        edge(Part::RIGHT, c + 1, c, 1, 0, [&](int from, int n) { return PixelBox{x + pw - c + from, y + c, n, mh}; });
        fills.Paint(cr, tint.a);
        cairo_restore(cr);
        cache.Trim();
        return;
    }

    cairo_surface_t* surf = cache.Get({sprite, pw, ph, rgb, Part::WHOLE}, w, h, tint);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surf, x, y);
    if (tint.a < 1) {
        cairo_paint_with_alpha(cr, tint.a);
    } else if (sprite->opaqueInset < 0 || pw * ph < kCopyMinPixels || !WholePixelClip(cr)) {
        cairo_paint(cr);
    } else {
        // Between its corners an opaque sprite's pixels are all opaque: that band is copied,
        // where blending would read every pixel under it too (the felt fills most of a deal
        // page). A pixel more is left to the blend on each side.
        const int in = static_cast<int>(std::ceil(sprite->opaqueInset * scale)) + 1;
        // Along the long side: the blend keeps the strips across its ends (whole rows above and
        // below a wide sprite).
        const PixelBox band = pw >= ph ? PixelBox{x + 1, y + in, pw - 2, ph - 2 * in}
                                       : PixelBox{x + in, y + 1, pw - 2 * in, ph - 2};
        if (band.w <= 0 || band.h <= 0) {
            cairo_paint(cr);
        } else {
            // The blend around the band (the box with the band cut out), then the copy inside it.
            cairo_rectangle(cr, x, y, pw, ph);
            cairo_rectangle(cr, band.x + band.w, band.y, -band.w, band.h);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, band.x, band.y, band.w, band.h);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    cache.Trim();
}

void SpriteCache::Warm(const Sprite* sprite, float w, float h, float ppu, const Color& tint) {
    // Painted into one pixel, the raster costs its making and one pixel's paint.
    static cairo_surface_t* const scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_scale(cr, ppu, ppu);
    Paint(cr, sprite, w, h, Color{tint.r, tint.g, tint.b, 1});
    cairo_destroy(cr);
}

void SpriteCache::Clear() { TheCache().Clear(); }
size_t SpriteCache::Size() { return TheCache().map.size(); }
size_t SpriteCache::Bytes() { return TheCache().bytes; }

}  // namespace engine
