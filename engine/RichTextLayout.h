// RichTextLayout: the rich-text tag language laid out with Pango and drawn with Cairo.
//
// Tags (names in either case, numbers may be fractional or negative):
//   <b> <i> <u> <color=#RRGGBB[AA]> <color="name"> <size=N> <space=N> <sprite=N tint=0|1>
//   <mark=#RRGGBBAA> <link> <link="id">, each with its closing tag (</b>, </color>, ...).
// Anything that does not parse as one of these tags is shown as written. Sprites are inline
// objects drawn from the text sprite sheet (SpriteRegistry::TextSprite(N)), tinted with the
// surrounding colour when tint=1, white when tint=0. <space=N> is horizontal room of N units
// (negative moves the pen back). A soft hyphen (U+00AD) is a break point shown only at a break.
//
// All sizes are canvas units; the layout does not depend on the pixel scale it is drawn at.
// The layout is cached: setters return early when nothing changed and only mark it dirty.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/Math.h"

typedef struct _cairo cairo_t;

namespace engine {

enum class TextAlign { Left, Center, Right };
// Midline: the glyphs' own ink extent is centred in the box, not the font's line box.
enum class TextVAlign { Top, Middle, Bottom, Midline };

struct TextStyle {
    float fontSize = 34;       // canvas units
    Color color;               // base colour of runs without a <color> tag
    bool bold = false;
    bool italic = false;
    float letterSpacing = 0;   // canvas units added between letters
    float lineSpacing = 1.0f;  // multiple of the natural line height
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = true;
    std::string family = "DejaVu Sans";
    // Links without an id get a dotted underline in this colour, so a reader sees they can be
    // tapped; alpha 0 draws none. Drawn over the text, it changes no layout.
    Color linkMarkColor{0, 0, 0, 0};
    bool operator==(const TextStyle&) const = default;
};

// A parsed link: byte range [start, end) in the plain text.
struct TextLinkSpan {
    std::string id;   // empty for <link> without an id
    size_t start = 0, end = 0;
};

struct LinkHit {
    std::string id;
    std::string text;  // the link's visible text (plain)
};

// Result of parsing markup, independent of Pango (so it can be tested and fuzzed alone).
struct ParsedMarkup {
    // Shown text, UTF-8. A sprite is one U+FFFC; a space is one U+FFFC too (zero glyph, own width).
    std::string text;
    struct Run {
        size_t start = 0, end = 0;  // byte range in text
        bool bold = false, italic = false, underline = false;
        bool hasColor = false;
        Color color;
        float size = 0;             // 0: the style's size times sizeScale
        float sizeScale = 1;        // from <size=N%> with no absolute size around it
        bool hasMark = false;
        Color mark;
    };
    std::vector<Run> runs;          // cover text without gaps, in order
    struct Inline {
        size_t at = 0;              // byte offset of its U+FFFC
        bool isSprite = false;      // else a <space>
        int sprite = 0;
        bool tint = true;
        float space = 0;            // width in units for <space>
    };
    std::vector<Inline> inlines;
    std::vector<TextLinkSpan> links;
    // Text as a reader sees it: sprites 0..3 as U+2660 U+2665 U+2666 U+2663, spaces as nothing.
    std::string plain;
};

ParsedMarkup ParseMarkup(const std::string& markup);

class RichTextLayout {
public:
    RichTextLayout();
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&);             // copies markup and style, not the cache
    RichTextLayout& operator=(const RichTextLayout&);

    void SetMarkup(const std::string& markup);
    const std::string& markup() const { return markup_; }
    void SetStyle(const TextStyle& style);
    const TextStyle& style() const { return style_; }
    // Wrap width in units (ignored when the style does not wrap).
    void SetWidth(float width);

    const std::string& Plain();                 // shown text
    Vec2 Size();                                // logical size at the current width
    float PreferredHeight(float width);         // height when wrapped at width
    float PreferredWidth();                     // unwrapped width

    // Draws inside a box of boxW x boxH units whose top-left is cairo's current origin (y down).
    // alpha multiplies every colour.
    void Draw(cairo_t* cr, float boxW, float boxH, float alpha = 1.0f);
    // Box-local rect (top-left origin, y down) that holds every pixel Draw paints: the ink and
    // the line boxes (marks, underlines), with a margin for antialiasing.
    Rect InkBounds(float boxW, float boxH);
    // Link at a point given in box coordinates (top-left origin, y down); none outside glyphs.
    std::optional<LinkHit> LinkAt(Vec2 p, float boxW, float boxH);
    // Box-local rect (top-left origin, y down) of the first occurrence of needle in the plain
    // text, or none.
    std::optional<Rect> FindPlain(const std::string& needle, float boxW, float boxH);
    // Box-local rect (top-left origin, y down) of the drawn glyphs' ink, or none for no text.
    std::optional<Rect> InkRect(float boxW, float boxH);

    // Rasterises the glyphs Draw would paint at scale pixels a unit, painting nothing, where
    // the text holds a character not yet warmed in its font at that size: a page built beside
    // the screen has its glyphs made in a quiet frame, not in the turn that shows it. Returns
    // whether it had any to make.
    bool WarmGlyphs(double scale);

    // A freed text's laid-out layout is kept for a text of the same markup and style built in
    // the same frame or the next, as a page freed by a turn and built again as its neighbour
    // is; a short one (a call, a seat) for longer, the most recent few dozen of them. The
    // scene calls this at the end of each frame; what was kept before the last frame, short
    // texts aside, is let go.
    static void EndFrame();
    static size_t KeptCount();

private:
    void DrawLinkMarks(cairo_t* cr, Vec2 origin, float alpha);
    void EnsureBuilt();
    struct Impl;
    friend struct KeptLayouts;
    std::unique_ptr<Impl> impl_;
    std::string markup_;
    TextStyle style_;
};

}  // namespace engine
