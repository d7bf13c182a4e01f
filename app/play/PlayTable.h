// PlayTable: a page's PlayDeal element. The reader plays a deal of the deal files, as
// declarer (South and dummy) or as one defender, against the solver's best play for the other
// seats; every card the reader plays is judged against double dummy, and the best result is
// kept in the preference store.
//
// Sections of PlayTable.cpp, in the order the element lives:
//   rendering     the element's attributes, the record's checks, the first layout
//   per frame     the solver's answers, the card moves, the app's seats, marks and labels
//   the reader    card taps, Hint, Undo, Restart, Finish, Watch
//   the end       the summary and the saved best
//   the driver    the dump and the card finder
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "app/play/Card.h"
#include "app/play/PlayAnalysis.h"
#include "app/play/PlayBest.h"
#include "app/play/PlayBoard.h"
#include "app/play/PlayPosition.h"
#include "app/play/PlayRules.h"
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class RichText;
}  // namespace engine
namespace pugi {
class xml_node;
}
class Deal;
class DealData;
class DealManager;
class GameOptions;
class PlaySolver;

class PlayTable : public engine::Component {
    DOVRETH_COMPONENT(PlayTable)
public:
    static constexpr double thinkingAfter = 0.15;  // seconds a solve may take before it shows

    // Set in the template.
    engine::GameObject* tableSlot = nullptr;
    engine::RichText* bestText = nullptr;
    engine::RichText* messageText = nullptr;
    engine::GameObject* summaryPanel = nullptr;
    engine::RichText* summaryText = nullptr;
    engine::Button* hintButton = nullptr;
    engine::Button* undoButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* finishButton = nullptr;
    engine::Button* watchButton = nullptr;

    // A page's PlayDeal element: "id" names the deal, "seat" the reader's seat (declarer when
    // absent), "hints" "false" hides Hint. Its <Note trick="N"> children are the author's word
    // at trick N: shown at the reader's first turn in that trick while every card so far is
    // the deal's recorded one; a bad note is logged and left out. Throws std::runtime_error for bad content (an
    // unknown id, hands that are not full, no contract), so the page goes on without it.
    static PlayTable* Render(const pugi::xml_node& node, engine::GameObject* layout, DealManager* dealManager,
                             bool offscreen);
    // The images that show a card on any play table, for the driver's click-card. Throws
    // std::invalid_argument when text is not a card string.
    static std::vector<engine::GameObject*> FindShownCards(const std::string& text);

    void Update() override;
    void OnDestroy() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const engine::PointerEventData& e) override;
    void RemapReferences(const engine::RefRemap& r) override;
    void Dump(engine::JsonWriter& w) const override;

    // The reader's controls.
    void TapCard(int seat, Card card);
    void Hint();
    void Undo();
    void Restart();
    void Finish();
    void Watch();

    // State, read by the dump and the tests.
    std::string dealId;
    bool offscreen = false;
    bool hintsShown = true;
    PlayRules::Seats seats;
    int declarer = 2;
    PlayPosition position;            // now
    std::vector<PlayBoard::Play> plays;
    std::vector<bool> byReader;       // per play: the reader chose it
    std::vector<int> costs;           // per play: tricks it cost, or PENDING
    std::vector<int> readerWonBefore; // per play: the reader's side's tricks before it
    std::vector<std::pair<int, int>> tallyAfter;  // per play: tricks North-South, East-West after it
    std::vector<Card> hinted;
    bool hintWanted = false;
    bool finishing = false;
    bool watching = false;
    bool thinking = false;
    int lost = 0;
    int ddTricks = -1;
    std::string message;
    std::map<int, std::string> notes;  // by trick, 1 the first

    static constexpr int PENDING = -1;

private:
    void Begin(const DealData& record, const std::string& seat);
    void Rebuild();
    void ReplayTo(size_t count);
    void Commit(Card card, bool chosenByReader);
    void ApplyAnswers();
    void Judge(size_t index);
    void PlayAppSeat();
    void RequestAnalysis();
    void Refresh();
    void EndOfDeal();
    bool ReaderSide(int seat) const { return PlayPosition::NorthSouth(seat) == readerNorthSouth; }
    bool ReaderToPlay() const;
    int ReaderTricks() const { return readerNorthSouth ? position.tricksNS : position.tricksEW; }
    int DeclarerTricks() const { return PlayPosition::NorthSouth(declarer) ? position.tricksNS : position.tricksEW; }
    // Declarer's tricks at the end of the deal when the side to play takes `tricks` of those left.
    int DeclarerTricksIfToPlayTakes(int tricks) const;
    bool ReaderPlayedAll() const;
    std::optional<int> SavedBest() const;
    std::string EndSummary() const;
    std::string Prompt() const;
    void ReadNotes(const pugi::xml_node& node);
    std::string NoteNow() const;
    // Whether every card so far is the deal's recorded one.
    bool OnRecordedLine() const;

    const DealData* record = nullptr;
    DealManager* dealManager = nullptr;
    GameOptions* options = nullptr;
    PlaySolver* solver = nullptr;
    PlayBoard board;
    PlayBest best;
    Deal* watchDeal = nullptr;
    PlayPosition start;
    std::vector<Card> recorded;
    std::map<size_t, PlayAnalysis> analyses;  // by cards played
    uint64_t ticket = 0;
    size_t ticketFor = 0;
    double askedAt = 0;
    bool readerNorthSouth = true;
    bool solverFailed = false;
    bool resultSaved = false;
    bool refusalShown = false;
    std::string seatKey;
    std::string shownMessage, shownBest, shownSummary;  // what the labels show, so unchanged texts are not reformatted
};
