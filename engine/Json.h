// Minimal JSON: a streaming writer (scene dump, preference file, headless output) and a
// small DOM reader (preference file). Numbers keep the int/float distinction: an integer is
// written without a decimal point, a float always with one.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(bool pretty = false) : pretty_(pretty) {}
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const std::string& key);
    JsonWriter& String(const std::string& value);
    JsonWriter& Int(int64_t value);
    JsonWriter& Float(double value);  // always with a decimal point; NaN/inf written as null
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    const std::string& str() const { return out_; }
    static std::string Escape(const std::string& s);  // quoted JSON string literal

private:
    void BeforeValue();
    void Newline();
    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
    bool pretty_;
};

// Parsed JSON value.
struct JsonValue {
    // Declared so clang with libstdc++ does not recurse into pair<string, JsonValue> while
    // JsonValue is still incomplete.
    JsonValue() = default;
    enum class Type { Null, Bool, Int, Float, String, Array, Object } type = Type::Null;
    bool b = false;
    int64_t i = 0;
    double f = 0;
    std::string s;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;  // in file order
};

// Parses a whole document; throws std::runtime_error with the byte offset on bad input.
// Nesting deeper than 64 levels is rejected (hostile files must not blow the stack).
JsonValue ParseJson(const std::string& text);

}  // namespace engine
