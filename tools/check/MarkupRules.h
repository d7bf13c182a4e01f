// MarkupRules: lesson markup that the formatter and the glossary pane can follow: paired
// bold, italic and link markers, links with a known ID, glossary links that find a term.
#pragma once
#include <string>

class Findings;
class Glossary;

class MarkupRules {
public:
    explicit MarkupRules(const Glossary& glossary) : glossary_(glossary) {}

    // what names the text in messages ("text", "Header", "Quiz option", ...).
    void Check(const std::string& text, const std::string& what, const std::string& path,
               int line, Findings& findings) const;

    static bool IsLinkId(const std::string& id);

private:
    const Glossary& glossary_;
};
