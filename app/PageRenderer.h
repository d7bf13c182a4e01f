// PageRenderer: the Controller's page rendering, entry screens and template theming, kept
// apart so that Controller.cpp stays about navigation. It has no state of its own: it is made
// on the spot around the Controller whose columns, templates and tables it uses.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <pugixml.hpp>

namespace engine { class VerticalLayoutGroup; class RichText; }
class Controller;

class PageRenderer {
public:
    explicit PageRenderer(Controller& controller) : c(controller) {}

    // All text inside a node, joined; the "#text", "#comment", ... or element name of a node.
    static std::string InnerText(pugi::xml_node node);
    static std::string LocalName(pugi::xml_node node);

    void RenderPage(pugi::xml_node pageNode, engine::VerticalLayoutGroup* layout, int32_t pageNum, bool offscreen);
    void RenderText(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderHeader(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderSubheader(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderChapterList(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderHand(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderAuction(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderDeal(pugi::xml_node node, engine::VerticalLayoutGroup* layout, bool offscreen);
    void RenderHandDiagram(pugi::xml_node node, engine::VerticalLayoutGroup* layout);
    void RenderQuiz(pugi::xml_node node, engine::VerticalLayoutGroup* layout, int32_t seed);
    void RenderChapterButton(const std::string& label, const std::optional<std::string>& subtitle,
                             const std::string& internalName, int32_t firstPage,
                             engine::VerticalLayoutGroup* chapterLayout, float progress);
    void RemoveAllChildrenFromLayouts();
    void PadLayout();
    void UnpadLayout();

    void RenderHomePage();
    void RenderLessonList();
    void RenderPracticeDeals();
    void RenderLessonButton(const std::optional<std::string>& subtitle, const std::string& title,
                            const std::string& description, const std::string& path, bool comingSoon,
                            engine::VerticalLayoutGroup* lessonLayout);

    // The dark-mode label, the background, the templates and the navigation buttons.
    void ApplyTheme();

private:
    void RenderNode(pugi::xml_node node, const std::string& name, engine::VerticalLayoutGroup* layout,
                    int32_t pageNum, bool offscreen);
    engine::RichText* AddLabel(const engine::RichText* labelTemplate, const std::string& text,
                               engine::VerticalLayoutGroup* layout);
    Controller& c;
};
