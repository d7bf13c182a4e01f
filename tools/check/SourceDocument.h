// SourceDocument: one packaged XML document parsed the way the app parses it (declarations,
// comments and processing instructions kept as nodes), with line numbers for its nodes.
#pragma once
#include <string>
#include <vector>
#include <pugixml.hpp>

class Findings;

class SourceDocument {
public:
    // path: the file's path relative to the resources folder, as findings name it.
    SourceDocument(std::string path, std::string text);

    // Parses the text. On malformed XML, or when the first node is not the root element (the
    // app would then load nothing), reports an error and returns false.
    bool Parse(Findings& findings);

    const std::string& Path() const { return path_; }
    const std::string& Text() const { return text_; }
    pugi::xml_node Root() const { return doc_.first_child(); }
    // 1-based line of a node (for text, of its first visible character).
    int Line(pugi::xml_node node) const;
    int LineAt(std::ptrdiff_t offset) const;

    // The name the app's node dispatch sees: the element name, or "#text", "#comment", ...
    static std::string NodeName(pugi::xml_node node);
    // All text inside an element, joined in document order.
    static std::string InnerText(pugi::xml_node node);

private:
    std::string path_;
    std::string text_;
    std::vector<std::size_t> lineStarts_;
    pugi::xml_document doc_;
};
