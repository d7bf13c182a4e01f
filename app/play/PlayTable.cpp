// PlayTable, in the order the element lives: rendering, the per-frame update, the reader's
// controls, the end of the deal and the saved best, and what the driver reads.
#include "app/play/PlayTable.h"
#include <pugixml.hpp>
#include <algorithm>
#include <stdexcept>
#include "app/ContentXml.h"
#include "app/Deal.h"
#include "app/DealData.h"
#include "app/DealManager.h"
#include "app/Formatter.h"
#include "app/GameOptions.h"
#include "app/play/PlaySolver.h"
#include "app/play/PlayTexts.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/OverflowScroll.h"
#include "engine/PreferenceStore.h"
#include "engine/RichText.h"
#include "engine/Scene.h"

namespace {

const std::string STRAINS = "SHDCN";

std::vector<Card> RecordedPlay(const DealData& record) {
    std::vector<Card> out;
    for (const Trick& t : record.tricks)
        for (const std::string& piece : SplitAtDots(t.trick)) {
            std::optional<Card> c = Card::Parse(piece);
            if (!c) return out;  // the record's play ends at its first card that is not one
            out.push_back(*c);
        }
    return out;
}

void SetLabel(engine::RichText* label, const std::string& text, const GameOptions* options, bool keepLines = false) {
    if (!label) return;
    label->SetText(text);
    Formatter::FormatText(label, options, false, !keepLines);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rendering

PlayTable* PlayTable::Render(const pugi::xml_node& node, engine::GameObject* layout, DealManager* dealManager,
                             bool offscreen) {
    const std::string dealId = RequiredAttribute(node, "id", "PlayDeal element");
    if (!dealManager) throw std::runtime_error("No DealManager to build PlayDeal " + dealId);
    auto found = dealManager->deals.find(dealId);
    if (found == dealManager->deals.end()) throw std::runtime_error("PlayDeal names the unknown deal " + dealId);
    const DealData& record = found->second;
    const std::optional<std::string>& contract = record.contract;
    if (!contract) throw std::runtime_error("Deal " + dealId + " has no contract to play");
    if (contract->size() < 2 || (*contract)[0] < '1' || (*contract)[0] > '7' ||
        STRAINS.find((*contract)[1]) == std::string::npos)
        throw std::runtime_error("Deal " + dealId + " has the contract \"" + *contract + "\", which cannot be played");
    if (PlayPosition::SeatOf(record.declarer) < 0)
        throw std::runtime_error("Deal " + dealId + " has the declarer \"" + record.declarer + "\"");

    std::string seat = record.declarer;
    if (pugi::xml_attribute s = node.attribute("seat")) {
        seat = s.value();
        if (PlayPosition::SeatOf(seat) < 0)
            throw std::runtime_error("PlayDeal " + dealId + ": seat \"" + seat + "\" is not N, E, S or W");
    }
    bool hints = true;
    if (pugi::xml_attribute h = node.attribute("hints")) {
        const std::string v = h.value();
        if (v != "true" && v != "false")
            throw std::runtime_error("PlayDeal " + dealId + ": hints \"" + v + "\" is not true or false");
        hints = v == "true";
    }

    engine::Scene* scene = engine::Scene::Current();
    PlaySolver* solver = scene ? scene->FindObjectOfType<PlaySolver>() : nullptr;
    if (!solver || !solver->playTableTemplate) throw std::runtime_error("No play table template for PlayDeal " + dealId);

    // The driver's click-card finds cards on the play tables.
    if (!scene->cardFinder) scene->cardFinder = FindShownCards;
    PlayTable* table = engine::Instantiate(solver->playTableTemplate, layout);
    table->gameObject()->SetActive(true);
    table->dealId = dealId;
    table->offscreen = offscreen;
    table->hintsShown = hints;
    table->dealManager = dealManager;
    table->solver = solver;
    table->options = scene->FindObjectOfType<GameOptions>();
    try {
        table->Begin(record, seat);
    } catch (const std::exception& e) {
        engine::Destroy(table->gameObject());
        throw std::runtime_error("Deal " + dealId + ": " + e.what());
    }
    table->ReadNotes(node);
    return table;
}

void PlayTable::Begin(const DealData& deal, const std::string& seat) {
    record = &deal;
    declarer = PlayPosition::SeatOf(deal.declarer);
    const int readerSeat = PlayPosition::SeatOf(seat);
    const int dummy = PlayPosition::Partner(declarer);
    readerNorthSouth = PlayPosition::NorthSouth(readerSeat);
    seats.dummy = dummy;
    if (ReaderSide(declarer)) {
        seats.reader[declarer] = seats.reader[dummy] = true;
        seatKey = "declarer";
    } else {
        seats.reader[readerSeat] = true;
        seatKey = seat;
    }
    const int trump = static_cast<int>(STRAINS.find((*deal.contract)[1]));
    start = PlayPosition::FromHands({deal.north, deal.east, deal.south, deal.west}, trump, (declarer + 1) % 4);
    recorded = RecordedPlay(deal);
    best = PlayBest(dealId, seatKey, deal, start.cardsPerHand);
    ReplayTo(0);
    Rebuild();

    // The template is built in the light theme; the page may be dark.
    const bool dark = options && options->darkMode;
    const GameOptions defaults;
    const GameOptions& o = options ? *options : defaults;
    const engine::Color text = dark ? o.darkModeTextColor : o.lightModeTextColor;
    for (engine::RichText* label : {bestText, messageText}) if (label) label->color = text;
    for (engine::Button* b : {hintButton, undoButton, restartButton, finishButton}) {
        if (!b) continue;
        b->colors = dark ? o.darkModeButtonColorBlock : o.lightModeButtonColorBlock;
        for (engine::RichText* label : b->gameObject()->GetComponentsInChildren<engine::RichText>(true))
            label->color = text;
    }
    if (summaryPanel)
        if (auto* panel = summaryPanel->GetComponent<engine::Image>())
            panel->color = dark ? o.darkModeButtonColorBlock.normalColor : o.lightModeButtonColorBlock.normalColor;
    if (summaryText) summaryText->color = text;
    if (hintButton) hintButton->gameObject()->SetActive(hintsShown);
    if (watchButton) watchButton->gameObject()->SetActive(!recorded.empty() && deal.visibleHands.has_value());
    Refresh();
}

void PlayTable::ReadNotes(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        const std::string where = "PlayDeal " + dealId + ": ";
        if (name != "Note") {
            engine::Log::Write(where + "<" + name + "> is not a Note; it is left out");
            continue;
        }
        const std::string trick = child.attribute("trick").value();
        const bool number = !trick.empty() && trick.size() <= 2 && trick.find_first_not_of("0123456789") == std::string::npos;
        const int n = number ? std::stoi(trick) : 0;
        if (n < 1 || n > start.cardsPerHand) {
            engine::Log::Write(where + "a Note's trick \"" + trick + "\" is not a trick from 1 to " +
                               std::to_string(start.cardsPerHand) + "; the note is left out");
            continue;
        }
        std::string text = child.text().get();
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) {
            engine::Log::Write(where + "the Note at trick " + trick + " is empty; it is left out");
            continue;
        }
        text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        notes[n] = text;
    }
    Refresh();
}

void PlayTable::ReplayTo(size_t count) {
    count = std::min(count, plays.size());
    // What each kept play recorded was read off the same cards, so it stays as it was.
    plays.resize(count);
    byReader.resize(count);
    costs.resize(count);
    readerWonBefore.resize(count);
    tallyAfter.resize(count);
    position = start;
    lost = 0;
    for (size_t k = 0; k < count; ++k) {
        position.Play(plays[k].card);
        if (costs[k] > 0) lost += costs[k];
    }
    // Answers for the positions kept stay true; the one on its way may be for a later one.
    for (auto it = analyses.begin(); it != analyses.end();)
        it = it->first > count ? analyses.erase(it) : std::next(it);
    if (ticket && solver) solver->Cancel(ticket);
    ticket = 0;
    hinted.clear();
    hintWanted = false;
    finishing = false;
    resultSaved = false;
}

void PlayTable::Rebuild() {
    if (watchDeal) {
        engine::Destroy(watchDeal->gameObject());
        watchDeal = nullptr;
    }
    watching = false;
    std::array<bool, 4> faceUp{};
    for (int s = 0; s < 4; ++s) faceUp[s] = s == seats.dummy ? !plays.empty() : seats.reader[s];
    board.Build(tableSlot, dealManager, *record, options, faceUp, plays, position.Finished());
    if (!plays.empty()) board.SetScore(tallyAfter.back().first, tallyAfter.back().second);
    else board.SetScore(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Per frame

void PlayTable::Update() {
    if (offscreen || !record || watching) return;
    ApplyAnswers();
    engine::Scene* scene = engine::Scene::Current();
    const float dt = scene ? scene->deltaTime : 1.0f / 60.0f;
    if (board.Advance(dt, plays, position.Finished())) {
        if (board.shown == 1) board.SetFaceUp(seats.dummy, true);  // dummy goes down after the lead
        board.SetScore(tallyAfter[board.shown - 1].first, tallyAfter[board.shown - 1].second);
    }
    PlayAppSeat();
    RequestAnalysis();
    thinking = ticket != 0 && scene && scene->time - askedAt > thinkingAfter;
    Refresh();
}

void PlayTable::ApplyAnswers() {
    if (ticket && solver) {
        if (std::optional<PlayAnalysis> answer = solver->Take(ticket)) {
            ticket = 0;
            if (!answer->error.empty() || answer->options.empty()) {
                engine::Log::Write("PlayDeal " + dealId + ": " +
                                   (answer->error.empty() ? std::string("the solver found no card") : answer->error));
                solverFailed = true;
                message = answer->unavailable ? PlayTexts::SOLVER_MISSING : PlayTexts::SOLVER_FAILED;
            } else {
                analyses[ticketFor] = std::move(*answer);
            }
        }
    }
    for (size_t k = 0; k < costs.size(); ++k)
        if (costs[k] == PENDING) Judge(k);
    auto now = analyses.find(plays.size());
    if (now != analyses.end()) {
        ddTricks = DeclarerTricksIfToPlayTakes(now->second.Best());
        if (hintWanted && ReaderToPlay()) {
            // In the order the hand shows them, as the legal cards are listed.
            const std::vector<Card> best = now->second.BestCards();
            hinted.clear();
            for (const Card& c : position.LegalCards())
                if (std::find(best.begin(), best.end(), c) != best.end()) hinted.push_back(c);
            hintWanted = false;
        }
    }
    if (position.Finished()) ddTricks = DeclarerTricks();
}

void PlayTable::Judge(size_t index) {
    auto found = analyses.find(index);
    if (found == analyses.end()) return;
    const PlayAnalysis& before = found->second;
    const int after = before.TricksAfter(plays[index].card);
    const int cost = std::max(0, before.Best() - after);
    costs[index] = cost;
    lost += cost;
    bool latest = true;
    for (size_t k = index + 1; k < byReader.size(); ++k) latest = latest && !byReader[k];
    if (cost == 0 || !latest) return;
    message = PlayTexts::Verdict(cost, readerWonBefore[index] + after);
}

void PlayTable::PlayAppSeat() {
    if (!board.Idle(plays.size()) || position.Finished() || solverFailed) return;
    const int toPlay = position.ToPlay();
    if (!finishing && seats.reader[toPlay]) return;
    const size_t n = plays.size();
    // The opening lead is the record's, best or not: the lesson's story starts from it.
    if (n == 0 && !recorded.empty() && position.IsLegal(recorded[0])) {
        Commit(recorded[0], false);
        return;
    }
    auto found = analyses.find(n);
    if (found == analyses.end()) return;
    const bool onRecordedLine = n < recorded.size() && OnRecordedLine();
    std::optional<int> suitLed;
    if (!position.trick.empty()) suitLed = position.trick.front().suit;
    Commit(PlayRules::Choose(found->second.BestCards(), onRecordedLine ? std::optional<Card>(recorded[n]) : std::nullopt,
                             suitLed),
           false);
}

void PlayTable::RequestAnalysis() {
    if (ticket || solverFailed || !solver) return;
    // A verdict still owed comes first, then the position on the table now.
    std::optional<size_t> wanted;
    for (size_t k = 0; k < costs.size() && !wanted; ++k)
        if (costs[k] == PENDING && !analyses.count(k)) wanted = k;
    if (!wanted && !position.Finished() && !analyses.count(plays.size())) wanted = plays.size();
    if (!wanted) return;
    PlayPosition at = start;
    for (size_t k = 0; k < *wanted; ++k) at.Play(plays[k].card);
    ticket = solver->Submit(at);
    ticketFor = *wanted;
    engine::Scene* scene = engine::Scene::Current();
    askedAt = scene ? scene->time : 0;
}

void PlayTable::Commit(Card card, bool chosenByReader) {
    const int seat = position.ToPlay();
    readerWonBefore.push_back(ReaderTricks());
    // The card's own score is the best its side can do after it: the table's count follows at once.
    if (auto known = analyses.find(plays.size()); known != analyses.end()) {
        const int after = known->second.TricksAfter(card);
        if (after >= 0) ddTricks = DeclarerTricksIfToPlayTakes(after);
    }
    position.Play(card);
    plays.push_back({seat, card});
    byReader.push_back(chosenByReader);
    costs.push_back(chosenByReader ? PENDING : 0);
    tallyAfter.emplace_back(position.tricksNS, position.tricksEW);
    hinted.clear();
    hintWanted = false;
    // A refusal answers one tap; once a card is played it no longer fits the table.
    if (refusalShown) message.clear();
    refusalShown = false;
    if (chosenByReader) {
        message.clear();
        Judge(plays.size() - 1);
    }
    if (position.Finished()) EndOfDeal();
}

int PlayTable::DeclarerTricksIfToPlayTakes(int tricks) const {
    const bool declarerToPlay = PlayPosition::NorthSouth(position.ToPlay()) == PlayPosition::NorthSouth(declarer);
    return DeclarerTricks() + (declarerToPlay ? tricks : position.TricksLeft() - tricks);
}

bool PlayTable::ReaderToPlay() const {
    return !position.Finished() && !finishing && !watching && seats.reader[position.ToPlay()];
}

std::string PlayTable::NoteNow() const {
    if (!ReaderToPlay()) return "";
    auto note = notes.find(position.tricksNS + position.tricksEW + 1);
    // The note speaks of the position the deal was written for, once, before the reader's card.
    if (note == notes.end() || !OnRecordedLine()) return "";
    for (size_t k = plays.size() - position.trick.size(); k < plays.size(); ++k)
        if (seats.reader[plays[k].seat]) return "";
    return note->second;
}

bool PlayTable::OnRecordedLine() const {
    if (plays.size() > recorded.size()) return false;
    for (size_t k = 0; k < plays.size(); ++k)
        if (plays[k].card != recorded[k]) return false;
    return true;
}

std::string PlayTable::Prompt() const {
    if (position.Finished()) return "";
    if (finishing) return PlayTexts::FINISHING;
    const int toPlay = position.ToPlay();
    if (std::string note = NoteNow(); !note.empty()) return note;
    if (seats.reader[toPlay]) return PlayTexts::YourTurn(toPlay == seats.dummy);
    return PlayTexts::TheirTurn(toPlay == seats.dummy ? "Dummy" : PlayRules::SeatName(toPlay), thinking);
}

void PlayTable::Refresh() {
    if (!record) return;
    if (board.Idle(plays.size()) && !watching)
        board.Mark(ReaderToPlay() ? position.ToPlay() : -1, ReaderToPlay() ? position.LegalCards() : std::vector<Card>{},
                   hinted);
    const std::string text = message.empty() ? Prompt() : message;
    if (text != shownMessage) {
        shownMessage = text;
        SetLabel(messageText, text, options);
    }
    const std::optional<int> saved = SavedBest();
    const std::string bestLine = saved ? PlayTexts::Best(*saved) : "";
    if (bestText && bestLine != shownBest) {
        shownBest = bestLine;
        SetLabel(bestText, bestLine, options);
        bestText->gameObject()->SetActive(saved.has_value());
    }
    const bool over = position.Finished() && board.Idle(plays.size());
    if (summaryPanel && summaryPanel->activeSelf() != over) {
        summaryPanel->SetActive(over);
        // On a short screen the summary lands below the fold: bring it up, the controls with it.
        if (over && messageText)
            engine::OverflowScroll::RevealInColumnOf(gameObject()->parent(), messageText->gameObject(), summaryPanel);
    }
    if (over) {
        const std::string summary = EndSummary();
        if (summary != shownSummary) {
            shownSummary = summary;
            SetLabel(summaryText, summary, options, true);
        }
    }
    const bool canUndo = std::find(byReader.begin(), byReader.end(), true) != byReader.end();
    const bool canFinish = !position.Finished() && !finishing && !solverFailed;
    // Without a solver there is nothing to hint: the button would only promise what cannot come.
    for (auto [button, on] : {std::pair{hintButton, ReaderToPlay() && !solverFailed}, std::pair{undoButton, canUndo},
                              std::pair{finishButton, canFinish}}) {
        if (button) button->interactable = on;
    }
}

// ---------------------------------------------------------------------------------------------
// The reader

void PlayTable::OnPointerClick(const engine::PointerEventData& e) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    if (std::optional<std::pair<int, Card>> hit = board.CardOf(scene->RaycastTop(e.canvasPos)))
        TapCard(hit->first, hit->second);
}

void PlayTable::TapCard(int seat, Card card) {
    if (offscreen || watching || !record) return;
    if (finishing && !position.Finished()) {
        message = PlayTexts::FINISH_UNDER_WAY;
        return;
    }
    if (std::optional<std::string> refusal = PlayRules::Refusal(position, seats, seat, card)) {
        message = *refusal;
        refusalShown = true;
        return;
    }
    Commit(card, true);
}

void PlayTable::Hint() {
    if (!ReaderToPlay()) {
        message = PlayTexts::HINT_NOT_NOW;
        return;
    }
    hintWanted = true;
    message = PlayTexts::HINT_SHOWN;
    ApplyAnswers();
}

void PlayTable::Undo() {
    size_t last = byReader.size();
    for (size_t k = 0; k < byReader.size(); ++k)
        if (byReader[k]) last = k;
    if (last == byReader.size()) return;  // the button is off then
    ReplayTo(last);
    Rebuild();
    message.clear();
}

void PlayTable::Restart() {
    ReplayTo(0);
    Rebuild();
    message.clear();
}

void PlayTable::Finish() {
    if (position.Finished() || solverFailed) return;
    finishing = true;
    hinted.clear();
    hintWanted = false;
    message.clear();
}

void PlayTable::Watch() {
    if (recorded.empty() || !record->visibleHands) return;
    if (watchDeal) engine::Destroy(watchDeal->gameObject());
    watchDeal = dealManager->constructDeal(dealId, 0, static_cast<int>(recorded.size()), std::nullopt, false);
    watchDeal->gameObject()->SetParent(tableSlot);
    PlayBoard::FitToSlot(watchDeal->gameObject(), tableSlot);
    if (board.table) board.table->gameObject()->SetActive(false);
    watching = true;
    message = PlayTexts::WATCHING;
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// The end and the saved best

void PlayTable::EndOfDeal() {
    if (resultSaved) return;
    resultSaved = true;
    engine::Scene* scene = engine::Scene::Current();
    if (ReaderPlayedAll() && scene) best.Offer(scene->prefs, ReaderTricks());
}

bool PlayTable::ReaderPlayedAll() const {
    // Only a deal the reader played through card by card counts as theirs.
    for (size_t k = 0; k < plays.size(); ++k)
        if (seats.reader[plays[k].seat] && !byReader[k]) return false;
    return true;
}

std::optional<int> PlayTable::SavedBest() const {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? best.Load(scene->prefs) : std::nullopt;
}

std::string PlayTable::EndSummary() const {
    PlayTexts::Result r;
    r.readerDeclares = ReaderSide(declarer);
    r.declarerTricks = DeclarerTricks();
    r.cardsPerHand = start.cardsPerHand;
    r.contract = record->contract.value_or("");
    r.lost = lost;
    r.readerPlayedAll = ReaderPlayedAll();
    return PlayTexts::Summary(r);
}

// ---------------------------------------------------------------------------------------------
// The driver

std::vector<engine::GameObject*> PlayTable::FindShownCards(const std::string& text) {
    std::optional<Card> card = Card::Parse(text);
    if (!card) throw std::invalid_argument("\"" + text + "\" is not a card string");
    std::vector<engine::GameObject*> out;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return out;
    for (PlayTable* table : scene->root()->GetComponentsInChildren<PlayTable>(false)) {
        if (table->offscreen || table->watching) continue;
        for (engine::GameObject* o : table->board.Shown(*card)) out.push_back(o);
    }
    return out;
}

void PlayTable::OnDestroy() {
    if (ticket && solver) solver->Cancel(ticket);
    ticket = 0;
}

void PlayTable::RemapReferences(const engine::RefRemap& r) {
    r.Fix(tableSlot);
    r.Fix(bestText);
    r.Fix(messageText);
    r.Fix(summaryPanel);
    r.Fix(summaryText);
    r.Fix(hintButton);
    r.Fix(undoButton);
    r.Fix(restartButton);
    r.Fix(finishButton);
    r.Fix(watchButton);
}

void PlayTable::Dump(engine::JsonWriter& w) const {
    const bool over = position.Finished();
    w.Key("dealId").String(dealId);
    w.Key("turn").String(over ? "" : std::string(1, PlayPosition::SEATS[position.ToPlay()]));
    w.Key("legal").BeginArray();
    if (ReaderToPlay())
        for (const Card& c : position.LegalCards()) w.String(c.ToString());
    w.EndArray();
    w.Key("cardsPlayed").Int(static_cast<int>(plays.size()));
    w.Key("tricksNS").Int(position.tricksNS);
    w.Key("tricksEW").Int(position.tricksEW);
    w.Key("ddTricks").Int(ddTricks);
    w.Key("lost").Int(lost);
    w.Key("hinted").BeginArray();
    for (const Card& c : hinted) w.String(c.ToString());
    w.EndArray();
    w.Key("message").String(message.empty() ? Prompt() : message);
    w.Key("finished").Bool(over);
    w.Key("thinking").Bool(thinking);
    w.Key("watching").Bool(watching);
    w.Key("offscreen").Bool(offscreen);
}
