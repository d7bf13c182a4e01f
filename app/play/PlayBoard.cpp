#include "app/play/PlayBoard.h"
#include <algorithm>
#include <stdexcept>
#include "app/Deal.h"
#include "app/DealData.h"
#include "app/DealManager.h"
#include "app/Formatter.h"
#include "app/Hand.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/RichText.h"

namespace {

const engine::Color PLAIN{1, 1, 1, 1};
const engine::Color DIMMED{0.70f, 0.71f, 0.73f, 1};
const engine::Color HINTED{1, 0.90f, 0.45f, 1};
constexpr float DIMMED_FACE_ALPHA = 0.5f;
constexpr float RAISE = 20;  // how far a playable North or South card stands out of its row
// A Deal page's rows overlap their cards by half, too close to tap one card on a phone; the
// play table spreads North and South across its width. Its felt takes the slot's height, and
// the two rows move out towards its edges: North's wider row then passes under the contract
// and score boxes, and South's raised cards stay clear of an East or West dummy.
constexpr float ROW_STEP = 52;
constexpr float ROW_Y = 210;
// The seats' letters, moved with the rows: the Deal page's places for them lie under the
// wider rows and under South's raised cards. Each sits on the felt's edge beside its hand:
// North right of its row and South left of it, a little towards the middle; East right of
// its column and West left of it.
constexpr float ROW_HALF_WIDTH = (12 * ROW_STEP + 64) / 2;
constexpr float COLUMN_EDGE = 325 + 64 / 2;
constexpr float SEAT_GAP = 8;
constexpr float SEAT_BOX = 60;
constexpr float SEAT_ROW_Y = ROW_Y - 25;

bool Contains(const std::vector<Card>& cards, Card c) { return std::find(cards.begin(), cards.end(), c) != cards.end(); }

engine::Image* FaceOf(engine::Image* card) {
    return card->gameObject()->childCount() ? card->gameObject()->GetChild(0)->GetComponent<engine::Image>() : nullptr;
}

int SlotOf(const Hand* hand, Card c) {
    auto it = hand->cardLookup.find(c.ToString());
    if (it == hand->cardLookup.end()) throw std::runtime_error("The card " + c.ToString() + " is not in the hand");
    return it->second;
}

}  // namespace

void PlayBoard::Build(engine::GameObject* slot, DealManager* dealManager, const DealData& record,
                      GameOptions* options, const std::array<bool, 4>& faceUp, const std::vector<Play>& plays,
                      bool finished) {
    Destroy();
    if (!dealManager || !dealManager->dealTemplate) throw std::runtime_error("No deal template for the play table");
    table = engine::Instantiate(dealManager->dealTemplate, slot);
    table->enabled = false;  // the table plays what the reader and the solver choose, not the record
    table->gameObject()->SetActive(true);
    FitToSlot(table->gameObject(), slot);
    for (int seat : {0, 2}) {
        SeatHand(seat)->rowStep = ROW_STEP;
        SeatHand(seat)->gameObject()->rect.anchoredPosition.y = seat == 0 ? ROW_Y : -ROW_Y;
    }
    const struct {
        float x, y;
        engine::TextAlign align;
    } letters[] = {{ROW_HALF_WIDTH + SEAT_GAP + SEAT_BOX / 2, SEAT_ROW_Y, engine::TextAlign::Left},
                   {COLUMN_EDGE + SEAT_GAP + SEAT_BOX / 2, 0, engine::TextAlign::Left},
                   {-(ROW_HALF_WIDTH + SEAT_GAP + SEAT_BOX / 2), -SEAT_ROW_Y, engine::TextAlign::Right},
                   {-(COLUMN_EDGE + SEAT_GAP + SEAT_BOX / 2), 0, engine::TextAlign::Right}};
    for (int seat = 0; seat < 4; ++seat)
        if (engine::RichText* letter = table->seatLabels[seat]) {
            letter->gameObject()->rect.anchoredPosition = {letters[seat].x, letters[seat].y};
            letter->gameObject()->rect.sizeDelta.x = SEAT_BOX;
            letter->SetAlignment(letters[seat].align);
        }
    const std::string trump = record.contract && record.contract->size() > 1 ? record.contract->substr(1, 1) : "S";
    const std::string* hands[] = {&record.north, &record.east, &record.south, &record.west};
    for (int seat = 0; seat < 4; ++seat) {
        SeatHand(seat)->SetCards(*hands[seat], std::string(1, "NESW"[seat]), trump, std::nullopt);
        SetFaceUp(seat, faceUp[seat]);
    }
    table->SetContract(record.contract, record.declarer);
    Formatter::FormatText(table->contractText, options, false, false);

    const int count = static_cast<int>(plays.size());
    const int completed = count / 4;
    for (int k = 0; k < count; ++k) {
        Hand* hand = SeatHand(plays[k].seat);
        const int s = SlotOf(hand, plays[k].card);
        hand->PlayCard(s);
        hand->SetProgress(1);
        const bool kept = finished && k / 4 == completed - 1;
        if (k / 4 < completed && !kept) hand->HideCard(s);
    }
    if (count > 0) OrderSeats(plays[count == 4 * completed ? count - 4 : 4 * completed].seat);
    shown = count;
    moving = pausing = false;
    clock = 0;
    movingHand = nullptr;
    Mark(-1, {}, {});
}

void PlayBoard::FitToSlot(engine::GameObject* deal, const engine::GameObject* slot) {
    const float height = slot->rect.sizeDelta.y;
    deal->rect.sizeDelta.y = height;
    if (auto* fit = deal->GetComponent<engine::LayoutElement>()) fit->minHeight = height;
}

void PlayBoard::Destroy() {
    if (table) engine::Destroy(table->gameObject());
    table = nullptr;
    movingHand = nullptr;
}

Hand* PlayBoard::SeatHand(int seat) const {
    if (!table) throw std::runtime_error("The play table has no cards");
    switch (seat) {
        case 0: return table->northHand;
        case 1: return table->eastHand;
        case 2: return table->southHand;
        case 3: return table->westHand;
    }
    throw std::runtime_error("Invalid seat " + std::to_string(seat));
}

void PlayBoard::SetFaceUp(int seat, bool up) {
    if (up)
        SeatHand(seat)->ShowCards();
    else
        SeatHand(seat)->HideCards();
}

bool PlayBoard::Advance(float dt, const std::vector<Play>& plays, bool finished) {
    if (!table) return false;
    if (pausing) {
        clock += dt;
        if (clock <= timeBetweenTricks) return false;
        pausing = false;
        ClearTrick(plays, shown - 4);
    }
    if (moving) {
        clock += dt;
        movingHand->SetProgress(std::min(clock / timePerCard, 1.0f));
        if (clock < timePerCard) return false;
        moving = false;
        ++shown;
        // The deal's last trick stays in the middle, so there is nothing to wait for.
        if (shown % 4 == 0 && !(finished && shown == static_cast<int>(plays.size()))) {
            pausing = true;
            clock = 0;
        }
        return true;
    }
    if (shown < static_cast<int>(plays.size())) StartMove(plays[shown], shown);
    return false;
}

void PlayBoard::StartMove(const Play& play, int index) {
    Mark(-1, {}, {});
    if (index % 4 == 0) OrderSeats(play.seat);
    movingHand = SeatHand(play.seat);
    const int slot = SlotOf(movingHand, play.card);
    movingHand->PlayCard(slot);
    // Drawn last in its hand, so it travels over its neighbours rather than under them.
    movingHand->cards[slot]->gameObject()->SetAsLastSibling();
    movingHand->SetProgress(0);
    moving = true;
    clock = 0;
}

void PlayBoard::ClearTrick(const std::vector<Play>& plays, int firstCard) {
    for (int k = std::max(0, firstCard); k < firstCard + 4 && k < static_cast<int>(plays.size()); ++k) {
        Hand* hand = SeatHand(plays[k].seat);
        hand->HideCard(SlotOf(hand, plays[k].card));
    }
}

void PlayBoard::OrderSeats(int leader) {
    // Seats later among the siblings draw over earlier ones; sibling 0 is the felt.
    for (int k = 0; k < 4; ++k) SeatHand((leader + k) % 4)->gameObject()->SetSiblingIndex(k + 1);
}

void PlayBoard::Mark(int seat, const std::vector<Card>& legal, const std::vector<Card>& hinted) {
    if (!table) return;
    for (int s = 0; s < 4; ++s) {
        Hand* hand = SeatHand(s);
        // Only a card in a hand, face up, takes a press: empty slots and played or face-down
        // cards would cover the cards beside them.
        for (int i = 0; i < Hand::SLOTS; ++i)
            hand->cards[i]->raycastTarget = i < hand->cardCount && !hand->played[i] && !hand->hidden[i];
        for (int i = 0; i < hand->cardCount; ++i) {
            if (hand->played[i] || hand->hidden[i]) continue;
            const Card c = *Card::Parse(*hand->cardStrings[i]);
            const bool marking = s == seat;
            const bool playable = marking && Contains(legal, c);
            engine::Image* image = hand->cards[i];
            engine::Image* face = FaceOf(image);
            image->color = !marking || playable ? (Contains(hinted, c) && marking ? HINTED : PLAIN) : DIMMED;
            if (face) face->color.a = !marking || playable ? 1.0f : DIMMED_FACE_ALPHA;
            const engine::Vec3 rest = hand->currentPositions[i];
            const bool raised = playable && (s == 0 || s == 2);
            image->gameObject()->SetLocalPosition({rest.x, rest.y + (raised ? RAISE : 0)});
        }
    }
}

void PlayBoard::SetScore(int tricksNS, int tricksEW) {
    if (table && table->scoreText)
        table->scoreText->SetText("NS: " + std::to_string(tricksNS) + "\nEW: " + std::to_string(tricksEW));
}

std::optional<std::pair<int, Card>> PlayBoard::CardOf(const engine::GameObject* hit) const {
    if (!table || !hit) return std::nullopt;
    for (int s = 0; s < 4; ++s) {
        Hand* hand = SeatHand(s);
        for (int i = 0; i < hand->cardCount; ++i)
            if (hand->cards[i]->gameObject() == hit && !hand->played[i] && !hand->hidden[i])
                return std::make_pair(s, *Card::Parse(*hand->cardStrings[i]));
    }
    return std::nullopt;
}

std::vector<engine::GameObject*> PlayBoard::Shown(Card card) const {
    std::vector<engine::GameObject*> out;
    if (!table) return out;
    for (int s = 0; s < 4; ++s) {
        Hand* hand = SeatHand(s);
        auto it = hand->cardLookup.find(card.ToString());
        if (it == hand->cardLookup.end()) continue;
        if (!hand->played[it->second] && !hand->hidden[it->second]) out.push_back(hand->cards[it->second]->gameObject());
    }
    return out;
}
