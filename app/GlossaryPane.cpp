#include "app/GlossaryPane.h"
#include <cctype>
#include <set>
#include <stdexcept>
#include <vector>
#include "app/Formatter.h"
#include "app/GameOptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"

namespace {

// Lines end with CR LF, CR or LF, in any mix; empty pieces are kept.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    lines.push_back(line);
    return lines;
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

std::map<std::string, std::string> GlossaryPane::ParseGlossary(const std::string& text,
                                                               std::vector<std::string>* faults) {
    std::map<std::string, std::string> terms;
    auto skip = [faults](const std::string& line) {
        engine::Log::Write(line);
        if (faults) faults->push_back(line);
    };
    int number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        if (line.empty()) continue;
        const std::string where = "Glossary line " + std::to_string(number);
        std::string term, definition;
        if (line[0] == '"') {
            const size_t close = line.find('"', 1);
            if (close == std::string::npos) {
                skip(where + " skipped: the term has no closing quote: " + line);
                continue;
            }
            term = line.substr(1, close - 1);
            // The character after the closing quote is the comma.
            definition = close + 2 <= line.size() ? line.substr(close + 2) : "";
        } else {
            const size_t comma = line.find(',');
            if (comma == std::string::npos) {
                skip(where + " skipped: it has no comma: " + line);
                continue;
            }
            term = line.substr(0, comma);
            definition = line.substr(comma + 1);
        }
        if (!definition.empty() && definition[0] == '"')
            definition = definition.size() >= 2 ? definition.substr(1, definition.size() - 2) : "";
        if (!terms.emplace(term, definition).second)
            skip(where + " skipped: the term " + term + " is defined again; the first definition is kept");
    }
    return terms;
}

void GlossaryPane::Init() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !scene->resources) throw engine::ResourceError("No resources to read the glossary from");
    glossaryTerms = ParseGlossary(scene->resources->LoadText("lessons/glossary"));
}

bool GlossaryPane::LoadTerm(const std::string& requested) {
    std::string term = requested;
    std::set<std::string> visited;
    std::string definition;
    for (;;) {
        const std::string key = Lower(term);
        auto it = glossaryTerms.find(key);
        if (it == glossaryTerms.end()) return false;
        definition = it->second;
        if (definition.empty() || definition == "null") return false;
        if (definition[0] != '>') break;
        // A cross-reference chain that comes back on itself has no entry to show.
        if (!visited.insert(key).second) {
            engine::Log::Write("Glossary cross-references loop at " + term);
            return false;
        }
        term = definition.substr(1);
    }
    std::string body;
    for (size_t i = 0; i < definition.size(); ++i) {
        if (definition[i] == '\\' && i + 1 < definition.size() && definition[i + 1] == 'n') {
            body += '\n';
            ++i;
        } else {
            body += definition[i];
        }
    }
    if (titleText) titleText->SetText(term);
    if (bodyText) {
        bodyText->SetText(body);
        // The scene's one GameOptions, found when needed: the pane can be made before it.
        engine::Scene* scene = engine::Scene::Current();
        Formatter::FormatText(bodyText, scene ? scene->FindObjectOfType<GameOptions>() : nullptr, true, false);
    }
    return true;
}

void GlossaryPane::RemapReferences(const engine::RefRemap& r) {
    r.Fix(titleText);
    r.Fix(bodyText);
}

void GlossaryPane::OnPointerClick(const engine::PointerEventData&) {
    gameObject()->SetActive(false);
}
