// ParseMarkup: the rich-text tag language into shown text, style runs, inline objects and links.
//
// Sections:
//   1. Values: numbers, colours, tag bodies
//   2. The parser state: one stack per tag kind
//   3. ParseMarkup: one pass over the markup
//
// The parser never fails: anything that is not a well-formed tag is shown as written, and
// invalid UTF-8 becomes U+FFFD so that Pango always receives valid text with the byte offsets
// computed here.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include "engine/RichTextLayout.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Values
// ---------------------------------------------------------------------------------------------

constexpr std::string_view OBJECT_REPLACEMENT = "\xEF\xBF\xBC";  // U+FFFC
constexpr std::string_view REPLACEMENT_CHAR = "\xEF\xBF\xBD";    // U+FFFD
// Indexed by sprite number. These bytes go only into plain, while text gets the object replacement
// character for the same sprite.
constexpr std::string_view SUIT_SYMBOLS[4] = {"\xE2\x99\xA0", "\xE2\x99\xA5", "\xE2\x99\xA6",
                                              "\xE2\x99\xA3"};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// UTF-8 bytes can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A decimal number, optionally signed and fractional; the whole of s must be the number.
bool ParseNumber(std::string_view s, float& out) {
    // std::from_chars takes no leading plus, so one is stripped here; a second one is refused on
    // the next line.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    // Keeps out forms that std::from_chars would accept by itself, such as "1e5", "inf" and "nan".
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsing has to reach the last character: "1.2.3" stops after "1.2" and is refused. out is
    // written only on success.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Digits only, so no sign gets through, and the limit of six keeps v at 999999 or less, which
// cannot overflow an int.
bool ParseIndex(std::string_view s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

struct NamedColor {
    const char* name;
    const char* hex;
};

// Names must be in lower case here, since ParseColor lowers its input before comparing.
const NamedColor NAMED_COLORS[] = {
    {"blue", "#0000FF"},  {"red", "#FF0000"},    {"white", "#FFFFFF"}, {"black", "#000000"},
    {"green", "#00FF00"}, {"yellow", "#FFFF00"}, {"grey", "#808080"},  {"gray", "#808080"},
    {"orange", "#FF8000"}, {"purple", "#A020F0"},
};

bool ParseColor(std::string_view s, Color& out) {
    if (!s.empty() && s.front() == '#') {
        // FromHex takes a C string and a string_view has no terminating NUL, hence the copy.
        std::string hex(s);
        return Color::FromHex(hex.c_str(), out);
    }
    std::string name = Lower(s);
    for (const NamedColor& n : NAMED_COLORS) {
        if (name == n.name) return Color::FromHex(n.hex, out);
    }
    return false;
}

// The body of one tag, between "<" and ">": [/]name[=value] [key=value]...
struct TagBody {
    bool closing = false;
    std::string name;  // lower case
    bool hasValue = false;
    std::string value;
    std::vector<std::pair<std::string, std::string>> attributes;  // keys in lower case
};

// A line break is not a separator, so one straight after a tag name makes the whole tag literal
// text.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Reads "=value" (quoted or bare) at s[i]; i moves past it.
bool ReadValue(std::string_view s, size_t& i, std::string& out) {
    // A quoted value may be empty or contain blanks, a bare one may not be empty: <link="">
    // parses, <link=> does not. There is no escape for a quote, and Run ends the body at the first
    // ">" even inside quotes.
    if (i >= s.size() || s[i] != '=') return false;
    ++i;
    if (i < s.size() && s[i] == '"') {
        size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        out = s.substr(i + 1, close - i - 1);
        i = close + 1;
        return true;
    }
    size_t start = i;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '"') ++i;
    out = s.substr(start, i - start);
    return !out.empty();
}

// Takes letters only. In <b2> the name is "b" and the leftover "2" makes ParseTagBody refuse the
// tag.
bool ReadName(std::string_view s, size_t& i, std::string& out) {
    size_t start = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    out = Lower(s.substr(start, i - start));
    return !out.empty();
}

// Checks syntax only; whether the name exists and its value makes sense is decided later by
// ApplyTag. For "sprite=2 tint=0" it yields name "sprite", value "2" and one attribute, "tint"
// with "0".
bool ParseTagBody(std::string_view s, TagBody& tag) {
    size_t i = 0;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    if (!ReadName(s, i, tag.name)) return false;
    if (i < s.size() && s[i] == '=') {
        tag.hasValue = true;
        if (!ReadValue(s, i, tag.value)) return false;
    }
    while (i < s.size()) {
        // Whatever follows the name or a value must start with a blank, so size=4"x is refused at
        // the quote.
        if (!IsSpace(s[i])) return false;
        while (i < s.size() && IsSpace(s[i])) ++i;
        // Trailing blanks are allowed, as in "<b >".
        if (i == s.size()) break;
        std::pair<std::string, std::string> attr;
        if (!ReadName(s, i, attr.first) || !ReadValue(s, i, attr.second)) return false;
        tag.attributes.push_back(std::move(attr));
    }
    return !tag.closing || (!tag.hasValue && tag.attributes.empty());
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is invalid (NUL counts as invalid:
// Pango cannot take it).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // i must be below s.size(), as the first byte is read without a check.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c == 0) return 0;
    if (c < 0x80) return 1;
    size_t n;
    // Bounds for the second byte only. The special cases below narrow them to refuse overlong
    // forms (after E0 and F0) and values above U+10FFFF (after F4).
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read; a sequence cut off by the end of the
    // string counts as invalid.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// 2. The parser state
// ---------------------------------------------------------------------------------------------

constexpr float MAX_SIZE = 10000;

// Each level already includes the levels around it, so the top of the stack is enough to style a
// run.
struct SizeLevel {
    float size = 0;  // absolute; 0 when relative to the style's size
    float scale = 1;
};

// Each tag kind has its own counter or stack, so tags may overlap without nesting: in
// <b>x<i>y</b>z</i> the z is italic only. A Parser serves one Run, which moves its result out.
class Parser {
public:
    ParsedMarkup Run(std::string_view markup);

private:
    // Returns false when the tag must be shown as written; in that case the parser state and
    // output are unchanged.
    bool ApplyTag(const TagBody& tag);
    bool Open(const TagBody& tag);
    void Close(const std::string& name);
    void AppendText(std::string_view bytes);
    void AppendInline(ParsedMarkup::Inline inl, std::string_view plain);
    ParsedMarkup::Run CurrentStyle() const;

    ParsedMarkup out_;
    // Depths, not flags: in <b><b>x</b>y</b> the y is still bold.
    int bold_ = 0, italic_ = 0, underline_ = 0;
    std::vector<Color> colors_;
    std::vector<SizeLevel> sizes_;
    std::vector<Color> marks_;
    // Indexes stay valid when out_.links grows and reallocates, which pointers would not.
    std::vector<size_t> openLinks_;  // indexes into out_.links
};

ParsedMarkup::Run Parser::CurrentStyle() const {
    ParsedMarkup::Run r;
    r.bold = bold_ > 0;
    r.italic = italic_ > 0;
    r.underline = underline_ > 0;
    if (!colors_.empty()) {
        r.hasColor = true;
        r.color = colors_.back();
    }
    if (!sizes_.empty()) {
        r.size = sizes_.back().size;
        r.sizeScale = sizes_.back().scale;
    }
    if (!marks_.empty()) {
        r.hasMark = true;
        r.mark = marks_.back();
    }
    return r;
}

// Ignores the byte range, and compares a colour or mark only when both runs have one.
bool SameStyle(const ParsedMarkup::Run& a, const ParsedMarkup::Run& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color) && a.size == b.size &&
           a.sizeScale == b.sizeScale && a.hasMark == b.hasMark && (!a.hasMark || a.mark == b.mark);
}

// Appends bytes already known to be valid UTF-8, extending the last run when the style is the
// same so that runs stay few.
void Parser::AppendText(std::string_view bytes) {
    if (bytes.empty()) return;
    // The style is read at the time of appending, so text must be appended before the tag that
    // follows it is applied.
    ParsedMarkup::Run style = CurrentStyle();
    size_t start = out_.text.size();
    out_.text += bytes;
    // Tags that enclose nothing leave no trace: "a<b></b>b" gives the single run [0, 2).
    if (!out_.runs.empty() && out_.runs.back().end == start && SameStyle(out_.runs.back(), style)) {
        out_.runs.back().end = out_.text.size();
        return;
    }
    style.start = start;
    style.end = out_.text.size();
    out_.runs.push_back(style);
}

void Parser::AppendInline(ParsedMarkup::Inline inl, std::string_view plain) {
    // Has to be taken before AppendText, which makes text three bytes longer.
    inl.at = out_.text.size();
    AppendText(OBJECT_REPLACEMENT);
    out_.inlines.push_back(inl);
    // text and plain can differ in length, so offsets are not interchangeable: "a<space=5>b" is
    // five bytes in text and two in plain.
    out_.plain += plain;
}

// Every check comes before the first change, so a refused tag has no effect.
bool Parser::Open(const TagBody& tag) {
    const std::string& n = tag.name;
    bool needsValue = n == "color" || n == "size" || n == "space" || n == "sprite" || n == "mark";
    if (needsValue && !tag.hasValue) return false;
    if (n != "sprite" && !tag.attributes.empty()) return false;
    if (n == "b" || n == "i" || n == "u") {
        if (tag.hasValue) return false;
        ++(n == "b" ? bold_ : n == "i" ? italic_ : underline_);
        return true;
    }
    if (n == "color" || n == "mark") {
        Color c;
        if (!ParseColor(tag.value, c)) return false;
        (n == "color" ? colors_ : marks_).push_back(c);
        return true;
    }
    if (n == "size") {
        std::string_view v = tag.value;
        bool relative = !v.empty() && v.back() == '%';
        if (relative) v.remove_suffix(1);
        float value = 0;
        // Zero must be refused, as a size of 0 means "relative to the style" in SizeLevel.
        if (!ParseNumber(v, value) || value <= 0) return false;
        SizeLevel level{value, 1};
        if (relative) {
            // A percentage multiplies what surrounds it. <size=50%> inside <size=40> gives size
            // 20; inside another <size=50%> it leaves size at 0 and gives scale 0.25.
            SizeLevel around = sizes_.empty() ? SizeLevel{} : sizes_.back();
            level = around;
            if (around.size > 0) {
                level.size = around.size * value / 100;
            } else {
                level.scale = around.scale * value / 100;
            }
        }
        // Deep nests of relative sizes must stay finite and non-zero.
        if (level.size > 0) level.size = std::clamp(level.size, 1 / MAX_SIZE, MAX_SIZE);
        level.scale = std::clamp(level.scale, 1 / MAX_SIZE, MAX_SIZE);
        sizes_.push_back(level);
        return true;
    }
    if (n == "space") {
        ParsedMarkup::Inline inl;
        if (!ParseNumber(tag.value, inl.space)) return false;
        AppendInline(inl, {});
        return true;
    }
    if (n == "sprite") {
        ParsedMarkup::Inline inl;
        inl.isSprite = true;
        if (!ParseIndex(tag.value, inl.sprite)) return false;
        for (const auto& [key, value] : tag.attributes) {
            // One unknown key or a value other than 0 or 1 turns the whole tag into literal text.
            // If tint is repeated, the last one wins.
            if (key != "tint" || (value != "0" && value != "1")) return false;
            inl.tint = value == "1";
        }
        // The index cannot be negative, because ParseIndex accepts no sign. Sprites from 4 up add
        // nothing to plain.
        AppendInline(inl, inl.sprite < 4 ? SUIT_SYMBOLS[inl.sprite] : std::string_view{});
        return true;
    }
    if (n == "link") {
        TextLinkSpan span;
        span.id = tag.value;
        // Link offsets count bytes in plain, not text. The end is provisional until Close or the
        // end of Run sets it.
        span.start = span.end = out_.plain.size();
        openLinks_.push_back(out_.links.size());
        out_.links.push_back(std::move(span));
        return true;
    }
    return false;
}

// A closing tag pops the latest open tag of its kind; with none open it does nothing.
void Parser::Close(const std::string& n) {
    if (n == "b" || n == "i" || n == "u") {
        int& count = n == "b" ? bold_ : n == "i" ? italic_ : underline_;
        // Without the guard a stray </b> would take the count to -1, and the next <b> would only
        // bring it back to 0 and show nothing bold.
        if (count > 0) --count;
    } else if (n == "color" || n == "mark" || n == "size") {
        if (n == "size") {
            if (!sizes_.empty()) sizes_.pop_back();
        } else {
            auto& stack = n == "color" ? colors_ : marks_;
            if (!stack.empty()) stack.pop_back();
        }
    } else if (n == "link") {
        if (!openLinks_.empty()) {
            out_.links[openLinks_.back()].end = out_.plain.size();
            openLinks_.pop_back();
        }
    }
}

// space and sprite enclose nothing, so </space> and </sprite> are shown as written.
bool IsClosable(const std::string& n) {
    return n == "b" || n == "i" || n == "u" || n == "color" || n == "size" || n == "mark" ||
           n == "link";
}

bool Parser::ApplyTag(const TagBody& tag) {
    if (tag.closing) {
        if (!IsClosable(tag.name)) return false;
        // A closing tag with nothing open is still consumed, not shown.
        Close(tag.name);
        return true;
    }
    return Open(tag);
}

// ---------------------------------------------------------------------------------------------
// 3. ParseMarkup
// ---------------------------------------------------------------------------------------------

ParsedMarkup Parser::Run(std::string_view m) {
    size_t i = 0;
    size_t textStart = 0;  // start of the pending stretch of literal text
    // Copies the pending stretch to both text and plain. It does not move textStart; a caller that
    // goes on parsing must, or the stretch would be added twice.
    auto flush = [&](size_t end) {
        AppendText(m.substr(textStart, end - textStart));
        out_.plain += m.substr(textStart, end - textStart);
    };
    while (i < m.size()) {
        char c = m[i];
        if (c == '<') {
            // A tag body holds no "<": at a second "<" the first one is plain text.
            size_t close = i + 1;
            while (close < m.size() && m[close] != '>' && m[close] != '<') ++close;
            TagBody tag;
            if (close < m.size() && m[close] == '>' &&
                ParseTagBody(m.substr(i + 1, close - i - 1), tag)) {
                // The flush comes before ApplyTag so that earlier text keeps the style it was
                // written under, and links and inline objects get correct offsets.
                flush(i);
                if (ApplyTag(tag)) {
                    i = close + 1;
                    textStart = i;
                    continue;
                }
                // Well formed but refused: the text before it is already out, so the new stretch
                // starts at the "<" itself. For "a<foo>b", "a" is appended first and "<foo>b"
                // later.
                textStart = i;
            }
            ++i;
            continue;
        }
        size_t n = Utf8SequenceLength(m, i);
        if (n == 0) {
            flush(i);
            AppendText(REPLACEMENT_CHAR);
            out_.plain += REPLACEMENT_CHAR;
            // Skips a single byte, so each invalid byte gets its own U+FFFD: a three-byte sequence
            // cut off after two bytes gives two.
            textStart = ++i;
            continue;
        }
        i += n;
    }
    flush(m.size());
    // Links never closed run to the end of the text, so this must follow the last flush.
    for (size_t index : openLinks_) out_.links[index].end = out_.plain.size();
    return std::move(out_);
}

}  // namespace

ParsedMarkup ParseMarkup(const std::string& markup) { return Parser().Run(markup); }

}  // namespace engine
