// RichTextLayout: parsed markup laid out with Pango, drawn with Cairo, hit-tested for links.
//
// Sections:
//   1. The shared Pango context and font measures
//   2. Inline objects: sprite and space shapes, and their renderer
//   3. Building the layout (text, attributes, font, width)
//   4. Placement in a box, drawing, hit tests
//
// All Pango work is in canvas units (the context's matrix is the identity); the Cairo transform
// of the caller maps them to pixels at draw time. Hint metrics are off and glyph positions are
// not rounded, so line breaks and widths do not depend on the pixel scale.
#include "engine/RichTextLayout.h"
#include <pango/pangocairo.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/Sprite.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// 1. The shared Pango context and font measures
// ---------------------------------------------------------------------------------------------

namespace {

// Room a sprite takes on its line, in ems; its glyph box is a square of cap height inside it.
constexpr float SPRITE_ADVANCE_EM = 0.85f;
// Keep sizes inside Pango's integer units, even summed over thousands of lines.
constexpr float MAX_UNITS = 10000;
constexpr float MAX_FONT_SIZE = 400;
// Colour, underline and background spans one label hands to Pango. Pango's cost grows with
// the square of their number; past this many, the rest of a hostile text is shown plain.
constexpr int MAX_DRAWN_SPANS = 1000;

int ToPango(float units) {
    if (std::isnan(units)) return 0;
    return static_cast<int>(std::clamp(units, -MAX_UNITS, MAX_UNITS) * PANGO_SCALE);
}

float FromPango(int pangoUnits) { return static_cast<float>(pangoUnits) / PANGO_SCALE; }

guint16 ToColorChannel(float v) { return static_cast<guint16>(std::clamp(v, 0.f, 1.f) * 65535); }

// Pango reads an alpha of 0 as "not set" and then draws opaque: the faintest is 1/65535.
guint16 ToAlpha(float a) { return std::max<guint16>(1, ToColorChannel(a)); }

void RenderShape(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer);

PangoContext* SharedContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(c, FALSE);
        pango_cairo_context_set_shape_renderer(c, RenderShape, nullptr, nullptr);
        return c;
    }();
    return context;
}

// Line measures of a family, per unit of font size (they scale linearly with hinting off).
struct FontMeasures {
    float ascent = 0.8f, descent = 0.2f, capHeight = 0.7f;
};

const FontMeasures& MeasuresOf(const std::string& family) {
    static std::map<std::string, FontMeasures> cache;
    auto it = cache.find(family);
    if (it != cache.end()) return it->second;
    constexpr int probeSize = 1000;
    PangoLayout* probe = pango_layout_new(SharedContext());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, probeSize * PANGO_SCALE);
    pango_layout_set_font_description(probe, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(probe, "H", -1);
    PangoRectangle ink, logical;
    pango_layout_get_extents(probe, &ink, &logical);
    float baseline = FromPango(pango_layout_get_baseline(probe));
    FontMeasures m;
    if (logical.height > 0) {
        m.ascent = baseline / probeSize;
        m.descent = (FromPango(logical.height) - baseline) / probeSize;
        m.capHeight = (baseline - FromPango(ink.y)) / probeSize;
    }
    g_object_unref(probe);
    return cache.emplace(family, m).first->second;
}

// ---------------------------------------------------------------------------------------------
// 2. Inline objects
// ---------------------------------------------------------------------------------------------

// Data of one shape attribute. The layout owns these; attributes only point at them, so Pango's
// own copies of an attribute need no copy or free function.
struct ShapeData {
    bool isSprite = false;
    int sprite = 0;
    Color tint;  // final colour, draw alpha included
};

// Called by Pango's Cairo renderer with the current point on the shape's logical origin (its
// left end, on the baseline).
void RenderShape(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
    auto* data = static_cast<const ShapeData*>(attr->data);
    if (doPath || !data || !data->isSprite) return;
    const Sprite* sprite = SpriteRegistry::TextSprite(data->sprite);
    if (!sprite || !sprite->draw) return;
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    cairo_new_path(cr);
    cairo_translate(cr, x + FromPango(attr->ink_rect.x), y + FromPango(attr->ink_rect.y));
    sprite->draw(cr, FromPango(attr->ink_rect.width), FromPango(attr->ink_rect.height), data->tint);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 3. Building the layout
// ---------------------------------------------------------------------------------------------

struct RichTextLayout::Impl {
    PangoLayout* layout = nullptr;
    bool parsedValid = false;
    ParsedMarkup parsed;
    bool layoutValid = false;  // text, attributes and font match markup and style
    float builtAlpha = 1;      // the draw alpha the attributes were built for
    std::vector<ShapeData> shapes;
    float width = 0;           // wrap width; 0 or less: no wrapping
    bool extentsValid = false;
    PangoRectangle ink{}, logical{};
    bool preferredWidthValid = false;
    float preferredWidth = 0;
    bool spansCapLogged = false;  // for the current markup

    ~Impl() {
        if (layout) g_object_unref(layout);
    }

    int PangoWidth(const TextStyle& style) const {
        return style.wrap && width > 0 ? ToPango(width) : -1;
    }

    // Inline objects change byte counts between the shown text and the plain text: a sprite is
    // U+FFFC in one and its suit symbol (same length) or nothing in the other; a space is
    // nothing in plain text.
    static size_t PlainLength(const ParsedMarkup::Inline& inl) {
        return inl.isSprite && inl.sprite >= 0 && inl.sprite < 4 ? 3 : 0;
    }
    size_t PlainOfText(size_t t) const {
        size_t delta = 0;
        for (const auto& inl : parsed.inlines) {
            if (inl.at >= t) break;
            delta += 3 - PlainLength(inl);
        }
        return t - delta;
    }
    // skipEmpty: a match starting at p starts after inlines with no plain text at p.
    size_t TextOfPlain(size_t p, bool skipEmpty) const {
        size_t delta = 0;
        for (const auto& inl : parsed.inlines) {
            size_t at = inl.at - delta;
            size_t len = PlainLength(inl);
            if (at < p || (skipEmpty && at == p && len == 0)) {
                delta += 3 - len;
            } else {
                break;
            }
        }
        return p + delta;
    }

    PangoAttrList* BuildAttributes(const TextStyle& style, float alpha);
    // Layouts of freed texts, kept for a text of the same markup and style built soon after.
    static void Keep(std::string markup, const TextStyle& style, std::unique_ptr<Impl> impl);
    static std::unique_ptr<Impl> TakeKept(const std::string& markup, const TextStyle& style);
    template <class Insert>
    void KeepSpriteWithNeighbours(size_t index, Insert& insert) const;
    void Build(const std::string& markup, const TextStyle& style);
    void Extents() {
        if (extentsValid) return;
        pango_layout_get_extents(layout, &ink, &logical);
        extentsValid = true;
    }
};

// A glyph sprite stays on the line of the word it touches: "1", sprite, "," never parts at a
// line end, as a letter would not. Pango would break on either side of the U+FFFC.
template <class Insert>
void RichTextLayout::Impl::KeepSpriteWithNeighbours(size_t index, Insert& insert) const {
    const std::string& text = parsed.text;
    const size_t at = parsed.inlines[index].at;
    // A <space> is an inline too: a gap the text may break at. Inlines are in text order, so
    // only the sprite's two neighbours in the list can touch it (a page of many sprites stays
    // linear).
    auto spaceAt = [&](size_t i, size_t k) {
        if (k >= parsed.inlines.size()) return false;
        const auto& other = parsed.inlines[k];
        return !other.isSprite && i >= other.at && i < other.at + 3;
    };
    auto isGap = [&](size_t i) {
        const char ch = text[i];
        if (ch == ' ' || ch == '\n' || ch == '\t') return true;
        return (index > 0 && spaceAt(i, index - 1)) || spaceAt(i, index + 1);
    };
    size_t from = at, to = at + 3;
    if (from > 0 && !isGap(from - 1)) {
        --from;
        while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
    }
    if (to < text.size() && !isGap(to)) {
        ++to;
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
    }
    if (from != at || to != at + 3) insert(pango_attr_allow_breaks_new(FALSE), from, to);
}

// Pango walks its list of colour, underline and background attributes from the start for every
// run it lays out, so each of those attributes costs time on every later run: a page of many
// styled runs would cost the square of their number. Runs without a colour of their own get no
// colour attribute (Draw paints them with the cairo source), and neighbouring runs that share
// a colour, an underline or a mark share one attribute, so the list holds only real changes.
PangoAttrList* RichTextLayout::Impl::BuildAttributes(const TextStyle& style, float alpha) {
    PangoAttrList* list = pango_attr_list_new();
    auto insert = [&](PangoAttribute* a, size_t start, size_t end) {
        a->start_index = static_cast<guint>(start);
        a->end_index = static_cast<guint>(end);
        pango_attr_list_insert(list, a);
    };
    if (style.letterSpacing != 0) {
        insert(pango_attr_letter_spacing_new(ToPango(style.letterSpacing)), 0, parsed.text.size());
    }
    // The label's own alpha fades coloured runs too.
    float labelAlpha = style.color.a * alpha;
    const FontMeasures& measures = MeasuresOf(style.family);
    shapes.assign(parsed.inlines.size(), ShapeData{});

    // A span of neighbouring runs that share one value; flushed when the value changes.
    struct Span {
        bool open = false;
        size_t start = 0, end = 0;
        Color color;
    };
    Span colour, underline, mark;
    int spans = 0, dropped = 0;
    auto room = [&] {
        if (spans < MAX_DRAWN_SPANS) return ++spans, true;
        return ++dropped, false;
    };
    auto flushColour = [&] {
        const bool shown = colour.open && room();
        colour.open = false;
        if (!shown) return;
        const Color& c = colour.color;
        insert(pango_attr_foreground_new(ToColorChannel(c.r), ToColorChannel(c.g), ToColorChannel(c.b)),
               colour.start, colour.end);
        insert(pango_attr_foreground_alpha_new(ToAlpha(c.a)), colour.start, colour.end);
    };
    auto flushUnderline = [&] {
        if (underline.open && room())
            insert(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), underline.start, underline.end);
        underline.open = false;
    };
    auto flushMark = [&] {
        const bool shown = mark.open && room();
        mark.open = false;
        if (!shown) return;
        const Color& m = mark.color;
        insert(pango_attr_background_new(ToColorChannel(m.r), ToColorChannel(m.g), ToColorChannel(m.b)), mark.start,
               mark.end);
        insert(pango_attr_background_alpha_new(ToAlpha(m.a * labelAlpha)), mark.start, mark.end);
    };
    // Extends the span over [start, end) when it is open with the same value, else starts anew.
    auto extend = [](Span& span, const auto& flush, bool wanted, const Color& value, size_t start, size_t end) {
        if (span.open && (!wanted || span.end != start || !(span.color == value))) flush();
        if (!wanted) return;
        if (!span.open) span = {true, start, end, value};
        span.end = end;
    };

    size_t next = 0;  // next inline to place
    for (const auto& run : parsed.runs) {
        Color fg = run.hasColor ? run.color : style.color;
        fg.a = run.hasColor ? fg.a * labelAlpha : labelAlpha;
        // A run of inline objects alone (a suit symbol) takes its tint from the shape, not
        // from a colour attribute.
        size_t objects = 0;
        for (size_t k = next; k < parsed.inlines.size() && parsed.inlines[k].at < run.end; ++k) ++objects;
        const bool glyphs = objects * 3 != run.end - run.start;
        extend(colour, flushColour, run.hasColor && glyphs, fg, run.start, run.end);
        extend(underline, flushUnderline, run.underline, Color(), run.start, run.end);
        extend(mark, flushMark, run.hasMark, run.mark, run.start, run.end);
        if (run.bold) insert(pango_attr_weight_new(PANGO_WEIGHT_BOLD), run.start, run.end);
        if (run.italic) insert(pango_attr_style_new(PANGO_STYLE_ITALIC), run.start, run.end);
        float size = run.size > 0 ? run.size : style.fontSize * run.sizeScale;
        size = std::clamp(size, 0.f, MAX_FONT_SIZE);
        if (size != style.fontSize) {
            insert(pango_attr_size_new_absolute(ToPango(size)), run.start, run.end);
        }
        for (; next < parsed.inlines.size() && parsed.inlines[next].at < run.end; ++next) {
            const auto& inl = parsed.inlines[next];
            ShapeData& data = shapes[next];
            data.isSprite = inl.isSprite;
            data.sprite = inl.sprite;
            data.tint = inl.tint ? fg : Color(1, 1, 1, fg.a);
            PangoRectangle logical{0, ToPango(-measures.ascent * size), 0,
                                   ToPango((measures.ascent + measures.descent) * size)};
            PangoRectangle ink{0, 0, 0, 0};
            if (inl.isSprite) {
                float advance = SPRITE_ADVANCE_EM * size;
                float side = measures.capHeight * size;
                logical.width = ToPango(advance);
                ink = {ToPango((advance - side) / 2), ToPango(-side), ToPango(side), ToPango(side)};
            } else {
                logical.width = ToPango(inl.space);
            }
            insert(pango_attr_shape_new_with_data(&ink, &logical, &data, nullptr, nullptr), inl.at,
                   inl.at + 3);
            if (inl.isSprite) KeepSpriteWithNeighbours(next, insert);
        }
    }
    flushColour();
    flushUnderline();
    flushMark();
    if (dropped > 0 && !spansCapLogged) {
        spansCapLogged = true;
        Log::Write("Text with " + std::to_string(spans + dropped) + " coloured, underlined or marked spans: after the first " +
                   std::to_string(MAX_DRAWN_SPANS) + " they are shown plain");
    }
    return list;
}

void RichTextLayout::Impl::Build(const std::string& markup, const TextStyle& style) {
    if (!parsedValid) {
        parsed = ParseMarkup(markup);
        parsedValid = true;
    }
    if (!layout) {
        layout = pango_layout_new(SharedContext());
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.family.c_str());
    pango_font_description_set_absolute_size(desc, ToPango(std::clamp(style.fontSize, 0.f,
                                                                       MAX_FONT_SIZE)));
    if (style.bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    if (style.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, style.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                       : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
    pango_layout_set_line_spacing(layout, style.lineSpacing == 1.0f ? 0.f : style.lineSpacing);
    pango_layout_set_width(layout, PangoWidth(style));
    pango_layout_set_text(layout, parsed.text.data(), static_cast<int>(parsed.text.size()));
    PangoAttrList* attrs = BuildAttributes(style, builtAlpha);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    layoutValid = true;
    extentsValid = false;
}

// A page turned away from is freed and, when it holds a deal or a quiz, built again in the
// next frame as the neighbour behind. Its texts come back with the same markup and style, so
// their shaped layouts are kept until then: the build neither parses nor shapes them again. A
// kept layout is handed to one text only, never shared, and only a laid-out one is kept.
// Short texts come back on many pages (an auction's seats and calls, a button's label), and
// shaping one costs as much as shaping a line: the most recent of those are kept for longer.
namespace {
constexpr size_t KEPT_LAYOUTS = 400;  // a long page, where no frame ends (a test)
constexpr size_t KEPT_SHORT = 64;     // short texts kept past the next frame
constexpr size_t SHORT_TEXT = 16;     // bytes of text
}

struct KeptLayouts {
    struct Entry {
        std::string markup;
        TextStyle style;
        std::unique_ptr<RichTextLayout::Impl> impl;
        uint64_t frame;  // when it was kept
    };
    uint64_t frame = 0;
    std::list<Entry> order;  // front: the most recently kept
    std::unordered_multimap<std::string_view, std::list<Entry>::iterator> byMarkup;

    std::list<Entry>::iterator Erase(std::list<Entry>::iterator e) {
        auto [a, b] = byMarkup.equal_range(e->markup);
        for (auto it = a; it != b; ++it)
            if (it->second == e) {
                byMarkup.erase(it);
                break;
            }
        return order.erase(e);
    }
};

// Never destroyed: texts freed while the program exits may still come to it.
KeptLayouts& TheKeptLayouts() {
    static KeptLayouts* kept = new KeptLayouts;
    return *kept;
}

void RichTextLayout::Impl::Keep(std::string markup, const TextStyle& style, std::unique_ptr<Impl> impl) {
    KeptLayouts& kept = TheKeptLayouts();
    kept.order.push_front({std::move(markup), style, std::move(impl), kept.frame});
    kept.byMarkup.emplace(kept.order.front().markup, kept.order.begin());
    if (kept.order.size() > KEPT_LAYOUTS) kept.Erase(std::prev(kept.order.end()));
}

std::unique_ptr<RichTextLayout::Impl> RichTextLayout::Impl::TakeKept(const std::string& markup, const TextStyle& style) {
    KeptLayouts& kept = TheKeptLayouts();
    auto [a, b] = kept.byMarkup.equal_range(markup);
    for (auto it = a; it != b; ++it) {
        auto e = it->second;
        if (!(e->style == style)) continue;
        std::unique_ptr<Impl> impl = std::move(e->impl);
        kept.Erase(e);
        return impl;
    }
    return nullptr;
}

void RichTextLayout::EndFrame() {
    KeptLayouts& kept = TheKeptLayouts();
    ++kept.frame;
    size_t shortKept = 0;
    for (auto e = kept.order.begin(); e != kept.order.end();) {  // the most recent first
        const bool old = e->frame + 2 <= kept.frame;
        const bool isShort = e->impl->parsed.text.size() <= SHORT_TEXT;
        if (old && (!isShort || ++shortKept > KEPT_SHORT))
            e = kept.Erase(e);
        else
            ++e;
    }
}

size_t RichTextLayout::KeptCount() { return TheKeptLayouts().order.size(); }

RichTextLayout::RichTextLayout() : impl_(std::make_unique<Impl>()) {}

RichTextLayout::~RichTextLayout() {
    if (impl_ && impl_->layout && impl_->layoutValid && impl_->extentsValid && !impl_->parsed.text.empty())
        Impl::Keep(std::move(markup_), style_, std::move(impl_));
}

void RichTextLayout::EnsureBuilt() {
    if (impl_->layoutValid) return;
    if (!impl_->layout) {
        if (std::unique_ptr<Impl> kept = Impl::TakeKept(markup_, style_)) {
            const float width = impl_->width;
            impl_ = std::move(kept);
            impl_->width = std::numeric_limits<float>::quiet_NaN();  // so SetWidth applies it
            SetWidth(width);
            return;
        }
    }
    impl_->Build(markup_, style_);
}

RichTextLayout::RichTextLayout(const RichTextLayout& o)
    : impl_(std::make_unique<Impl>()), markup_(o.markup_), style_(o.style_) {
    impl_->width = o.impl_->width;
}

RichTextLayout& RichTextLayout::operator=(const RichTextLayout& o) {
    if (this == &o) return *this;
    impl_ = std::make_unique<Impl>();
    impl_->width = o.impl_->width;
    markup_ = o.markup_;
    style_ = o.style_;
    return *this;
}

void RichTextLayout::SetMarkup(const std::string& markup) {
    if (markup == markup_) return;
    markup_ = markup;
    impl_->parsedValid = impl_->layoutValid = impl_->preferredWidthValid = impl_->spansCapLogged = false;
}

void RichTextLayout::SetStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    impl_->layoutValid = impl_->preferredWidthValid = false;
}

void RichTextLayout::SetWidth(float width) {
    if (width == impl_->width) return;
    impl_->width = width;
    if (impl_->layout && impl_->layoutValid) {
        int pangoWidth = impl_->PangoWidth(style_);
        if (pango_layout_get_width(impl_->layout) != pangoWidth) {
            pango_layout_set_width(impl_->layout, pangoWidth);
            impl_->extentsValid = false;
        }
    }
}

const std::string& RichTextLayout::Plain() {
    if (!impl_->parsedValid) {
        impl_->parsed = ParseMarkup(markup_);
        impl_->parsedValid = true;
    }
    return impl_->parsed.plain;
}

Vec2 RichTextLayout::Size() {
    EnsureBuilt();
    if (impl_->parsed.text.empty()) return {0, 0};
    impl_->Extents();
    return {FromPango(impl_->logical.width), FromPango(impl_->logical.height)};
}

float RichTextLayout::PreferredHeight(float width) {
    SetWidth(width);
    return Size().y;
}

float RichTextLayout::PreferredWidth() {
    if (impl_->preferredWidthValid) return impl_->preferredWidth;
    EnsureBuilt();
    PangoLayout* layout = impl_->layout;
    int width = pango_layout_get_width(layout);
    PangoRectangle logical;
    pango_layout_set_width(layout, -1);
    pango_layout_get_extents(layout, nullptr, &logical);
    pango_layout_set_width(layout, width);
    impl_->extentsValid = false;
    impl_->preferredWidth = impl_->parsed.text.empty() ? 0 : FromPango(logical.width);
    impl_->preferredWidthValid = true;
    return impl_->preferredWidth;
}

// ---------------------------------------------------------------------------------------------
// 4. Placement in a box, drawing, hit tests
// ---------------------------------------------------------------------------------------------

namespace {

// Where the layout's top-left goes in a box, in units; shared by Draw and the hit tests.
Vec2 Origin(const TextStyle& style, PangoLayout* layout, const PangoRectangle& ink,
            const PangoRectangle& logical, float boxW, float boxH) {
    int pangoWidth = pango_layout_get_width(layout);
    // Pango aligns lines inside its wrap width (or the widest line); the block itself is then
    // placed in the box.
    float blockW = pangoWidth >= 0 ? FromPango(pangoWidth) : FromPango(logical.width);
    float x = 0;
    if (style.align == TextAlign::Center) x = (boxW - blockW) / 2;
    if (style.align == TextAlign::Right) x = boxW - blockW;
    float h = FromPango(logical.height);
    float y = 0;
    switch (style.valign) {
        case TextVAlign::Top: break;
        case TextVAlign::Middle: y = (boxH - h) / 2; break;
        case TextVAlign::Bottom: y = boxH - h; break;
        case TextVAlign::Midline:
            y = ink.height > 0 ? boxH / 2 - FromPango(ink.y + ink.height / 2) : (boxH - h) / 2;
            break;
    }
    return {x, y};
}

}  // namespace

void RichTextLayout::Draw(cairo_t* cr, float boxW, float boxH, float alpha) {
    EnsureBuilt();
    if (impl_->parsed.text.empty() || alpha <= 0) return;
    if (alpha != impl_->builtAlpha) {
        impl_->builtAlpha = alpha;
        PangoAttrList* attrs = impl_->BuildAttributes(style_, alpha);
        pango_layout_set_attributes(impl_->layout, attrs);
        pango_attr_list_unref(attrs);
    }
    impl_->Extents();
    Vec2 o = Origin(style_, impl_->layout, impl_->ink, impl_->logical, boxW, boxH);
    cairo_save(cr);
    // Runs without a colour of their own carry no colour attribute: they take this source.
    const Color& base = style_.color;
    cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a * alpha);
    cairo_move_to(cr, o.x, o.y);
    pango_cairo_show_layout(cr, impl_->layout);
    cairo_restore(cr);
    if (style_.linkMarkColor.a > 0) DrawLinkMarks(cr, o, alpha);
}

namespace {

// A row of link dots, drawn once per dot size and colour and painted a stretch at a time:
// stroking the dots as a dashed line cost about 90 microseconds a link at phone sizes.
struct DotRow {
    cairo_surface_t* surface = nullptr;
    double centre = 0;  // the first dot's centre, from the row's left and top edges
    double period = 0;  // pixels from one dot to the next
};

constexpr int ROW_DOTS = 64;
constexpr size_t DOT_ROWS = 8;

const DotRow& DotRowFor(double diameter, double period, const Color& c) {
    struct Kept {
        long d, p;
        uint32_t rgba;
        DotRow row;
    };
    static auto& rows = *new std::list<Kept>;  // the most recently used first; never freed
    const long d = std::lround(diameter * 64), pk = std::lround(period * 64);
    const uint32_t rgba = (uint32_t(std::lround(c.r * 255)) << 24) | (uint32_t(std::lround(c.g * 255)) << 16) |
                          (uint32_t(std::lround(c.b * 255)) << 8) | uint32_t(std::lround(c.a * 255));
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it->d == d && it->p == pk && it->rgba == rgba) {
            rows.splice(rows.begin(), rows, it);
            return rows.front().row;
        }
    DotRow row;
    row.centre = 1 + diameter / 2;
    row.period = period;
    const int w = static_cast<int>(std::ceil(2 * row.centre + (ROW_DOTS - 1) * period));
    const int h = static_cast<int>(std::ceil(2 * row.centre));
    row.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(row.surface);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    for (int k = 0; k < ROW_DOTS; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, row.centre + k * period, row.centre, diameter / 2, 0, 2 * M_PI);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(row.surface);
    rows.push_front({d, pk, rgba, row});
    if (rows.size() > DOT_ROWS) {
        cairo_surface_destroy(rows.back().row.surface);
        rows.pop_back();
    }
    return rows.front().row;
}

}  // namespace

// A dotted line under each id-less link, line by line where a link wraps, just below the
// baseline where an underline would sit: round dots a line's thickness across, the first a
// thickness in from the link's start, as far as a thickness short of its end. Each stretch is
// placed on whole pixels, within half a pixel of where the dots would fall.
void RichTextLayout::DrawLinkMarks(cairo_t* cr, Vec2 origin, float alpha) {
    const ParsedMarkup& parsed = impl_->parsed;
    const float thick = std::max(1.5f, style_.fontSize * 0.06f);
    double scale = 1, unused = 0;
    cairo_user_to_device_distance(cr, &scale, &unused);
    scale = std::fabs(scale);
    if (scale <= 0) return;
    const DotRow& row = DotRowFor(thick * scale, (thick * 2.2 + 0.01) * scale, style_.linkMarkColor);
    cairo_save(cr);
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    auto paintStretch = [&](float x0, float x1, float y) {
        double dx0 = x0 + thick, dy = y, dx1 = x1 - thick, ignored = y;
        cairo_matrix_transform_point(&user, &dx0, &dy);
        cairo_matrix_transform_point(&user, &dx1, &ignored);
        const int count = dx1 >= dx0 ? static_cast<int>(std::floor((dx1 - dx0) / row.period + 1e-6)) + 1 : 1;
        const double oy = std::round(dy - row.centre);
        for (int first = 0; first < count; first += ROW_DOTS) {
            const int n = std::min(ROW_DOTS, count - first);
            const double ox = std::round(dx0 + first * row.period - row.centre);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, ox, oy, std::ceil(2 * row.centre + (n - 1) * row.period),
                            cairo_image_surface_get_height(row.surface));
            cairo_set_source_surface(cr, row.surface, ox, oy);
            if (alpha >= 1)
                cairo_fill(cr);
            else {
                cairo_save(cr);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, alpha);
                cairo_restore(cr);
            }
            cairo_set_matrix(cr, &user);
        }
    };
    for (const auto& link : parsed.links) {
        if (!link.id.empty() || link.end <= link.start) continue;
        const int start = static_cast<int>(impl_->TextOfPlain(link.start, true));
        const int end = static_cast<int>(impl_->TextOfPlain(link.end, false));
        PangoLayoutIter* it = pango_layout_get_iter(impl_->layout);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            const int lineStart = line->start_index, lineEnd = line->start_index + line->length;
            if (lineEnd <= start || lineStart >= end) continue;
            const float baseline = FromPango(pango_layout_iter_get_baseline(it));
            int* ranges = nullptr;
            int n = 0;
            pango_layout_line_get_x_ranges(line, std::max(start, lineStart), std::min(end, lineEnd), &ranges, &n);
            const float y = origin.y + baseline + thick * 2.0f;
            for (int i = 0; i < n; ++i)
                // The ranges run from the layout's left edge, not the line's.
                paintStretch(origin.x + FromPango(ranges[2 * i]), origin.x + FromPango(ranges[2 * i + 1]), y);
            g_free(ranges);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }
    cairo_restore(cr);
}

bool RichTextLayout::WarmGlyphs(double scale) {
    EnsureBuilt();
    const std::string& text = impl_->parsed.text;
    if (text.empty()) return false;
    // The characters warmed, each with its font and pixel size.
    static auto& warmed = *new std::unordered_set<uint64_t>;  // never freed
    uint64_t font = std::hash<std::string>()(style_.family);
    font = font * 31 + (style_.bold ? 1 : 0) + (style_.italic ? 2 : 0);
    font = font * 1000003 + static_cast<uint64_t>(std::lround(std::fabs(scale) * style_.fontSize * 16));
    std::vector<uint64_t> fresh;
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::max<size_t>(1, Utf8SequenceLength(text, i));
        uint64_t cp = 0;
        for (size_t k = 0; k < n; ++k) cp = cp << 8 | static_cast<unsigned char>(text[i + k]);
        const uint64_t key = font * 0x9E3779B97F4A7C15ull ^ cp;
        if (!warmed.count(key)) fresh.push_back(key);
        i += n;
    }
    if (fresh.empty()) return false;
    // Each line drawn with its start on one pixel: its run overlaps the surface, so cairo makes
    // every glyph of it, and composites no more than that pixel.
    static cairo_surface_t* const pixel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* scratch = cairo_create(pixel);
    cairo_scale(scratch, scale, scale);
    const int lines = pango_layout_get_line_count(impl_->layout);
    for (int i = 0; i < lines; ++i) {
        cairo_move_to(scratch, 0, 0);
        pango_cairo_show_layout_line(scratch, pango_layout_get_line_readonly(impl_->layout, i));
    }
    cairo_destroy(scratch);
    warmed.insert(fresh.begin(), fresh.end());
    return true;
}

Rect RichTextLayout::InkBounds(float boxW, float boxH) {
    EnsureBuilt();
    if (impl_->parsed.text.empty()) return {0, 0, 0, 0};
    impl_->Extents();
    Vec2 o = Origin(style_, impl_->layout, impl_->ink, impl_->logical, boxW, boxH);
    const PangoRectangle& ink = impl_->ink;
    const PangoRectangle& logical = impl_->logical;
    float x0 = FromPango(std::min(ink.x, logical.x)), y0 = FromPango(std::min(ink.y, logical.y));
    float x1 = FromPango(std::max(ink.x + ink.width, logical.x + logical.width));
    float y1 = FromPango(std::max(ink.y + ink.height, logical.y + logical.height));
    // Lines aligned inside the wrap width start right of the logical rect's left edge, never
    // left of the block: the block's own width bounds them too.
    int wrap = pango_layout_get_width(impl_->layout);
    if (wrap >= 0) x1 = std::max(x1, FromPango(wrap));
    const float pad = 2 + style_.fontSize * 0.25f;
    return {o.x + x0 - pad, o.y + y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

std::optional<LinkHit> RichTextLayout::LinkAt(Vec2 p, float boxW, float boxH) {
    EnsureBuilt();
    const ParsedMarkup& parsed = impl_->parsed;
    if (parsed.links.empty()) return std::nullopt;
    impl_->Extents();
    Vec2 o = Origin(style_, impl_->layout, impl_->ink, impl_->logical, boxW, boxH);
    int index = 0, trailing = 0;
    // Pango clamps points outside the text to the nearest character: only "inside" is a hit.
    if (!pango_layout_xy_to_index(impl_->layout, ToPango(p.x - o.x), ToPango(p.y - o.y), &index,
                                  &trailing)) {
        return std::nullopt;
    }
    size_t at = impl_->PlainOfText(static_cast<size_t>(index));
    // Nested links: the innermost one (the latest to start) wins.
    const TextLinkSpan* best = nullptr;
    for (const auto& link : parsed.links) {
        if (link.start <= at && at < link.end && (!best || link.start >= best->start)) {
            best = &link;
        }
    }
    if (!best) return std::nullopt;
    return LinkHit{best->id, parsed.plain.substr(best->start, best->end - best->start)};
}

std::optional<Rect> RichTextLayout::FindPlain(const std::string& needle, float boxW, float boxH) {
    if (needle.empty()) return std::nullopt;
    EnsureBuilt();
    const ParsedMarkup& parsed = impl_->parsed;
    size_t found = parsed.plain.find(needle);
    if (found == std::string::npos) return std::nullopt;
    size_t start = impl_->TextOfPlain(found, true);
    size_t end = std::max(start, impl_->TextOfPlain(found + needle.size(), false));
    impl_->Extents();
    Vec2 o = Origin(style_, impl_->layout, impl_->ink, impl_->logical, boxW, boxH);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    const char* text = parsed.text.c_str();
    for (size_t i = start; i < end;) {
        PangoRectangle r;
        pango_layout_index_to_pos(impl_->layout, static_cast<int>(i), &r);
        int left = std::min(r.x, r.x + r.width), right = std::max(r.x, r.x + r.width);
        if (!any) {
            x0 = left, y0 = r.y, x1 = right, y1 = r.y + r.height;
            any = true;
        } else {
            x0 = std::min(x0, left), y0 = std::min(y0, r.y);
            x1 = std::max(x1, right), y1 = std::max(y1, r.y + r.height);
        }
        i = static_cast<size_t>(g_utf8_next_char(text + i) - text);
    }
    if (!any) return std::nullopt;
    return Rect{o.x + FromPango(x0), o.y + FromPango(y0), FromPango(x1 - x0), FromPango(y1 - y0)};
}

std::optional<Rect> RichTextLayout::InkRect(float boxW, float boxH) {
    EnsureBuilt();
    if (impl_->parsed.text.empty()) return std::nullopt;
    impl_->Extents();
    const PangoRectangle& ink = impl_->ink;
    if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
    Vec2 o = Origin(style_, impl_->layout, impl_->ink, impl_->logical, boxW, boxH);
    return Rect{o.x + FromPango(ink.x), o.y + FromPango(ink.y), FromPango(ink.width), FromPango(ink.height)};
}

}  // namespace engine
