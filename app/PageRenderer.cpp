#include "app/PageRenderer.h"
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>
#include "app/Auction.h"
#include "app/ChapterButton.h"
#include "app/ContentXml.h"
#include "app/Deal.h"
#include "app/DealManager.h"
#include "app/Formatter.h"
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/Hand.h"
#include "app/HandDiagram.h"
#include "app/HandDiagramManager.h"
#include "app/LessonLibrary.h"
#include "app/Quiz.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "engine/VerticalLayoutGroup.h"
#include "app/play/PlayTable.h"

using engine::GameObject;
using engine::Log;
using engine::VerticalLayoutGroup;

namespace {

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

bool IsAncestorOf(const GameObject* ancestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

void LogInvalid(const std::string& name) { Log::Write("Invalid node type " + name); }

}  // namespace

std::string PageRenderer::LocalName(pugi::xml_node node) {
    switch (node.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata: return "#text";
        case pugi::node_comment: return "#comment";
        case pugi::node_doctype: return "#doctype";
        case pugi::node_declaration: return "xml";
        case pugi::node_element:
        case pugi::node_pi: {
            std::string name = node.name();
            size_t colon = name.find(':');
            return colon == std::string::npos ? name : name.substr(colon + 1);
        }
        default: return "#unknown";
    }
}

// ---- page content -----------------------------------------------------------------------

void PageRenderer::RenderPage(pugi::xml_node pageNode, VerticalLayoutGroup* layout, int32_t pageNum,
                              bool offscreen) {
    if (layout && layout == prevPageLayout) prevHolds = pageNum;
    if (layout && layout == nextPageLayout) nextHolds = pageNum;
    for (pugi::xml_node child : pageNode.children()) {
        const std::string name = LocalName(child);
        // One element's content error must not cost the reader the rest of the page.
        const std::string what = "page " + std::to_string(pageNum) + " element " + name;
        engine::Scene::Guard(what.c_str(), [&] { RenderNode(child, name, layout, pageNum, offscreen); });
    }
}

void PageRenderer::RenderNode(pugi::xml_node node, const std::string& name, VerticalLayoutGroup* layout,
                              int32_t pageNum, bool offscreen) {
    if (name == "#text") RenderText(node, layout);
    else if (name == "Header") RenderHeader(node, layout);
    else if (name == "Subheader") RenderSubheader(node, layout);
    else if (name == "ChapterList") RenderChapterList(node, layout);
    else if (name == "br") return;
    else if (name == "Hand") RenderHand(node, layout);
    else if (name == "Auction") RenderAuction(node, layout);
    else if (name == "Deal") RenderDeal(node, layout, offscreen);
    else if (name == "HandDiagram") RenderHandDiagram(node, layout);
    else if (name == "Quiz") RenderQuiz(node, layout, pageNum);
    else if (name == "PlayDeal") PlayTable::Render(node, layout->gameObject(), dealManager, offscreen);
    else LogInvalid(name);
}

engine::RichText* PageRenderer::AddLabel(const engine::RichText* labelTemplate, const std::string& text,
                                         VerticalLayoutGroup* layout) {
    engine::RichText* label = engine::Instantiate(labelTemplate, layout->gameObject());
    label->SetText(text);
    Formatter::FormatText(label, options, false, true);
    return label;
}

void PageRenderer::RenderText(pugi::xml_node node, VerticalLayoutGroup* layout) {
    AddLabel(textTemplate, node.value(), layout);
}

void PageRenderer::RenderHeader(pugi::xml_node node, VerticalLayoutGroup* layout) {
    AddLabel(headerTemplate, Trim(InnerText(node)), layout);
}

void PageRenderer::RenderSubheader(pugi::xml_node node, VerticalLayoutGroup* layout) {
    AddLabel(subheaderTemplate, Trim(InnerText(node)), layout);
}

void PageRenderer::RenderHand(pugi::xml_node node, VerticalLayoutGroup* layout) {
    Hand::RenderStatic(node, layout->gameObject(), handTemplate);
}

void PageRenderer::RenderAuction(pugi::xml_node node, VerticalLayoutGroup* layout) {
    Auction::Render(node, layout->gameObject(), auctionTemplate, callTemplate->gameObject(), options);
}

void PageRenderer::RenderDeal(pugi::xml_node node, VerticalLayoutGroup* layout, bool offscreen) {
    Deal::Render(node, layout->gameObject(), dealManager, offscreen);
}

void PageRenderer::RenderHandDiagram(pugi::xml_node node, VerticalLayoutGroup* layout) {
    pugi::xml_attribute id = node.attribute("id");
    if (!id) throw std::runtime_error("HandDiagram element has no \"id\" attribute");
    if (!handDiagramManager) throw std::runtime_error("No hand-diagram manager to build hand diagram " + std::string(id.value()));
    HandDiagram* diagram = handDiagramManager->constructHandDiagram(id.value());
    diagram->gameObject()->SetParent(layout->gameObject());
}

void PageRenderer::RenderQuiz(pugi::xml_node node, VerticalLayoutGroup* layout, int32_t seed) {
    Quiz::Build(node, layout->gameObject(), seed, quizTemplate->GetComponent<Quiz>(), optionButtonTemplate,
                rnd);
}

// ---- chapter list -----------------------------------------------------------------------

void PageRenderer::RenderChapterList(pugi::xml_node node, VerticalLayoutGroup* layout) {
    GameObject* list = engine::Instantiate(chapterListTemplate, layout->gameObject());
    // A scroll bar's value 1 is the top of the list: a list taller than the screen opens at its
    // first chapter.
    if (auto* bar = list->GetComponentInChildren<engine::Scrollbar>(true)) bar->SetValue(1);
    auto* inner = list->GetComponentInChildren<VerticalLayoutGroup>(true);
    if (!inner) throw std::runtime_error("The chapter list template has no column for its entries");

    const std::vector<Chapter>& chapters = library->chapters;
    const std::map<std::string, Chapter>& chapterLookup = library->chapterLookup;
    int i = 0;
    for (pugi::xml_node entry : node.children()) {
        if (entry.type() != pugi::node_element) continue;
        const int position = i++;
        // Content errors skip only their own entry; the message counts entries from 1.
        const std::string where = "ChapterList entry " + std::to_string(position + 1) + ": ";
        pugi::xml_attribute label = entry.attribute("label");
        pugi::xml_attribute chapter = entry.attribute("chapter");
        if (!label) {
            Log::Write(where + "missing label");
            continue;
        }
        if (!chapter) {
            Log::Write(where + "missing chapter");
            continue;
        }
        if (static_cast<size_t>(position) + 1 >= chapters.size()) {
            Log::Write(where + "more entries than the lesson has chapters");
            continue;
        }
        std::optional<std::string> subtitle;
        if (pugi::xml_attribute s = entry.attribute("subtitle")) subtitle = s.value();
        const std::string internalName = chapter.value();
        auto found = chapterLookup.find(internalName);
        const int32_t firstPage = found != chapterLookup.end() ? found->second.startPage - 1 : 0;
        RenderChapterButton(label.value(), subtitle, internalName, firstPage, inner,
                            chapters[position + 1].progress);
    }
}

void PageRenderer::RenderChapterButton(const std::string& label, const std::optional<std::string>& subtitle,
                                       const std::string& internalName, int32_t firstPage,
                                       VerticalLayoutGroup* chapterLayout, float progress) {
    ChapterButton* button = engine::Instantiate(chapterButtonTemplate, chapterLayout->gameObject());
    button->StyleForChapter();
    button->SetTitle(label);
    button->SetSubtitle(subtitle);
    if (button->progressBar) button->progressBar->fillAmount = progress;

    int32_t page = firstPage;
    const engine::PreferenceStore* prefs = engine::Scene::Current() ? engine::Scene::Current()->prefs : nullptr;
    const std::string key = ChapterResumeKey(curLesson->value_or(""), internalName);
    if (prefs) {
        auto it = prefs->values().find(key);
        if (it != prefs->values().end() && std::holds_alternative<int>(it->second)) {
            const int resume = std::get<int>(it->second);
            // A resume value below 1 would point into the chapter before.
            if (resume >= 1) page = firstPage + resume - 1;
        }
    }
    // A resume value saved under another bidding style can point past the end of the list.
    const int32_t count = static_cast<int32_t>(library->pages.size());
    if (page >= count) page = firstPage < count ? firstPage : 0;

    engine::Button* clickable = button->button ? button->button : button->gameObject()->GetComponent<engine::Button>();
    if (clickable) clickable->AddListener([open = openPage, page] { open(page); });
}

// ---- clearing and padding ---------------------------------------------------------------

void PageRenderer::RemoveAllChildrenFromLayouts() {
    ++layoutGeneration;
    prevHolds = nextHolds = -1;
    std::vector<const GameObject*> kept;
    for (VerticalLayoutGroup* column : {prevPageLayout, curPageLayout, nextPageLayout})
        if (column) kept.push_back(column->gameObject());
    if (glossaryPane) kept.push_back(glossaryPane->gameObject());

    // Destroys the shown elements under o; the columns and the glossary pane are spared, and
    // so is every element on the way down to one of them.
    std::function<void(GameObject*)> clear = [&](GameObject* o) {
        std::vector<GameObject*> children;
        for (auto& child : o->children()) children.push_back(child.get());
        for (GameObject* child : children) {
            bool isKept = false, holdsKept = false;
            for (const GameObject* k : kept) {
                if (k == child) isKept = true;
                else if (IsAncestorOf(child, k)) holdsKept = true;
            }
            if (isKept || !child->activeSelf()) continue;
            if (holdsKept) clear(child);
            else engine::Destroy(child);
        }
    };
    for (VerticalLayoutGroup* column : {prevPageLayout, curPageLayout, nextPageLayout})
        if (column) clear(column->gameObject());
}

// ---- turning to a built neighbour ------------------------------------------------------

namespace {

// The page's own elements in a column: the active children that are not the other columns
// or the glossary pane (inactive ones are spared by a clearing too).
std::vector<GameObject*> PageElements(VerticalLayoutGroup* column, const std::vector<const GameObject*>& spared) {
    std::vector<GameObject*> out;
    for (auto& child : column->gameObject()->children()) {
        GameObject* o = child.get();
        if (!o->activeSelf() || o->destroyed()) continue;
        if (std::find(spared.begin(), spared.end(), o) != spared.end()) continue;
        out.push_back(o);
    }
    return out;
}

template <class T>
bool Holds(const std::vector<GameObject*>& elements) {
    for (GameObject* o : elements)
        if (o->GetComponentInChildren<T>(true)) return true;
    return false;
}

}  // namespace

bool PageRenderer::TurnToNeighbour(int32_t pageNum, bool forward) {
    VerticalLayoutGroup* from = forward ? nextPageLayout : prevPageLayout;
    VerticalLayoutGroup* other = forward ? prevPageLayout : nextPageLayout;
    if (!curPageLayout || !from || !other) return false;
    if ((forward ? nextHolds : prevHolds) != pageNum) return false;

    std::vector<const GameObject*> spared{prevPageLayout->gameObject(), nextPageLayout->gameObject()};
    if (glossaryPane) spared.push_back(glossaryPane->gameObject());
    const std::vector<GameObject*> incoming = PageElements(from, spared);
    // A tap during a page drag can reach a neighbour's quiz; a fresh build shows it unanswered.
    for (GameObject* o : incoming)
        for (Quiz* q : o->GetComponentsInChildren<Quiz>(true))
            if (q->resultBarComponent && q->resultBarComponent->gameObject()->activeSelf()) return false;

    const int32_t leaving = forward ? pageNum - 1 : pageNum + 1;
    const std::vector<GameObject*> outgoing = PageElements(curPageLayout, spared);
    // Deals run, quizzes are answered and tables played on the page read; a page of text
    // and static hands stays as it was built. The main page is never a neighbour.
    const bool keepOutgoing = leaving > 0 && !Holds<Deal>(outgoing) && !Holds<PlayTable>(outgoing) &&
                              !Holds<Quiz>(outgoing) && !Holds<HandDiagram>(outgoing) &&
                              !Holds<ChapterButton>(outgoing);

    ++layoutGeneration;
    for (GameObject* o : PageElements(other, spared)) engine::Destroy(o);
    if (keepOutgoing) {
        for (GameObject* o : outgoing) o->SetParent(other->gameObject());
    } else {
        for (GameObject* o : outgoing) engine::Destroy(o);
    }
    for (GameObject* o : incoming) {
        o->SetParent(curPageLayout->gameObject());
        for (Deal* d : o->GetComponentsInChildren<Deal>(true)) d->offscreen = false;
        for (PlayTable* t : o->GetComponentsInChildren<PlayTable>(true)) t->offscreen = false;
    }
    (forward ? prevHolds : nextHolds) = keepOutgoing ? leaving : -1;
    (forward ? nextHolds : prevHolds) = -1;
    return true;
}

void PageRenderer::PadLayout() {
    if (!curPageLayout) return;
    curPageLayout->padding = {20, 20, 20, 0};
    curPageLayout->spacing = 20;
}

void PageRenderer::UnpadLayout(float top) {
    if (!curPageLayout) return;
    curPageLayout->padding = {0, 0, top, 0};
    curPageLayout->spacing = 0;
}

void PageRenderer::RemapReferences(const engine::RefRemap& r) {
    r.Fix(curPageLayout), r.Fix(prevPageLayout), r.Fix(nextPageLayout), r.Fix(glossaryPane), r.Fix(options);
    r.Fix(dealManager), r.Fix(handDiagramManager), r.Fix(textTemplate), r.Fix(headerTemplate);
    r.Fix(subheaderTemplate), r.Fix(callTemplate), r.Fix(dealTemplate), r.Fix(auctionTemplate), r.Fix(handTemplate);
    r.Fix(quizTemplate), r.Fix(chapterListTemplate), r.Fix(chapterButtonTemplate), r.Fix(optionButtonTemplate);
}
