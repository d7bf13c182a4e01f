#include "engine/PreferenceStore.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// Reads the whole file. Returns false with the reason when it exists but cannot be read;
// sets missing when there is nothing at the path.
bool ReadFile(const std::string& path, std::string& out, bool& missing, std::string& reason) {
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
        } else {
            reason = ErrnoText(errno);
        }
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

PreferenceStore::Value ToValue(const std::string& key, const JsonValue& v) {
    switch (v.type) {
        case JsonValue::Type::Int:
            if (v.i < INT_MIN || v.i > INT_MAX) {
                throw std::runtime_error("integer of key \"" + key + "\" is out of range");
            }
            return static_cast<int>(v.i);
        case JsonValue::Type::Float:
            if (std::fabs(v.f) > FLT_MAX) {
                throw std::runtime_error("float of key \"" + key + "\" is out of range");
            }
            return static_cast<float>(v.f);
        case JsonValue::Type::String:
            return v.s;
        default:
            throw std::runtime_error("value of key \"" + key + "\" is not an integer, float or string");
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) { Load(); }

// The user's file is never deleted: whatever cannot be read is moved aside for inspection
// and the app starts from defaults.
void PreferenceStore::Load() {
    values_.clear();
    std::string text;
    bool missing = false;
    std::string reason;
    if (!ReadFile(path_, text, missing, reason)) {
        if (missing) return;
    } else {
        try {
            JsonValue doc = ParseJson(text);
            if (doc.type != JsonValue::Type::Object) throw std::runtime_error("not a JSON object");
            std::map<std::string, Value> loaded;
            for (const auto& [key, value] : doc.object) loaded[key] = ToValue(key, value);
            values_ = std::move(loaded);
            return;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    std::string aside = path_ + ".damaged";
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        Log::Write("Preference file " + path_ + " is damaged (" + reason + "); moved it to " + aside +
                   " and started with defaults");
    } else {
        Log::Write("Preference file " + path_ + " is damaged (" + reason + ") and could not be moved to " +
                   aside + " (" + ErrnoText(errno) + "); started with defaults");
    }
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

// JSON has no NaN or infinity; storing one would make the next load see a damaged file and
// set the whole store aside, so such a value is refused.
void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Write("PreferenceStore: ignored non-finite float for key \"" + key + "\"");
        return;
    }
    values_[key] = value;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

void PreferenceStore::DeleteAll() { values_.clear(); }

std::string PreferenceStore::ToJson(bool pretty) const {
    JsonWriter w(pretty);
    w.BeginObject();
    for (const auto& [key, value] : values_) {
        w.Key(key);
        if (const int* i = std::get_if<int>(&value)) {
            w.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            w.Float(*f);
        } else {
            w.String(std::get<std::string>(value));
        }
    }
    w.EndObject();
    return w.str();
}

// Write beside, sync, rename over, sync the directory: a crash at any point leaves either
// the old file or the new one, never a mix.
bool PreferenceStore::Save() {
    if (path_.empty()) return true;
    auto fail = [this](const std::string& why) {
        Log::Write("Could not save preference file " + path_ + ": " + why);
        return false;
    };
    std::filesystem::path target(path_);
    std::filesystem::path dir = target.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return fail("cannot create folder " + dir.string() + ": " + ec.message());
    }
    std::string tmp = path_ + ".tmp";
    std::string data = ToJson(true) + "\n";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp + ": " + ErrnoText(errno));
    if (!WriteAll(fd, data)) {
        std::string why = "cannot write " + tmp + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::fsync(fd) != 0) {
        std::string why = "cannot sync " + tmp + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::close(fd) != 0) {
        std::string why = "cannot close " + tmp + ": " + ErrnoText(errno);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (failBeforeRenameForTest) return fail("stopped before the rename (test hook)");
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::string why = "cannot rename " + tmp + " over it: " + ErrnoText(errno);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    std::string dirName = dir.empty() ? std::string(".") : dir.string();
    int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("saved, but cannot open folder " + dirName + " to sync it: " + ErrnoText(errno));
    // Some file systems cannot sync a directory (EINVAL); the rename itself has happened.
    if (::fsync(dfd) != 0 && errno != EINVAL) {
        std::string why = "saved, but cannot sync folder " + dirName + ": " + ErrnoText(errno);
        ::close(dfd);
        return fail(why);
    }
    ::close(dfd);
    return true;
}

}  // namespace engine
