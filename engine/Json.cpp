#include "engine/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace engine {

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    bool empty = first_.empty() || first_.back();
    if (!first_.empty()) first_.pop_back();
    if (!empty) Newline();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    bool empty = first_.empty() || first_.back();
    if (!first_.empty()) first_.pop_back();
    if (!empty) Newline();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& key) {
    BeforeValue();
    out_ += Escape(key);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(const std::string& value) {
    BeforeValue();
    out_ += Escape(value);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

// A value that is exactly a float (the engine's own type) is written in the shortest form
// that reads back as that float, so 0.1f appears as 0.1 rather than 0.10000000149011612;
// any other double gets its own shortest round-trip form. The reader goes through double,
// and for a rare float (7.038531e-26) the float-shortest text rounds twice to a neighbour,
// so that text is checked and the double form used instead. std::to_chars is locale-free
// and exact, so the text is the same everywhere.
JsonWriter& JsonWriter::Float(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char buf[64];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    float narrow = static_cast<float>(value);
    if (static_cast<double>(narrow) == value) {
        char shortBuf[64];
        std::to_chars_result shortEnd = std::to_chars(shortBuf, shortBuf + sizeof shortBuf, narrow);
        double reread = 0;
        std::from_chars(shortBuf, shortEnd.ptr, reread);
        if (static_cast<float>(reread) == narrow) {
            std::copy(shortBuf, shortEnd.ptr, buf);
            r.ptr = buf + (shortEnd.ptr - shortBuf);
        }
    }
    std::string text(buf, r.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out_ += text;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

std::string JsonWriter::Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    Newline();
}

void JsonWriter::Newline() {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(2 * first_.size(), ' ');
}

namespace {

constexpr int MAX_DEPTH = 64;

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    JsonValue Document() {
        SkipSpace();
        JsonValue v = Value(0);
        SkipSpace();
        if (pos_ != text_.size()) Fail("unexpected text after the document");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { FailAt(pos_, what); }
    [[noreturn]] void FailAt(size_t at, const std::string& what) const {
        throw std::runtime_error("Invalid JSON at byte " + std::to_string(at) + ": " + what);
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void SkipSpace() {
        while (!AtEnd()) {
            char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }

    void Expect(char c) {
        if (AtEnd() || text_[pos_] != c) Fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    void Literal(const char* word) {
        size_t start = pos_;
        for (const char* p = word; *p; ++p) {
            if (AtEnd() || text_[pos_] != *p) FailAt(start, "invalid literal");
            ++pos_;
        }
    }

    JsonValue Value(int depth) {
        if (AtEnd()) Fail("unexpected end of input");
        JsonValue v;
        switch (text_[pos_]) {
            case '{': return Object(depth + 1);
            case '[': return Array(depth + 1);
            case '"':
                v.type = JsonValue::Type::String;
                v.s = StringLiteral();
                return v;
            case 't':
                Literal("true");
                v.type = JsonValue::Type::Bool;
                v.b = true;
                return v;
            case 'f':
                Literal("false");
                v.type = JsonValue::Type::Bool;
                return v;
            case 'n':
                Literal("null");
                return v;
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return Number();
                Fail("unexpected character");
        }
    }

    JsonValue Object(int depth) {
        if (depth > MAX_DEPTH) Fail("nesting deeper than 64 levels");
        ++pos_;
        JsonValue v;
        v.type = JsonValue::Type::Object;
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return v;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') Fail("expected a string key");
            std::string key = StringLiteral();
            SkipSpace();
            Expect(':');
            SkipSpace();
            v.object.emplace_back(std::move(key), Value(depth));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            Expect('}');
            return v;
        }
    }

    JsonValue Array(int depth) {
        if (depth > MAX_DEPTH) Fail("nesting deeper than 64 levels");
        ++pos_;
        JsonValue v;
        v.type = JsonValue::Type::Array;
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return v;
        }
        for (;;) {
            SkipSpace();
            v.array.push_back(Value(depth));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            Expect(']');
            return v;
        }
    }

    unsigned Hex4() {
        if (text_.size() - pos_ < 4) Fail("truncated \\u escape");
        unsigned code = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text_[pos_];
            unsigned digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else Fail("invalid hex digit in \\u escape");
            code = code * 16 + digit;
            ++pos_;
        }
        return code;
    }

    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::string StringLiteral() {
        size_t start = pos_;
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            if (AtEnd()) FailAt(start, "unterminated string");
            unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20) Fail("control character in string");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            size_t escapeAt = pos_;
            ++pos_;
            if (AtEnd()) FailAt(start, "unterminated string");
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = Hex4();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) FailAt(escapeAt, "unpaired surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (text_.compare(pos_, 2, "\\u") != 0) FailAt(escapeAt, "unpaired surrogate");
                        pos_ += 2;
                        unsigned low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF) FailAt(escapeAt, "unpaired surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: FailAt(escapeAt, "invalid escape");
            }
        }
    }

    size_t Digits() {
        size_t n = 0;
        while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
            ++n;
        }
        return n;
    }

    JsonValue Number() {
        size_t start = pos_;
        if (Peek() == '-') ++pos_;
        if (Peek() == '0') {
            ++pos_;
            if (Peek() >= '0' && Peek() <= '9') FailAt(start, "leading zero in number");
        } else if (Digits() == 0) {
            FailAt(start, "invalid number");
        }
        bool integral = true;
        bool negativeExponent = false;
        if (Peek() == '.') {
            integral = false;
            ++pos_;
            if (Digits() == 0) FailAt(start, "invalid number");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integral = false;
            ++pos_;
            if (Peek() == '+' || Peek() == '-') negativeExponent = text_[pos_++] == '-';
            if (Digits() == 0) FailAt(start, "invalid number");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        JsonValue v;
        if (integral) {
            int64_t i = 0;
            auto r = std::from_chars(first, last, i);
            if (r.ec == std::errc() && r.ptr == last) {
                v.type = JsonValue::Type::Int;
                v.i = i;
                return v;
            }
        }
        double d = 0;
        auto r = std::from_chars(first, last, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small to represent reads as zero; too large is refused rather than made inf.
            if (!negativeExponent) FailAt(start, "number out of range");
            d = *first == '-' ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != last) {
            FailAt(start, "invalid number");
        }
        v.type = JsonValue::Type::Float;
        v.f = d;
        return v;
    }

    const std::string& text_;
    size_t pos_ = 0;
};

}  // namespace

JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace engine
