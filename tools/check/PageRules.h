// PageRules: the catalogs, every lesson and deal-set folder, and every page in them, with
// each page element checked the way its renderer will read it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "app/QuizOption.h"
#include "engine/Resources.h"
#include "tools/check/CheckedDeal.h"
#include "tools/check/SourceDocument.h"

class Findings;
class MarkupRules;

class PageRules {
public:
    using Loader = std::function<std::unique_ptr<SourceDocument>(const std::string&)>;
    struct Tables {
        const std::vector<CheckedDeal>& records;
        const std::map<std::string, std::size_t>& deals;
        const std::map<std::string, std::size_t>& diagrams;
    };

    PageRules(const engine::Resources& resources, Findings& findings, const MarkupRules& markup,
              Tables tables, Loader load);

    // A catalog ("lessons/lessons") and every folder its entries name under folderRoot.
    void CheckCatalog(const std::string& catalogPath, const std::string& folderRoot);
    // A quiz element on a page or in a hand-diagram comment; what names it in messages.
    void CheckQuiz(const SourceDocument& doc, pugi::xml_node quiz, const std::string& what);
    // One text in lesson markup.
    void CheckMarkup(const SourceDocument& doc, pugi::xml_node at, const std::string& text,
                     const std::string& what);

private:
    // The quizzes of one page, kept to replay where their good options will show.
    struct PageQuizzes {
        std::optional<std::string> biddingStyle;
        std::vector<std::vector<QuizOption>> quizzes;  // page quizzes, options in file order
        std::vector<int> diagramPositions;             // shown good positions in its diagrams
    };
    struct Folder {
        std::string path;                   // "lessons/" + the entry's path
        std::vector<std::string> chapters;  // chapter document names, in listing order
        std::string mainPath;               // the main document, relative to the resources
        std::vector<PageQuizzes> pages;     // main page first, then every chapter page in order
    };

    void CheckFolder(const SourceDocument& catalog, pugi::xml_node entry, const std::string& folder);
    void CheckChapter(Folder& folder, const std::string& name);
    void CheckPage(const SourceDocument& doc, pugi::xml_node page, Folder& folder);
    // Warns when most of a lesson's quizzes show the good option at one place, per style.
    void CheckQuizPlacement(const Folder& folder);
    void CheckChapterList(const SourceDocument& doc, pugi::xml_node list, const Folder& folder);
    void CheckHand(const SourceDocument& doc, pugi::xml_node hand);
    void CheckAuction(const SourceDocument& doc, pugi::xml_node auction);
    // The deal a Deal or PlayDeal names by its id, with `what` set to the element and that id
    // for the caller's findings; nullptr once a missing id or an unknown deal is reported.
    const CheckedDeal* NamedDeal(const SourceDocument& doc, pugi::xml_node node, std::string& what);
    void CheckDeal(const SourceDocument& doc, pugi::xml_node deal);
    void CheckHandDiagram(const SourceDocument& doc, pugi::xml_node diagram);
    void CheckPlayDeal(const SourceDocument& doc, pugi::xml_node playDeal);

    const engine::Resources& resources_;
    Findings& findings_;
    const MarkupRules& markup_;
    Tables tables_;
    Loader load_;
};
