// PlayBoard: what a play table shows of the cards. It builds a copy of the deal template (the
// felt, four hands, the contract and score boxes), moves each played card to the middle as a
// Deal page does, clears finished tricks after a pause, and marks the cards the reader may
// play. It knows nothing of turns or the solver: PlayTable tells it what was played.
#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include "app/play/Card.h"

namespace engine {
class GameObject;
}
class Deal;
class DealData;
class DealManager;
class GameOptions;
class Hand;

class PlayBoard {
public:
    static constexpr float timePerCard = 0.3f;
    static constexpr float timeBetweenTricks = 0.9f;

    // One card on the table: who played it and what.
    struct Play {
        int seat;
        Card card;
    };

    Deal* table = nullptr;  // the copy in the slot; its own playback is switched off
    int shown = 0;          // plays whose move has ended
    bool moving = false;
    bool pausing = false;
    float clock = 0;

    // Builds the table afresh in slot and lays the plays out at rest: finished tricks gone,
    // the trick in progress in the middle (the last trick too once the deal is over).
    void Build(engine::GameObject* slot, DealManager* dealManager, const DealData& record, GameOptions* options,
               const std::array<bool, 4>& faceUp, const std::vector<Play>& plays, bool finished);
    void Destroy();
    // A copy of the deal template made as tall as the slot it sits in, its felt with it.
    static void FitToSlot(engine::GameObject* deal, const engine::GameObject* slot);
    Hand* SeatHand(int seat) const;
    void SetFaceUp(int seat, bool up);
    // Whether every play has arrived and no trick waits to be cleared.
    bool Idle(size_t playCount) const { return shown == static_cast<int>(playCount) && !moving && !pausing; }
    // One frame of the card moves; returns true in the frame in which a card arrives.
    bool Advance(float dt, const std::vector<Play>& plays, bool finished);
    // Marks the hand to play: legal cards raised (North and South) or plain, others dimmed,
    // hinted cards tinted. seat -1 marks nothing and puts every card back at rest.
    void Mark(int seat, const std::vector<Card>& legal, const std::vector<Card>& hinted);
    void SetScore(int tricksNS, int tricksEW);
    // The seat and card of a card image under a press, if it is one of this table's.
    std::optional<std::pair<int, Card>> CardOf(const engine::GameObject* hit) const;
    // The images showing a card, face up and not played.
    std::vector<engine::GameObject*> Shown(Card card) const;

private:
    void StartMove(const Play& play, int index);
    void OrderSeats(int leader);
    void ClearTrick(const std::vector<Play>& plays, int firstCard);
    Hand* movingHand = nullptr;
};
