#include "engine/SpriteCache.h"
#include <cairo.h>
#include <cmath>
#include <list>
#include <unordered_map>

namespace engine {

namespace {

struct Key {
    const Sprite* sprite;
    int pw, ph;
    uint32_t rgb;
    bool operator==(const Key& o) const { return sprite == o.sprite && pw == o.pw && ph == o.ph && rgb == o.rgb; }
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.sprite) ^ (size_t(k.pw) * 73856093u) ^ (size_t(k.ph) * 19349663u) ^
               (size_t(k.rgb) * 83492791u);
    }
};

constexpr size_t kMaxEntries = 1500;

struct Cache {
    std::list<Key> lru;  // front is the most recently used
    struct Entry {
        cairo_surface_t* surface;
        std::list<Key>::iterator pos;
    };
    std::unordered_map<Key, Entry, KeyHash> map;
    ~Cache() { Clear(); }
    void Clear() {
        for (auto& [k, e] : map) cairo_surface_destroy(e.surface);
        map.clear();
        lru.clear();
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

uint8_t Q(float v) { return static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255)); }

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
    Key key{sprite, pw, ph, (uint32_t(Q(tint.r)) << 16) | (uint32_t(Q(tint.g)) << 8) | Q(tint.b)};
    Cache& cache = TheCache();
    cairo_surface_t* surf = nullptr;
    auto it = cache.map.find(key);
    if (it != cache.map.end()) {
        cache.lru.splice(cache.lru.begin(), cache.lru, it->second.pos);
        surf = it->second.surface;
    } else {
        surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* c = cairo_create(surf);
        cairo_scale(c, pw / static_cast<double>(w), ph / static_cast<double>(h));
        Color opaque{tint.r, tint.g, tint.b, 1};
        sprite->draw(c, w, h, opaque);
        cairo_destroy(c);
        cache.lru.push_front(key);
        cache.map[key] = {surf, cache.lru.begin()};
        while (cache.map.size() > kMaxEntries) {
            Key old = cache.lru.back();
            cache.lru.pop_back();
            auto o = cache.map.find(old);
            cairo_surface_destroy(o->second.surface);
            cache.map.erase(o);
        }
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surf, std::round(dx), std::round(dy));
    if (tint.a >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, tint.a);
    cairo_restore(cr);
}

void SpriteCache::Clear() { TheCache().Clear(); }
size_t SpriteCache::Size() { return TheCache().map.size(); }

}  // namespace engine
