// Formatter: lesson markup to rich-text tags.
//
// Contents
//   1. White space (PCRE2, so \s covers the Unicode space separators)
//   2. The three pairing passes (bold, italic, link)
//   3. Suit glyphs and single-string replacements
//   4. FormatText / FormatString: the steps in order
//
// All positions are byte offsets into UTF-8. Every marker is ASCII, so multi-byte characters
// between markers pass through untouched. Each pass builds its output front to back in one
// go: hostile pages (many runs, many markers) cost time in their length, never its square.
#include "app/Formatter.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/GameOptions.h"
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/Utf8.h"

namespace {

// ---- 1. White space ---------------------------------------------------------------------

// A compiled pattern kept for the life of the program. A text with a broken UTF-8 sequence
// passes through: the broken bytes simply never match.
class Pattern {
public:
    explicit Pattern(const char* pattern) {
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                              PCRE2_UTF | PCRE2_UCP, &errorCode,
                              &errorOffset, nullptr);
        if (!code_) throw std::logic_error(std::string("Bad pattern ") + pattern);
    }
    ~Pattern() { pcre2_code_free(code_); }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // Every match replaced by replacement (taken literally).
    std::string ReplaceAll(const std::string& subject, const std::string& replacement) const {
        std::string out;
        out.reserve(subject.size());
        size_t copied = 0;
        for (const auto& [start, end] : Matches(subject)) {
            out.append(subject, copied, start - copied);
            out += replacement;
            copied = end;
        }
        out.append(subject, copied, std::string::npos);
        return out;
    }

    // [start, end) of every match, left to right, in one pass over the text. Left to itself,
    // PCRE2 checks the UTF-8 from each search's start to the end of the subject (with or
    // without its invalid-UTF mode), which made a paragraph of many short runs cost the
    // square of its length. Here the text is cut once into its well-formed stretches, and
    // each is searched with that check turned off; a match never spans broken bytes.
    std::vector<std::pair<size_t, size_t>> Matches(const std::string& subject) const {
        std::vector<std::pair<size_t, size_t>> found;
        pcre2_match_data* match = pcre2_match_data_create_from_pattern(code_, nullptr);
        const size_t n = subject.size();
        for (size_t from = 0; from < n;) {
            size_t to = from;
            for (size_t length; (length = engine::Utf8SequenceLength(subject, to)) > 0;) to += length;
            MatchStretch(subject, from, to, match, found);
            while (to < n && engine::Utf8SequenceLength(subject, to) == 0) ++to;
            from = to;
        }
        pcre2_match_data_free(match);
        return found;
    }

private:
    void MatchStretch(const std::string& subject, size_t from, size_t to, pcre2_match_data* match,
                      std::vector<std::pair<size_t, size_t>>& found) const {
        const auto* stretch = reinterpret_cast<PCRE2_SPTR>(subject.data() + from);
        const size_t length = to - from;
        size_t offset = 0;
        while (offset < length &&
               pcre2_match(code_, stretch, length, offset, PCRE2_NO_UTF_CHECK, match, nullptr) > 0) {
            const PCRE2_SIZE* span = pcre2_get_ovector_pointer(match);
            found.emplace_back(from + span[0], from + span[1]);
            offset = span[1] > span[0] ? span[1] : span[0] + 1;
        }
    }
    pcre2_code* code_ = nullptr;
};

const Pattern& RunPattern() {
    static const Pattern pattern(R"(\s+)");
    return pattern;
}

// The white space the pattern's \s matches among ASCII characters.
bool AsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ---- 2. Pairing passes ------------------------------------------------------------------

// Start offsets of marker in text, left to right; each search resumes after the previous hit.
std::vector<size_t> Occurrences(const std::string& text, const std::string& marker) {
    std::vector<size_t> found;
    for (size_t p = text.find(marker); p != std::string::npos;
         p = text.find(marker, p + marker.size()))
        found.push_back(p);
    return found;
}

// Odd occurrences open, even ones close, purely by order. An unpaired last opening stays open.
// The text is built once, front to back, so the cost grows with its length and no faster.
std::string PairPass(const std::string& text, const std::string& marker,
                     const std::string& opening, const std::string& closing) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    bool open = true;
    for (size_t p : Occurrences(text, marker)) {
        out.append(text, copied, p - copied);
        out += open ? opening : closing;
        copied = p + marker.size();
        open = !open;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// ---- 3. Single-string replacements ------------------------------------------------------

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (size_t p : Occurrences(text, from)) {
        out.append(text, copied, p - copied);
        out += to;
        copied = p + from.size();
    }
    out.append(text, copied, std::string::npos);
    return out;
}

const char* const BULLET = "\xE2\x80\xA2";        // U+2022
const char* const SOFT_HYPHEN = "\xC2\xAD";       // U+00AD

std::string ReplaceSuits(std::string text, const GameOptions& options, bool ignoreDarkMode) {
    const bool dark = options.darkMode && !ignoreDarkMode;
    const std::string spadeTag = Formatter::GetFormatString(options.SuitHex(0, dark), 0);
    const std::string heartTag = Formatter::GetFormatString(options.SuitHex(1, dark), 1);
    const std::string diamondTag = Formatter::GetFormatString(options.SuitHex(2, dark), 2);
    const std::string clubTag = Formatter::GetFormatString(options.SuitHex(3, dark), 3);
    text = ReplaceAll(std::move(text), "!C", clubTag);
    text = ReplaceAll(std::move(text), "!c", clubTag);
    text = ReplaceAll(std::move(text), "!D", diamondTag);
    text = ReplaceAll(std::move(text), "!d", diamondTag);
    text = ReplaceAll(std::move(text), "!H", heartTag);
    text = ReplaceAll(std::move(text), "!h", heartTag);
    text = ReplaceAll(std::move(text), "!S", spadeTag);
    text = ReplaceAll(std::move(text), "!s", spadeTag);
    return text;
}

// ---- 4. The steps -----------------------------------------------------------------------

// Runs the steps in order; store sees the text after each one. A link without its bar is
// logged and ends the run with the text as the italic pass left it.
std::string RunSteps(std::string text, const GameOptions* options, bool ignoreDarkMode,
                     bool collapseWhitespace,
                     const std::function<void(const std::string&)>& store) {
    static const GameOptions defaults;
    const GameOptions& opts = options ? *options : defaults;

    text = Formatter::Trim(text);
    store(text);
    if (collapseWhitespace) {
        text = Formatter::CollapseWhitespace(text);
        store(text);
    }
    text = Formatter::Embolden(text);
    store(text);
    text = Formatter::Italicize(text);
    store(text);
    try {
        text = Formatter::Linkify(text);
    } catch (const std::out_of_range&) {
        engine::Log::Write("Link without '|' in text: " + text);
        return text;
    }
    store(text);
    text = ReplaceAll(std::move(text), "$", BULLET);
    store(text);
    text = ReplaceSuits(std::move(text), opts, ignoreDarkMode);
    store(text);
    text = ReplaceAll(std::move(text), "--", SOFT_HYPHEN);
    store(text);
    return text;
}

}  // namespace

std::string Formatter::SuitGlyphs(std::string text) {
    static const char* const markers[4][2] = {{"!S", "!s"}, {"!H", "!h"}, {"!D", "!d"}, {"!C", "!c"}};
    for (int suit = 0; suit < 4; ++suit)
        for (const char* marker : markers[suit])
            text = ReplaceAll(std::move(text), marker, "<sprite=" + std::to_string(suit) + " tint=1>");
    return text;
}

// The runs are found with the same pattern rather than with \A and \z: around a broken UTF-8
// sequence PCRE2 treats each valid fragment's edges as subject edges.
std::string Formatter::Trim(const std::string& text) {
    // Most texts start and end with ASCII: trimmed here, without the pattern (a page build
    // trims every text). Where an end is not ASCII, it may be Unicode white space, which the
    // pattern knows.
    size_t b = 0, e = text.size();
    while (b < e && AsciiSpace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && AsciiSpace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::string();
    if (static_cast<unsigned char>(text[b]) < 0x80 && static_cast<unsigned char>(text[e - 1]) < 0x80)
        return text.substr(b, e - b);
    const auto runs = RunPattern().Matches(text);
    size_t begin = 0, end = text.size();
    if (!runs.empty() && runs.front().first == 0) begin = runs.front().second;
    if (!runs.empty() && runs.back().second == text.size()) end = runs.back().first;
    return begin < end ? text.substr(begin, end - begin) : std::string();
}

std::string Formatter::CollapseWhitespace(const std::string& text) {
    return RunPattern().ReplaceAll(text, " ");
}

std::string Formatter::Embolden(const std::string& text) {
    return PairPass(text, "**", "<link><b>", "</b></link>");
}

std::string Formatter::Italicize(const std::string& text) {
    return PairPass(text, "__", "<i>", "</i>");
}

// A backtick inside an id belongs to the id. Each bar is searched for from the opening
// backtick on and the text is built front to back, so the pass is linear in the text.
std::string Formatter::Linkify(const std::string& text) {
    static const std::string CLOSING = "</u></b></color></link>";
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    bool open = true;
    for (size_t p; (p = text.find('`', copied)) != std::string::npos; open = !open) {
        out.append(text, copied, p - copied);
        if (!open) {
            out += CLOSING;
            copied = p + 1;
            continue;
        }
        const size_t bar = text.find('|', p);
        if (bar == std::string::npos) throw std::out_of_range("Link without '|' at byte " + std::to_string(p));
        out += "<link=\"";
        out.append(text, p + 1, bar - p - 1);
        out += "\"><color=\"blue\"><b><u>";
        copied = bar + 1;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

std::string Formatter::GetFormatString(const std::string& hexColor, int suitSprite) {
    return "<color=" + hexColor + "><sprite=" + std::to_string(suitSprite) + " tint=1></color>";
}

void Formatter::FormatText(engine::RichText* textComponent, const GameOptions* options,
                           bool ignoreDarkMode, bool collapseWhitespace) {
    if (!textComponent) return;
    RunSteps(textComponent->text(), options, ignoreDarkMode, collapseWhitespace,
             [textComponent](const std::string& step) { textComponent->SetText(step); });
}

std::string Formatter::FormatString(const std::string& text, const GameOptions* options,
                                    bool ignoreDarkMode, bool collapseWhitespace) {
    return RunSteps(text, options, ignoreDarkMode, collapseWhitespace, [](const std::string&) {});
}
