// Feeds arbitrary bytes to the preference loader as a file, and to the JSON reader directly.
// Whatever loads must save and reload to the very same store; whatever is refused must be
// set aside with its bytes intact.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace {

// A fresh folder per input, removed when the input is done (libFuzzer may leave without
// running exit handlers).
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dovreth-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    try {
        engine::ParseJson(bytes);
    } catch (const std::runtime_error&) {
    }

    TempFolder folder;
    const std::string path = folder.path() + "/prefs.json";
    const std::string aside = path + ".damaged";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    engine::PreferenceStore store(path);
    if (std::filesystem::exists(aside)) {
        if (!store.values().empty() || std::filesystem::exists(path) || ReadBytes(aside) != bytes) std::abort();
        return 0;
    }
    // Loaded: writing it out and reading it back must give the same keys, types and values.
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << store.ToJson(true);
    }
    engine::PreferenceStore again(path);
    if (std::filesystem::exists(aside) || again.values() != store.values()) std::abort();
    return 0;
}
