#include "app/glossary/GlossaryScreen.h"
#include <algorithm>
#include <cctype>
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/TextField.h"

namespace {

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

std::vector<std::string> GlossaryScreen::SortedTerms(const GlossaryPane& pane) {
    std::vector<std::string> terms;
    // A term that opens nothing has no place in the list: one without an entry, and one with
    // capitals that no look-up finds (look-ups use the lower-case form).
    for (const auto& [term, definition] : pane.glossaryTerms) {
        auto found = pane.glossaryTerms.find(Lower(term));
        if (found != pane.glossaryTerms.end() && !found->second.empty() && found->second != "null")
            terms.push_back(term);
    }
    std::stable_sort(terms.begin(), terms.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    return terms;
}

bool GlossaryScreen::Matches(const std::string& term, const std::string& query) {
    return Lower(term).find(Lower(query)) != std::string::npos;
}

bool GlossaryScreen::IsOpen() const { return Shown(screen); }

void GlossaryScreen::Open() {
    GlossaryPane* glossaryPane = renderer ? renderer->glossaryPane : nullptr;
    if (!screen || IsOpen()) return;
    screen->gameObject()->SetActive(true);
    ApplyTheme();
    BuildRows();
    if (searchField) {
        searchField->onValueChanged = {[this](const std::string& query) { Narrow(query); }};
        searchField->SetText("");
        searchField->Focus();
    }
    Narrow("");
    if (list) list->scrollOffset = 0;
    // The pane is drawn in tree order: while the screen is open it hangs above the list.
    if (glossaryPane && paneHost) {
        engine::GameObject* pane = glossaryPane->gameObject();
        paneHome_ = pane->parent();
        pane->SetParent(paneHost);
        pane->SetAsLastSibling();
    }
}

void GlossaryScreen::Close() {
    if (!screen) return;
    GlossaryPane* glossaryPane = renderer ? renderer->glossaryPane : nullptr;
    if (glossaryPane && paneHome_) {
        engine::GameObject* pane = glossaryPane->gameObject();
        pane->SetActive(false);
        pane->SetParent(paneHome_);
        pane->SetAsLastSibling();
        paneHome_ = nullptr;
    }
    // Typing must not go on into a field nobody sees.
    if (engine::Scene* scene = engine::Scene::Current(); scene && scene->focus == searchField) scene->focus = nullptr;
    screen->gameObject()->SetActive(false);
}

void GlossaryScreen::BuildRows() {
    for (engine::GameObject* row : rows_) engine::Destroy(row);
    rows_.clear();
    rowTerms_.clear();
    const GlossaryPane* glossaryPane = renderer ? renderer->glossaryPane : nullptr;
    if (!glossaryPane || !termTemplate || !list || !list->content) return;
    for (const std::string& term : SortedTerms(*glossaryPane)) {
        engine::GameObject* row = engine::Instantiate(termTemplate, list->content);
        row->SetActive(true);
        if (auto* label = row->GetComponentInChildren<engine::RichText>(true)) label->SetText(term);
        if (auto* button = row->GetComponentInChildren<engine::Button>(true))
            button->AddListener([this, term] { ShowTerm(term); });
        rows_.push_back(row);
        rowTerms_.push_back(term);
    }
    if (noMatchText) noMatchText->gameObject()->SetAsLastSibling();
}

void GlossaryScreen::Narrow(const std::string& query) {
    bool any = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool match = Matches(rowTerms_[i], query);
        rows_[i]->SetActive(match);
        any = any || match;
    }
    if (noMatchText) noMatchText->gameObject()->SetActive(!any);
    // A narrower list starts from its top.
    if (list) list->scrollOffset = 0;
}

void GlossaryScreen::ShowTerm(const std::string& term) {
    GlossaryPane* glossaryPane = renderer ? renderer->glossaryPane : nullptr;
    if (glossaryPane && glossaryPane->LoadTerm(term)) glossaryPane->gameObject()->SetActive(true);
}

void GlossaryScreen::ApplyTheme() {
    if (!renderer || !renderer->options) return;
    const GameOptions& o = *renderer->options;
    const bool dark = o.darkMode;
    const engine::Color text = dark ? o.darkModeTextColor : o.lightModeTextColor;
    const engine::ColorBlock& buttons = dark ? o.darkModeButtonColorBlock : o.lightModeButtonColorBlock;
    screen->color = dark ? o.darkModeBackgroundColor : o.lightModeBackgroundColor;
    if (searchBox) searchBox->color = buttons.normalColor;
    if (searchField) {
        searchField->textColor = text;
        // Faded as a hint should be, and still 4.5:1 on the field in either theme.
        searchField->placeholderColor = {text.r, text.g, text.b, 0.72f};
    }
    if (noMatchText) noMatchText->color = {text.r, text.g, text.b, 0.75f};
    if (!termTemplate) return;
    for (auto* label : termTemplate->GetComponentsInChildren<engine::RichText>(true)) label->color = text;
    for (auto* button : termTemplate->GetComponentsInChildren<engine::Button>(true)) button->colors = buttons;
    for (auto* image : termTemplate->GetComponentsInChildren<engine::Image>(true))
        if (image->gameObject()->name == "Separator") image->color = {text.r, text.g, text.b, 0.12f};
}

void GlossaryScreen::Fit(float bar) {
    if (topBar) topBar->rectTransform().sizeDelta.y = bar;
    if (body) {
        body->rect.sizeDelta = {0, -bar};
        body->rect.anchoredPosition = {0, -bar / 2};
    }
}

void GlossaryScreen::RemapReferences(const engine::RefRemap& r) {
    r.Fix(screen), r.Fix(topBar), r.Fix(body), r.Fix(searchBox), r.Fix(searchField), r.Fix(list);
    r.Fix(termTemplate), r.Fix(noMatchText), r.Fix(paneHost);
}
