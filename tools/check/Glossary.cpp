/*
 * Reads glossary text into entries and answers look-ups by lower-cased term. Load must run first:
 * it fills the entry list and an index from each term to its place in that list. A definition
 * starting with ">" names another term, and both Lookup and CheckCrossReferences follow such links
 * with a guard against circles, the first to find a definition, the second to report links that
 * fail.
 */
#include "tools/check/Glossary.h"
#include <algorithm>
#include <cctype>
#include <set>
#include "tools/check/Findings.h"

namespace {

// An entry holding the word null counts as having no definition. Callers test this before they
// read the first character, which an empty definition does not have.
bool IsEmptyDefinition(const std::string& definition) {
    return definition.empty() || definition == "null";
}

}  // namespace

std::string Glossary::Lower(const std::string& text) {
    std::string lower = text;
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // beyond ASCII may have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void Glossary::Load(const std::string& text, const std::string& path, Findings& findings) {
    // Starting with one empty line means text without a line break still gives a line. A break at
    // the end of the text leaves an empty last line, which the loop below skips.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair is one break; counted as two, it would shift the line numbers of all
            // later findings.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int lineNo = static_cast<int>(n + 1);
        if (line.empty()) continue;
        std::string term, definition;
        if (line[0] == '"') {
            std::size_t close = line.find('"', 1);
            if (close == std::string::npos) {
                findings.Error(path, lineNo, "quoted glossary term without a closing quote");
                continue;
            }
            term = line.substr(1, close - 1);
            if (close + 1 < line.size() && line[close + 1] != ',')
                findings.Warning(path, lineNo, "no comma after the quoted term \"" + term +
                                                   "\": the character after the quote is dropped");
            // For "a, b",text with its quotes, close is 5 and the definition starts at 7, past the
            // comma. The length test matters when the quote ends the line: close + 2 is then
            // beyond the end, where substr would throw.
            definition = close + 2 <= line.size() ? line.substr(close + 2) : "";
        } else {
            std::size_t comma = line.find(',');
            if (comma == std::string::npos) {
                findings.Error(path, lineNo, "glossary line without a comma between term and definition");
                continue;
            }
            term = line.substr(0, comma);
            definition = line.substr(comma + 1);
        }
        if (!definition.empty() && definition[0] == '"') {
            if (definition.size() < 2 || definition.back() != '"')
                findings.Warning(path, lineNo, "definition of \"" + term +
                                                   "\" opens a quote that does not end the line; "
                                                   "its first and last characters are dropped");
            // The first and last characters go whether or not the last is a quote; a lone quote
            // leaves an empty definition.
            definition = definition.size() >= 2 ? definition.substr(1, definition.size() - 2) : "";
        }
        // The first definition stays in force. Testing with count keeps index_[term] in the
        // message from inserting a new term.
        if (index_.count(term)) {
            findings.Error(path, lineNo, "glossary term \"" + term + "\" defined twice (first on line " +
                                             std::to_string(entries_[index_[term]].line) + ")");
            continue;
        }
        // Find lowers the term it is given but the index keeps terms as written, so a key with
        // capitals cannot match.
        if (Lower(term) != term)
            findings.Warning(path, lineNo, "glossary term \"" + term +
                                               "\" has capitals: look-ups are lower case, so it is never found");
        else if (!term.empty() && (std::isspace(static_cast<unsigned char>(term.front())) ||
                                   std::isspace(static_cast<unsigned char>(term.back()))))
            findings.Warning(path, lineNo, "glossary term \"" + term +
                                               "\" has white space at an end: it is never found");
        // The size before push_back is the position the new entry gets. Positions stay right when
        // the vector grows, as pointers would not.
        index_[term] = entries_.size();
        entries_.push_back({term, definition, lineNo});
    }
}

const Glossary::Entry* Glossary::Find(const std::string& term) const {
    auto it = index_.find(Lower(term));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::optional<std::string> Glossary::Lookup(const std::string& term) const {
    std::set<std::string> visited;
    std::string current = term;
    // The insert fails on a term already visited, so a circle of links ends the loop and gives no
    // definition.
    while (visited.insert(Lower(current)).second) {
        const Entry* entry = Find(current);
        if (!entry || IsEmptyDefinition(entry->definition)) return std::nullopt;
        if (entry->definition[0] != '>') return entry->definition;
        current = entry->definition.substr(1);
    }
    return std::nullopt;
}

void Glossary::CheckCrossReferences(const std::string& path, Findings& findings) const {
    for (const Entry& start : entries_) {
        if (start.definition.empty() || start.definition[0] != '>') continue;
        std::vector<const Entry*> chain{&start};
        while (true) {
            const Entry* from = chain.back();
            const std::string target = from->definition.substr(1);
            const Entry* next = Find(target);
            if (!next || IsEmptyDefinition(next->definition)) {
                // Only the entry that holds the broken link reports it; entries that reach it
                // through others stay silent.
                if (from == &start)
                    findings.Error(path, start.line, "glossary cross-reference \"" + start.term +
                                                         "\" > \"" + target + "\": no entry for \"" +
                                                         Lower(target) + "\"");
                break;
            }
            auto seen = std::find(chain.begin(), chain.end(), next);
            if (seen != chain.end()) {
                // Report a circle once, at its first member in the file.
                bool startsHere = seen == chain.begin();
                for (auto it = seen; it != chain.end(); ++it) startsHere = startsHere && (*it)->line >= start.line;
                if (startsHere) {
                    std::string circle;
                    for (auto it = seen; it != chain.end(); ++it) circle += (*it)->term + " > ";
                    findings.Error(path, start.line, "glossary cross-reference cycle: " + circle + next->term);
                }
                break;
            }
            if (next->definition[0] != '>') break;
            chain.push_back(next);
        }
    }
}
