/*
 * Checks one piece of lesson text for markers that do not pair up, links with an unknown ID and
 * terms the glossary lacks. Check finds marker positions first, then takes them two at a time as
 * opening and closing. Link and bold text pass through VisibleTerm before the glossary look-up, so
 * the glossary must be loaded by then.
 */
#include "tools/check/MarkupRules.h"
#include <cctype>
#include <vector>
#include "tools/check/Findings.h"
#include "tools/check/Glossary.h"

namespace {

// Positions of a marker, found left to right without overlap, as the formatter finds them.
std::vector<std::size_t> Occurrences(const std::string& text, const std::string& marker) {
    std::vector<std::size_t> at;
    // Searching on from the end of each match makes "***" one marker and "****" two.
    for (std::size_t p = text.find(marker); p != std::string::npos; p = text.find(marker, p + marker.size()))
        at.push_back(p);
    return at;
}

// The visible text of a link as the label hands it to the glossary: markup gone, white space
// collapsed and trimmed.
std::string VisibleTerm(const std::string& raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // On the last character compare sees a single character, so it neither matches nor reads
        // past the end.
        if (raw.compare(i, 2, "__") == 0) {
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(raw[i]))) {
            // White space is added only after a visible character, so none leads and a run becomes
            // one space; the loop below removes one left at the end.
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += raw[i];
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

bool MarkupRules::IsLinkId(const std::string& id) {
    for (const char* known : {"acbl", "baronBarclay", "bbo", "bridgeProblems", "discord", "email",
                              "funbridge", "furtherLearning", "dovreth", "quillaneBridgeMaster"}) {
        if (id == known) return true;
    }
    return false;
}

void MarkupRules::Check(const std::string& text, const std::string& what, const std::string& path,
                        int line, Findings& findings) const {
    const std::vector<std::size_t> bold = Occurrences(text, "**");
    if (bold.size() % 2) findings.Error(path, line, what + ": unpaired \"**\"");
    if (Occurrences(text, "__").size() % 2) findings.Error(path, line, what + ": unpaired \"__\"");
    const std::vector<std::size_t> ticks = Occurrences(text, "`");
    if (ticks.size() % 2) findings.Error(path, line, what + ": unpaired backtick");

    for (std::size_t i = 0; i < ticks.size(); i += 2) {
        const std::size_t open = ticks[i];
        // Without a closing backtick the link is taken to run to the end of the text, so its ID
        // and term are still checked.
        const std::size_t close = i + 1 < ticks.size() ? ticks[i + 1] : text.size();
        const std::size_t bar = text.find('|', open);
        // No bar after this backtick means none for later links either, so one error ends the
        // loop.
        if (bar == std::string::npos) {
            findings.Error(path, line, what + ": link without \"|\" (the formatter fails on it)");
            break;
        }
        // This bar lies outside the link, but a later link may still be well formed, so the loop
        // goes on.
        if (bar > close) {
            findings.Error(path, line, what + ": link without \"|\" before its closing backtick");
            continue;
        }
        // In `|squeeze` the ID between backtick and bar is empty, which makes it a glossary link
        // for "squeeze"; a filled ID must be a known one.
        const std::string id = text.substr(open + 1, bar - open - 1);
        const std::string visible = VisibleTerm(text.substr(bar + 1, close - bar - 1));
        if (!id.empty() && !IsLinkId(id))
            findings.Error(path, line, what + ": unknown link id \"" + id + "\"");
        else if (id.empty() && !glossary_.Lookup(visible))
            findings.Error(path, line, what + ": glossary link \"" + visible +
                                           "\" finds no glossary entry for \"" + Glossary::Lower(visible) + "\"");
    }

    // The bound leaves out an unpaired last marker, already reported above.
    for (std::size_t i = 0; i + 1 < bold.size(); i += 2) {
        const std::string term = VisibleTerm(text.substr(bold[i] + 2, bold[i + 1] - bold[i] - 2));
        if (!glossary_.Lookup(term))
            findings.Note(path, line, "bold term without glossary entry: " + Glossary::Lower(term));
    }
}
