/*
 * Gathers findings in the order they are added and turns them into the checker's report. The three
 * severity methods go through Add, and Print counts the stored list again for its last line, so
 * the totals agree with the lines above it.
 */
#include "tools/check/Findings.h"

void Findings::Add(Severity severity, const std::string& path, int line,
                   const std::string& message) {
    findings_.push_back({severity, path, line, message});
}

void Findings::Error(const std::string& path, int line, const std::string& message) {
    Add(Severity::ERROR, path, line, message);
}

void Findings::Warning(const std::string& path, int line, const std::string& message) {
    Add(Severity::WARNING, path, line, message);
}

void Findings::Note(const std::string& path, int line, const std::string& message) {
    Add(Severity::NOTE, path, line, message);
}

int Findings::Count(Severity severity) const {
    int n = 0;
    for (const Finding& f : findings_) n += f.severity == severity ? 1 : 0;
    return n;
}

std::string Findings::Format(const Finding& f) {
    const char* kind = f.severity == Severity::ERROR     ? "error"
                       : f.severity == Severity::WARNING ? "warning"
                                                         : "note";
    std::string where = f.path + ":" + std::to_string(f.line > 0 ? f.line : 1);
    return where + ": " + kind + ": " + f.message;
}

void Findings::Print(std::ostream& out) const {
    for (const Finding& f : findings_) out << Format(f) << "\n";
    out << Count(Severity::ERROR) << " errors, " << Count(Severity::WARNING) << " warnings, "
        << Count(Severity::NOTE) << " notes\n";
}
