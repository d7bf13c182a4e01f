// Debug log: every line goes to stderr (unless quiet) and into a buffer that tests and the
// headless driver read.
#pragma once
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    static void Write(const std::string& line);
    static const std::vector<std::string>& Lines();
    static void Clear();
    // Quiet: keep the buffer but do not echo to stderr (tests). DOVRETH_QUIET_LOG=1 sets it.
    static void SetQuiet(bool quiet);
};

}  // namespace engine
