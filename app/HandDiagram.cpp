// HandDiagram, in order: set-up and the per-frame update, the stepping state machine, the
// display of comments, and the text of the four hands.
#include "app/HandDiagram.h"
#include <algorithm>
#include <cctype>
#include "app/ContentXml.h"
#include "app/Formatter.h"
#include "app/GameOptions.h"
#include "app/HandDiagramData.h"
#include "app/Quiz.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/OverflowScroll.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/VerticalLayoutGroup.h"

namespace {

// The trick that holds the p-th card; -1 before the opening lead.
int TrickOfCard(int p) { return p >= 1 ? (p - 1) / 4 : -1; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and the per-frame update

void HandDiagram::Awake() {
    engine::Scene* scene = engine::Scene::Current();
    options = scene ? scene->FindObjectOfType<GameOptions>() : nullptr;
    cardsPlayed = targetCardsPlayed = 0;
    time = 0;
    commentIndex = 0;
    trickQuit = true;
    // The comment sits on the page, not on the diagram's card, so it reads in the page's theme;
    // every theme change rebuilds the page and with it this element.
    if (options && commentText)
        commentText->color = options->darkMode ? options->darkModeTextColor : options->lightModeTextColor;
}

void HandDiagram::Update() {
    engine::Scene* scene = engine::Scene::Current();
    time += scene ? scene->deltaTime : 0;
    if (!data) return;
    const bool atRest = cardsPlayed == targetCardsPlayed;
    const int totalCards = 4 * static_cast<int>(data->tricks.size());
    if (prevButton) prevButton->interactable = atRest && (targetCardsPlayed > 0 || commentIndex > 1);
    if (nextButton)
        nextButton->interactable = atRest && (targetCardsPlayed < totalCards || commentIndex < CommentCount());
    if (cardsPlayed < targetCardsPlayed) {
        if (scene) scene->KeepAnimating();
        trickQuit = false;
        if (time > timePerCard) {
            time = 0;
            SetCardsPlayed(cardsPlayed + 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

int HandDiagram::CommentCount() const { return data ? static_cast<int>(data->comments.size()) : 0; }

void HandDiagram::SetCardsPlayed(int count) {
    cardsPlayed = count;
    UpdateHands(false, false);
    if (commentText) commentText->SetText("");
    shownComment_ = -1;
    if (commentIndex < CommentCount()) {
        const HandDiagramComment& next = data->comments[commentIndex];
        if (next.immediate && next.cardsPlayed == cardsPlayed) {
            DisplayComment(next);
            ++commentIndex;
        }
    }
}

void HandDiagram::StepForward() {
    if (commentIndex == CommentCount()) {
        AdvanceOrCompleteTrick();
        return;
    }
    const HandDiagramComment& comment = data->comments[commentIndex];
    const int n = cardsPlayed;
    const int m = comment.cardsPlayed;
    if (n == m) {
        // A trick completed exactly at the comment is gathered as the comment appears.
        if (n % 4 == 0 && !comment.immediate) trickQuit = true;
        DisplayComment(comment);
        ++commentIndex;
        return;
    }
    if (TrickOfCard(n) == TrickOfCard(m) || (n % 4 == 0 && TrickOfCard(m) == TrickOfCard(n) + 1 && trickQuit)) {
        targetCardsPlayed = m;
        return;
    }
    AdvanceOrCompleteTrick();
}

void HandDiagram::StepBackwardOneStop() {
    const int k = commentIndex;
    if (k == 0) {
        RewindTrick();
        return;
    }
    const int n = cardsPlayed;
    const bool q = trickQuit;
    const int c = (n - 1) / 4;  // truncates toward zero: trick 0 at no cards too
    const HandDiagramComment& a = data->comments[k - 1];
    const int pA = a.cardsPlayed;
    const int trickA = TrickOfCard(pA);

    if (pA == n && !(q && a.immediate)) {
        // Step back past the comment shown last.
        if (k < 2) {
            RewindTrick();
            --commentIndex;
            return;
        }
        const HandDiagramComment& b = data->comments[k - 2];
        const int pB = b.cardsPlayed;
        const int trickB = TrickOfCard(pB);
        if (pB == n) {
            if (q && b.immediate) trickQuit = false;
            DisplayComment(b);
        } else if (trickB == c || (trickB == c - 1 && pB % 4 == 0 && !b.immediate && !q)) {
            trickQuit = trickB == c - 1;
            cardsPlayed = targetCardsPlayed = pB;
            DisplayComment(b);
        } else {
            RewindTrick();
        }
        --commentIndex;
    } else if (pA != n && !q) {
        // Go back to the comment shown last.
        if (trickA == c || (trickA == c - 1 && pA % 4 == 0 && !a.immediate)) {
            trickQuit = trickA == c - 1;
            cardsPlayed = targetCardsPlayed = pA;
            DisplayComment(a);
        } else {
            RewindTrick();
        }
    } else if (trickA == c && pA % 4 == 0) {
        // The gathered trick comes back with the comment that was shown over it.
        trickQuit = false;
        DisplayComment(a);
    } else {
        RewindTrick();
    }
}

void HandDiagram::StepBackward() {
    StepBackwardOneStop();
    // Back at the very start, the rewind's redraw looked at a later comment and left the label
    // empty; the opening comment that appears by itself at 0 cards belongs on screen again, as
    // when the diagram was built.
    if (cardsPlayed == 0 && targetCardsPlayed == 0 && commentIndex == 1 && shownComment_ < 0) {
        const HandDiagramComment& first = data->comments[0];
        if (first.immediate && first.cardsPlayed == 0) DisplayComment(first);
    }
}

void HandDiagram::AdvanceOrCompleteTrick() {
    const int t = targetCardsPlayed;
    if (t == 52) {
        if (trickQuit) return;
    } else if (t % 4 != 0 || trickQuit) {
        trickQuit = false;
        targetCardsPlayed = 4 * (t / 4 + 1);
        return;
    }
    trickQuit = true;
    SetCardsPlayed(cardsPlayed);
}

void HandDiagram::RewindTrick() {
    const int t = targetCardsPlayed;
    if (t == 0) return;
    if (trickQuit) {
        trickQuit = false;
    } else {
        targetCardsPlayed = 4 * ((t - 1) / 4);
        trickQuit = true;
    }
    SetCardsPlayed(targetCardsPlayed);
}

// ---------------------------------------------------------------------------------------------
// Comments

void HandDiagram::DisplayComment(const HandDiagramComment& comment) {
    shownComment_ = static_cast<int>(&comment - data->comments.data());
    if (commentText) {
        commentText->SetText(comment.text);
        Formatter::FormatText(commentText, options, false, true);
    }
    if (quizContainer) {
        std::vector<engine::GameObject*> built;
        for (auto& child : quizContainer->gameObject()->children()) built.push_back(child.get());
        for (engine::GameObject* element : built) engine::Destroy(element);
        if (comment.quiz) {
            if (quizTemplate)
                Quiz::Build(comment.quiz, quizContainer->gameObject(), 0, quizTemplate->GetComponent<Quiz>(),
                            optionButtonTemplate, rnd);
            else
                engine::Log::Write("Hand diagram: no quiz template to build a comment's quiz");
        }
    }
    UpdateHands(comment.showAllHands, comment.showAllCards);
    // A comment or quiz under a diagram low on the page would appear below the screen's edge;
    // the page scrolls it up, keeping the diagram's top in view.
    engine::GameObject* shown = comment.quiz && quizContainer ? quizContainer->gameObject()
                                : commentText                ? commentText->gameObject()
                                                             : nullptr;
    if (shown) engine::OverflowScroll::RevealInColumnOf(gameObject()->parent(), gameObject(), shown);
}

// ---------------------------------------------------------------------------------------------
// The hands

int HandDiagram::LeaderOf(int k) const {
    if (k == 0) return (GetDir(data->declarer) + 1) % 4;
    const auto& tricks = data->tricks;
    if (k - 1 < static_cast<int>(tricks.size())) return GetDir(tricks[k - 1].winner.value_or(""));
    return GetDir("");
}

std::vector<std::string> HandDiagram::CardsOf(int k) const {
    if (k < 0 || k >= static_cast<int>(data->tricks.size())) return {};
    return SplitAtDots(data->tricks[k].trick);
}

void HandDiagram::UpdateHands(bool showAllHands, bool showAllCards) {
    if (!data) return;
    std::string visible = data->visibleHands;
    std::transform(visible.begin(), visible.end(), visible.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    // Seat order West, North, East, South; each seat's partner sits two seats on.
    const char letters[] = {'W', 'N', 'E', 'S'};
    engine::RichText* labels[] = {westText, northText, eastText, southText};
    const std::string* hands[] = {&data->west, &data->north, &data->east, &data->south};
    for (int seat = 0; seat < 4; ++seat) {
        const std::string partner(1, letters[(seat + 2) % 4]);
        const bool shown = showAllHands || visible.find(letters[seat]) != std::string::npos ||
                           (cardsPlayed >= 1 && data->declarer == partner);
        SetText(seat, labels[seat], *hands[seat], shown, showAllCards);
    }
}

void HandDiagram::SetText(int handDir, engine::RichText* textObject, const std::string& handString, bool showHand,
                          bool showAllCards) {
    if (!textObject) return;
    const int n = cardsPlayed;
    textObject->SetText("");
    textObject->SetAlignment(engine::TextAlign::Left);
    textObject->SetVerticalAlignment(engine::TextVAlign::Midline);
    textObject->SetFontSize(22);

    if (!showHand && !showAllCards) {
        // A hand that is not shown shows only its card on the table.
        if (trickQuit) return;
        const int k = (n - 1) / 4;
        const int m = n - 4 * k;
        if (m == 0) return;
        const std::vector<std::string> cards = CardsOf(k);
        if (cards.empty()) return;
        const int leader = LeaderOf(k);
        for (int i = 0; i < m && i < static_cast<int>(cards.size()); ++i) {
            if ((leader + i) % 4 != handDir) continue;
            const std::string& card = cards[i];
            textObject->SetText(GetSuitGlyphText(card.substr(0, 1)) +
                                GetTextForCard(card.empty() ? "" : card.substr(1), true, true));
            textObject->SetAlignment(engine::TextAlign::Center);
            textObject->SetVerticalAlignment(engine::TextVAlign::Middle);
            textObject->SetFontSize(65);
            return;
        }
        return;
    }

    const std::string suits = "SHDC";
    std::vector<std::string> ranks[4];
    const std::vector<std::string> groups = SplitAtDots(handString);
    for (int s = 0; s < 4 && s < static_cast<int>(groups.size()); ++s)
        for (char r : groups[s]) ranks[s].emplace_back(1, r);

    // The trick on the table: the one in progress, or the last completed one until gathered.
    int tableTrick = -1, tableCount = 0;
    if (n % 4 != 0) {
        tableTrick = n / 4;
        tableCount = n % 4;
    } else if (n > 0 && !trickQuit) {
        tableTrick = n / 4 - 1;
        tableCount = 4;
    }

    int tableSuit = -1;
    std::string tableRank;
    if (!showAllCards) {
        const int lastTrick = TrickOfCard(n);
        for (int k = 0; k <= lastTrick; ++k) {
            const std::vector<std::string> cards = CardsOf(k);
            if (cards.empty()) continue;
            const int leader = LeaderOf(k);
            const int played = std::min(4, n - 4 * k);
            for (int i = 0; i < played && i < static_cast<int>(cards.size()); ++i) {
                if ((leader + i) % 4 != handDir || cards[i].empty()) continue;
                const int suit = static_cast<int>(suits.find(static_cast<char>(std::toupper(
                    static_cast<unsigned char>(cards[i][0])))));
                if (suit < 0) continue;  // an unknown suit letter is neither removed nor marked
                const std::string rank = cards[i].substr(1);
                if (k == tableTrick && i < tableCount) {
                    tableSuit = suit;
                    tableRank = rank;
                    continue;
                }
                auto& list = ranks[suit];
                auto found = std::find(list.begin(), list.end(), rank);
                if (found != list.end()) list.erase(found);
            }
        }
    }

    const char* before[] = {"<space=2.2>", "\n<space=1.3>", "\n<space=2.4>", "\n"};
    const char* after[] = {"<space=1.3>", "<space=0.55>", "<space=1.2>", ""};
    std::string text;
    for (int s = 0; s < 4; ++s) {
        text += before[s];
        text += GetSuitGlyphText(std::string(1, suits[s]));
        text += after[s];
        for (const std::string& r : ranks[s]) text += GetTextForCard(r, s == tableSuit && r == tableRank, false);
    }
    textObject->SetText(text);
}

std::string HandDiagram::GetSuitGlyphText(const std::string& suit) const {
    // The diagram's card follows the theme, so its suits take that theme's palette.
    static const GameOptions defaults;
    const GameOptions& o = options ? *options : defaults;
    const int sprite = suit == "H" ? 1 : suit == "D" ? 2 : suit == "C" ? 3 : 0;
    return Formatter::GetFormatString(o.SuitHex(sprite, o.darkMode), sprite);
}

std::string HandDiagram::GetTextForCard(const std::string& card, bool highlight, bool standalone) {
    const std::string p = standalone ? "10" : "5";
    const std::string rank = card == "T" ? "10" : card;
    if (!highlight) return " " + rank;
    return " <b><space=-" + p + "><mark=#00800033><size=1>.</size><space=" + p + ">" + rank + "<space=" + p +
           "><size=1>.</size></mark><space=-" + p + "></b>";
}

int HandDiagram::GetDir(const std::string& dir) {
    if (dir == "W") return WEST;
    if (dir == "N") return NORTH;
    if (dir == "E") return EAST;
    if (dir == "S") return SOUTH;
    // The loader has reported the letter once; a redraw must not report it again.
    return SOUTH;
}

// ---------------------------------------------------------------------------------------------
// Copies and the dump

void HandDiagram::RemapReferences(const engine::RefRemap& r) {
    r.Fix(northText);
    r.Fix(southText);
    r.Fix(eastText);
    r.Fix(westText);
    r.Fix(commentText);
    r.Fix(quizContainer);
    r.Fix(prevButton);
    r.Fix(nextButton);
    r.Fix(quizTemplate);
    r.Fix(optionButtonTemplate);
    r.Fix(options);
}

void HandDiagram::Dump(engine::JsonWriter& w) const {
    w.Key("cardsPlayed").Int(cardsPlayed);
    w.Key("targetCardsPlayed").Int(targetCardsPlayed);
    w.Key("commentIndex").Int(commentIndex);
    w.Key("trickQuit").Bool(trickQuit);
}
