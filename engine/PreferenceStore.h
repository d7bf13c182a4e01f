// PreferenceStore: the saved state, a key-value store of ints, floats and strings kept in one
// JSON file. Save writes a temporary file beside it, fsyncs it and renames it over the old
// one, so an interrupted save leaves the previous file whole. A damaged file is logged, moved
// aside (to path + ".damaged") and the store starts empty; the user's file is never deleted.
#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    PreferenceStore() = default;                 // in memory only; Save does nothing
    explicit PreferenceStore(std::string path);  // loads the file if it exists

    bool HasKey(const std::string& key) const;
    // A key stored with another type reads as the default, as a missing key does.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file atomically. Returns false (and logs why) when it could not.
    bool Save();

    // The store as one JSON object: ints as JSON integers, floats always with a decimal point.
    std::string ToJson(bool pretty = false) const;
    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }

    // Test hook: when set, Save stops after writing and syncing the temporary file, as if the
    // process died before the rename.
    bool failBeforeRenameForTest = false;

private:
    void Load();
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
