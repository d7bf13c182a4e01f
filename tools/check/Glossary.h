// Glossary: the glossary file read the way the glossary pane reads it, for looking up the
// terms that bold text and glossary links name.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

class Findings;

class Glossary {
public:
    struct Entry {
        std::string term;
        std::string definition;
        int line;
    };

    // Cuts the file into terms and definitions; a line the pane could not read, and a term it
    // would never find, are reported under path.
    void Load(const std::string& text, const std::string& path, Findings& findings);
    // Reports cross-references that lead nowhere or round in a circle.
    void CheckCrossReferences(const std::string& path, Findings& findings) const;

    // The definition the pane would show for a term (looked up in lower case, following
    // cross-references), or none.
    std::optional<std::string> Lookup(const std::string& term) const;
    const std::vector<Entry>& Entries() const { return entries_; }

    static std::string Lower(const std::string& text);

private:
    const Entry* Find(const std::string& term) const;

    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> index_;  // term as written -> entry
};
