// ScreenCheck, in the order RunAll runs it:
//   1. drawing the frame twice and collecting what is shown
//   2. contrast
//   3. touch targets
//   4. placement: screen edges, bars, overlapping labels, containers
//   5. the cards of a trick
//   6. markup left unformatted
#include "tools/audit/ScreenCheck.h"
#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/OverflowScroll.h"
#include "engine/RichText.h"
#include "engine/RichTextLayout.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;

namespace {

constexpr float EDGE_SLACK = 0.5f;    // canvas units of rounding forgiven at an edge
constexpr float OVERLAP_SLACK = 2.0f; // overlaps thinner than this are anti-aliasing, not faults
constexpr float OVERLAY_ALPHA = 0.3f; // an image at least this opaque that takes taps hides what is under it

std::string Format(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

std::string Size(const Rect& r) { return Format(r.w) + "x" + Format(r.h); }

bool Meets(const Rect& a, const Rect& b, float slack) {
    Rect i = a.Intersect(b);
    return i.w > slack && i.h > slack;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

bool IsAncestor(const GameObject* a, const GameObject* o) {
    for (o = o ? o->parent() : nullptr; o; o = o->parent())
        if (o == a) return true;
    return false;
}

bool Scrolls(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<engine::OverflowScroll>() || o->GetComponent<engine::ScrollRect>()) return true;
    return false;
}

bool OnDisabledButton(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->GetComponent<engine::Button>(); b && !b->interactable) return true;
    return false;
}

// A bar whose face hides what scrolls beneath it.
bool OpaqueBar(const GameObject* bar) {
    auto* face = bar->GetComponent<engine::Image>();
    return face && face->enabled && face->EffectiveColor().a >= 0.95f;
}

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

Color Over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

std::string Excerpt(const std::string& plain) {
    std::string s;
    for (char ch : plain) s += (ch == '\n' || ch == '\t') ? ' ' : ch;
    if (s.size() > 34) {
        size_t cut = 30;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
        s = s.substr(0, cut) + "...";
    }
    return s;
}

bool Blank(const std::string& s) {
    for (char ch : s)
        if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r') return false;
    return true;
}

// Frames of one size follow each other by the thousand: their pixel buffers are kept for the
// next check instead of going back to the system each time.
std::vector<cairo_surface_t*>& SparePictures() {
    static std::vector<cairo_surface_t*> spare;
    return spare;
}

cairo_surface_t* TakePicture(int w, int h) {
    auto& spare = SparePictures();
    while (!spare.empty()) {
        cairo_surface_t* s = spare.back();
        spare.pop_back();
        if (cairo_image_surface_get_width(s) == w && cairo_image_surface_get_height(s) == h) return s;
        cairo_surface_destroy(s);
    }
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

void GiveBack(cairo_surface_t* s) {
    if (!s) return;
    auto& spare = SparePictures();
    if (spare.size() < 2) spare.push_back(s);
    else cairo_surface_destroy(s);
}

}  // namespace

ScreenCheck::ScreenCheck(engine::Scene& scene, std::string where) : scene_(scene), where_(std::move(where)) {}

ScreenCheck::~ScreenCheck() {
    GiveBack(shown_);
    GiveBack(bare_);
}

float ScreenCheck::ContrastRatio(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return static_cast<float>((la + 0.05) / (lb + 0.05));
}

void ScreenCheck::Add(const char* check, const std::string& problem) {
    findings_.push_back({check, where_ + ": " + problem});
}

std::string ScreenCheck::Name(const GameObject* o) { return o ? o->name : "?"; }

std::string ScreenCheck::Name(engine::RichText* t) {
    return "\"" + Excerpt(t->plain()) + "\" (" + Name(t->gameObject()) + ")";
}

// ---- 1. drawing and collecting -----------------------------------------------------------

void ScreenCheck::Render() {
    scene_.Layout();
    const int w = scene_.screenWidth(), h = scene_.screenHeight();
    auto draw = [&](cairo_surface_t*& surface) {
        if (!surface) surface = TakePicture(w, h);
        cairo_t* cr = cairo_create(surface);
        scene_.Draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    };
    draw(shown_);
    // The pixels behind the labels: the same frame with every label switched off.
    std::vector<engine::RichText*> hidden;
    scene_.VisitVisible([&](GameObject* o, const Rect&, const Rect&) {
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<engine::RichText*>(c.get()); t && t->enabled) hidden.push_back(t);
    });
    for (auto* t : hidden) t->enabled = false;
    draw(bare_);
    for (auto* t : hidden) t->enabled = true;
}

void ScreenCheck::Collect() {
    if (collected_) return;
    collected_ = true;
    scene_.Layout();
    scene_.VisitVisible([&](GameObject* o, const Rect& r, const Rect& clip) {
        seen_.push_back({o, r, clip, static_cast<int>(seen_.size())});
    });
    const Rect screen{0, 0, engine::Scene::kCanvasWidth, scene_.canvasHeight()};
    for (const Seen& s : seen_) {
        auto* t = s.object->GetComponent<engine::RichText>();
        if (!t || !t->enabled || t->EffectiveColor().a <= 0.02f || Blank(t->plain())) continue;
        auto ink = t->InkCanvasRect();
        if (!ink) continue;
        Rect shown = ink->Intersect(s.clip).Intersect(screen);
        // Scrolled text passing under an opaque bar shows only beside the bar; a sliver of it
        // cut by the bar's edge is no text to read.
        const float inkHeight = shown.h;
        if (Scrolls(s.object))
            for (const GameObject* bar : bars) {
                auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& b) { return b.object == bar; });
                if (it == seen_.end() || it->order < s.order || !OpaqueBar(bar)) continue;
                const Rect& b = it->rect;
                if (b.y <= EDGE_SLACK) {
                    const float top = std::max(shown.y, b.y + b.h);
                    shown.h = std::max(0.0f, shown.y + shown.h - top);
                    shown.y = top;
                } else {
                    shown.h = std::max(0.0f, std::min(shown.y + shown.h, b.y) - shown.y);
                }
            }
        const float sliver = std::min(inkHeight, t->fontSize() * t->scale) / 2;
        if (shown.w < 1 || shown.h < std::max(1.0f, sliver) || Covered(s, shown)) continue;
        labels_.push_back({t, &s, shown});
    }
}

// Under an opaque panel or a modal overlay drawn later, which takes the taps that land on it.
// The bars do not count: what lies under a bar is a fault of its own.
bool ScreenCheck::Covered(const Seen& s, const Rect& area) const {
    for (size_t i = static_cast<size_t>(s.order) + 1; i < seen_.size(); ++i) {
        const Seen& later = seen_[i];
        if (IsAncestor(later.object, s.object) || IsAncestor(s.object, later.object)) continue;
        if (std::any_of(bars.begin(), bars.end(),
                        [&](const GameObject* b) { return b == later.object || IsAncestor(b, later.object); }))
            continue;
        auto* image = later.object->GetComponent<engine::Image>();
        if (!image || !image->enabled || !image->raycastTarget || image->EffectiveColor().a < OVERLAY_ALPHA) continue;
        if (Inside(area, later.rect.Intersect(later.clip), EDGE_SLACK)) return true;
    }
    return false;
}

Color ScreenCheck::Behind(int px, int py) const {
    const int w = cairo_image_surface_get_width(bare_), h = cairo_image_surface_get_height(bare_);
    px = std::clamp(px, 0, w - 1);
    py = std::clamp(py, 0, h - 1);
    const unsigned char* data = cairo_image_surface_get_data(bare_);
    const uint32_t v = *reinterpret_cast<const uint32_t*>(data + py * cairo_image_surface_get_stride(bare_) + px * 4);
    // The frame starts from opaque black, so every pixel is opaque and unpremultiplied.
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
}

// ---- 2. contrast ---------------------------------------------------------------------------

void ScreenCheck::CheckContrast() {
    if (!bare_) Render();
    Collect();
    for (const Label& l : labels_) {
        engine::RichText* t = l.text;
        // A disabled control's faded label says it cannot be used; WCAG asks no contrast of it.
        if (OnDisabledButton(l.seen->object)) continue;
        const Color tint = t->stateTint;
        // The colours its glyphs are drawn in: the label's own and those of its coloured runs.
        std::vector<Color> colours;
        const engine::ParsedMarkup parsed = engine::ParseMarkup(t->text());
        bool plainRun = parsed.runs.empty();
        for (const auto& run : parsed.runs) {
            if (Blank(parsed.text.substr(run.start, run.end - run.start))) continue;
            // An inline object is a glyph only when it is a sprite; one drawn with tint=0 is
            // white whatever colour surrounds it.
            bool letters = false, whiteSprite = false;
            for (size_t at = run.start; at < run.end; ++at) {
                if (static_cast<unsigned char>(parsed.text[at]) >= 0x80 && (parsed.text[at] & 0xC0) == 0x80) continue;
                auto inl = std::find_if(parsed.inlines.begin(), parsed.inlines.end(),
                                        [&](const engine::ParsedMarkup::Inline& i) { return i.at == at; });
                if (inl == parsed.inlines.end()) letters = letters || (parsed.text[at] != ' ' && parsed.text[at] != '\n');
                else if (inl->isSprite && !inl->tint) whiteSprite = true;
                else if (inl->isSprite) letters = true;
            }
            if (whiteSprite) colours.push_back(Color(1, 1, 1, t->color.a) * tint);
            if (!letters) continue;
            if (!run.hasColor) plainRun = true;
            else colours.push_back(Color(run.color.r, run.color.g, run.color.b, run.color.a * t->color.a) * tint);
        }
        if (plainRun) colours.push_back(t->EffectiveColor());

        // Backgrounds on a grid over the glyphs' box, in screen pixels.
        const engine::Vec2 a = scene_.CanvasToScreen({l.ink.x, l.ink.y});
        const engine::Vec2 b = scene_.CanvasToScreen({l.ink.x + l.ink.w, l.ink.y + l.ink.h});
        // Only whole pixels inside the box: where a bar cuts the text, the pixel row the bar's
        // edge passes through belongs to the bar.
        const int x0 = static_cast<int>(std::ceil(a.x)), y0 = static_cast<int>(std::ceil(a.y));
        const int x1 = std::max(x0, static_cast<int>(std::floor(b.x)) - 1);
        const int y1 = std::max(y0, static_cast<int>(std::floor(b.y)) - 1);
        const int steps = 24;
        std::vector<Color> behind;
        for (int j = 0; j < steps; ++j)
            for (int i = 0; i < steps; ++i)
                behind.push_back(Behind(x0 + static_cast<int>(std::lround((x1 - x0) * (i + 0.5f) / steps)),
                                        y0 + static_cast<int>(std::lround((y1 - y0) * (j + 0.5f) / steps))));
        const float need = t->fontSize() * t->scale >= LARGE_TEXT ? LARGE_CONTRAST : NORMAL_CONTRAST;
        float worst = 100;
        for (const Color& c : colours) {
            std::vector<float> ratios;
            for (const Color& under : behind) ratios.push_back(ContrastRatio(Over(c, under), under));
            // A tenth of the box may sit on an edge or a stripe of something else.
            std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
            worst = std::min(worst, ratios[ratios.size() / 10]);
        }
        if (worst < need) {
            char ratio[64];
            std::snprintf(ratio, sizeof ratio, "%.2f:1, needs %.1f:1", worst, need);
            Add("contrast", "text " + Name(t) + " contrast " + ratio);
        }
    }
}

// ---- 3. touch targets ----------------------------------------------------------------------

void ScreenCheck::CheckTargets() {
    Collect();
    const Rect screen{0, 0, engine::Scene::kCanvasWidth, scene_.canvasHeight()};
    for (const Seen& s : seen_) {
        if (!s.object->GetComponent<engine::Button>()) continue;
        const Rect shown = s.rect.Intersect(s.clip).Intersect(screen);
        if (shown.w < 1 || shown.h < 1) continue;
        // Only what a tap on it reaches: the nearest pointer handler above the top hit.
        GameObject* hit = scene_.RaycastTop({shown.x + shown.w / 2, shown.y + shown.h / 2});
        while (hit) {
            bool handles = false;
            for (auto& c : hit->components()) handles = handles || (c->enabled && c->HandlesPointer());
            if (handles) break;
            hit = hit->parent();
        }
        if (hit != s.object) continue;
        if (s.rect.w < MIN_TARGET || s.rect.h < MIN_TARGET)
            Add("target", "button " + Name(s.object) + " is " + Size(s.rect) + ", needs " + Format(MIN_TARGET) + "x" +
                              Format(MIN_TARGET));
    }
}

// ---- 4. placement --------------------------------------------------------------------------

void ScreenCheck::CheckPlacement() {
    Collect();
    const float height = scene_.canvasHeight();
    const Rect screen{0, 0, engine::Scene::kCanvasWidth, height};

    // What should be seen: shown labels and the buttons that are not hidden under a panel.
    struct Thing {
        const Seen* seen;
        Rect rect;  // inside the clip, not yet cut at the screen
        std::string name;
    };
    std::vector<Thing> things;
    for (const Label& l : labels_) {
        auto ink = l.text->InkCanvasRect();
        things.push_back({l.seen, ink->Intersect(l.seen->clip), "text " + Name(l.text)});
    }
    for (const Seen& s : seen_) {
        if (!s.object->GetComponent<engine::Button>()) continue;
        const Rect r = s.rect.Intersect(s.clip);
        if (r.w < 1 || r.h < 1 || Covered(s, r.Intersect(screen))) continue;
        things.push_back({&s, r, "button " + Name(s.object)});
    }

    for (const Thing& t : things) {
        if (!Meets(t.rect, screen, 0)) continue;  // wholly off screen: a neighbour page, a hidden panel
        const Rect& r = t.rect;
        if (r.x < -EDGE_SLACK || r.x + r.w > screen.w + EDGE_SLACK)
            Add("placement", t.name + " runs off the side of the screen");
        else if (!Scrolls(t.seen->object) && (r.y < -EDGE_SLACK || r.y + r.h > height + EDGE_SLACK))
            Add("placement", t.name + " runs off the " + std::string(r.y < 0 ? "top" : "bottom") + " of the screen");
        for (const GameObject* bar : bars) {
            auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.object == bar; });
            if (it == seen_.end() || Covered(*it, it->rect.Intersect(screen))) continue;
            const GameObject* o = t.seen->object;
            if (o == bar || IsAncestor(bar, o) || IsAncestor(o, bar)) continue;
            // Scrolled content passing under an opaque bar is hidden there and comes back into
            // view as the reader scrolls; through a see-through bar it shows over the controls.
            if (Scrolls(o) && OpaqueBar(bar)) continue;
            if (Meets(r.Intersect(screen), it->rect, OVERLAP_SLACK))
                Add("placement", t.name + " lies under the " + Name(bar));
        }
    }

    for (size_t i = 0; i < labels_.size(); ++i)
        for (size_t j = i + 1; j < labels_.size(); ++j) {
            const GameObject* a = labels_[i].seen->object;
            const GameObject* b = labels_[j].seen->object;
            if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
            if (Meets(labels_[i].ink, labels_[j].ink, OVERLAP_SLACK))
                Add("placement", "text " + Name(labels_[i].text) + " overlaps text " + Name(labels_[j].text));
        }

    // A label is drawn on the nearest panel beneath it: an opaque image on an object above
    // it, or drawn just before it or before one of those objects as their backdrop. Its
    // glyphs must lie on that panel.
    auto panel = [&](const GameObject* o) -> const Seen* {
        auto* image = o->GetComponent<engine::Image>();
        if (!image || !image->enabled || image->EffectiveColor().a < 0.5f) return nullptr;
        auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.object == o; });
        return it == seen_.end() ? nullptr : &*it;
    };
    for (const Label& l : labels_) {
        const Seen* container = nullptr;
        for (const GameObject* o = l.seen->object; o && !container; o = o->parent()) {
            const GameObject* parent = o->parent();
            if (parent)
                for (int i = o->GetSiblingIndex() - 1; i >= 0 && !container; --i) {
                    const Seen* s = panel(parent->GetChild(i));
                    if (s && Meets(s->rect, l.ink, 0)) container = s;
                }
            if (!container && parent) container = panel(parent);
        }
        if (container && !Inside(l.ink, container->rect, 1.5f))
            Add("placement", "text " + Name(l.text) + " spills out of its container " + Name(container->object) + " (" +
                                 Size(container->rect) + ")");
    }
}

// ---- 5. the cards of a trick ----------------------------------------------------------------

void ScreenCheck::CheckCards() {
    for (const auto& trick : tricks)
        for (const TableCard& a : trick)
            for (const TableCard& b : trick) {
                if (&a == &b) continue;
                // The rank and suit sit in the top-left corner: the width of the fan's overlap,
                // the upper half of the card.
                const Rect corner{a.rect.x, a.rect.y, a.rect.w * 34 / 64, a.rect.h / 2};
                if (Meets(corner, b.rect, 1.5f))
                    Add("cards", "the index of " + a.name + " is hidden when " + b.name + " is played after it");
            }
}

// ---- 6. markup --------------------------------------------------------------------------

void ScreenCheck::CheckMarkup() {
    Collect();
    for (const Label& l : labels_) {
        const std::string& plain = l.text->plain();
        // "!C" after a digit, a space or nothing: a suit marker no formatter saw. An
        // exclamation ending a word ("Stop!") is followed by a space, not a suit letter.
        for (size_t at = plain.find('!'); at != std::string::npos; at = plain.find('!', at + 1)) {
            if (at + 1 >= plain.size() || !std::strchr("SHDCshdc", plain[at + 1])) continue;
            if (at > 0 && std::isalpha(static_cast<unsigned char>(plain[at - 1]))) continue;
            Add("markup", "text " + Name(l.text) + " shows the raw suit marker " + plain.substr(at, 2));
            break;
        }
    }
}

void ScreenCheck::RunAll() {
    Render();
    CheckContrast();
    CheckTargets();
    CheckPlacement();
    CheckCards();
    CheckMarkup();
}
