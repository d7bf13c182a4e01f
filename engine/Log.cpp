#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct LogState {
    std::vector<std::string> lines;
    bool quiet;
    LogState() {
        const char* env = std::getenv("DOVRETH_QUIET_LOG");
        quiet = env != nullptr && std::strcmp(env, "1") == 0;
    }
};

// Built on first use so the environment is read once, after static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(const std::string& line) {
    LogState& state = State();
    state.lines.push_back(line);
    if (!state.quiet) {
        std::fprintf(stderr, "[log] %s\n", line.c_str());
    }
}

const std::vector<std::string>& Log::Lines() { return State().lines; }

void Log::Clear() { State().lines.clear(); }

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

}  // namespace engine
