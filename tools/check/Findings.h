// Findings: what the checker has to say about the content, one line each, in the order found.
#pragma once
#include <ostream>
#include <string>
#include <vector>

enum class Severity { ERROR, WARNING, NOTE };

class Findings {
public:
    struct Finding {
        Severity severity;
        std::string path;  // relative to the resources folder
        int line;          // 1-based; 0 when the finding is about the whole file
        std::string message;
    };

    void Add(Severity severity, const std::string& path, int line, const std::string& message);
    void Error(const std::string& path, int line, const std::string& message);
    void Warning(const std::string& path, int line, const std::string& message);
    void Note(const std::string& path, int line, const std::string& message);

    int Count(Severity severity) const;
    const std::vector<Finding>& All() const { return findings_; }

    // "path:line: error: message" per finding, then "N errors, N warnings, N notes".
    void Print(std::ostream& out) const;
    static std::string Format(const Finding& finding);

private:
    std::vector<Finding> findings_;
};
