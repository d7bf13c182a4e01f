// Fuzzes the rich-text tag language: the parser's invariants, then layout, hit tests and drawing.
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "engine/RichTextLayout.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Byte ranges must match what the layout hands to Pango.
void CheckParsed(const ParsedMarkup& p) {
    size_t at = 0;
    for (const auto& r : p.runs) {
        Check(r.start == at && r.start < r.end);
        at = r.end;
    }
    Check(at == p.text.size());
    size_t previous = 0;
    for (const auto& inl : p.inlines) {
        Check(inl.at >= previous && inl.at + 3 <= p.text.size());
        Check(p.text.compare(inl.at, 3, "\xEF\xBF\xBC") == 0);
        previous = inl.at + 3;
    }
    for (const auto& link : p.links) Check(link.start <= link.end && link.end <= p.plain.size());
}

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
};

void RegisterSprites() {
    for (int i = 0; i < 4; ++i) {
        SpriteRegistry::Register({"text/" + std::to_string(i),
                                  [](cairo_t* cr, double w, double h, const Color& t) {
                                      cairo_set_source_rgba(cr, t.r, t.g, t.b, t.a);
                                      cairo_rectangle(cr, 0, 0, w, h);
                                      cairo_fill(cr);
                                  }});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (RegisterSprites(), true);
    static Surface target;
    static RichTextLayout layout;
    (void)registered;
    if (size < 2 || size > 4096) return 0;
    // The first two bytes pick the width and the style; the rest is markup.
    float width = static_cast<float>(data[0]) * 4;
    uint8_t flags = data[1];
    std::string markup(reinterpret_cast<const char*>(data + 2), size - 2);

    ParsedMarkup parsed = ParseMarkup(markup);
    CheckParsed(parsed);

    TextStyle style;
    style.fontSize = 8 + (flags & 0x0F) * 3;
    style.align = static_cast<TextAlign>((flags >> 4) % 3);
    style.valign = static_cast<TextVAlign>((flags >> 6) & 3);
    style.bold = flags & 0x10;
    style.letterSpacing = (flags & 0x20) ? 2.5f : 0;
    layout.SetStyle(style);
    layout.SetMarkup(markup);
    layout.SetWidth(width);
    Check(layout.Plain() == parsed.plain);
    Vec2 s = layout.Size();
    Check(s.x >= 0 && s.y >= 0);
    layout.PreferredWidth();
    for (float x = -10; x < width + 20; x += 37) layout.LinkAt({x, s.y / 2}, width, s.y);
    if (!parsed.plain.empty()) {
        size_t half = parsed.plain.size() / 2;
        layout.FindPlain(parsed.plain.substr(half, 4), width, s.y + 10);
    }
    cairo_save(target.cr);
    cairo_scale(target.cr, 0.25, 0.25);
    layout.Draw(target.cr, width, 256, (flags & 1) ? 0.5f : 1.0f);
    cairo_restore(target.cr);
    return 0;
}
