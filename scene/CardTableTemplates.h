// Templates of the card table's page elements: the deal table, the single hand, the auction
// box and its call label. Each is built inactive under the given templates holder; copies are
// made by DealManager::constructDeal, Hand::RenderStatic and Auction::Render (or the Controller).
//
// The deal table is 860 x 600 units, the width of a padded page column. The hands sit so that
// their played cards meet in a pinwheel around the centre:
//   North origin (0, 180)   its row spans x -204..204 (+-32 card edge), y 134..226
//   South origin (0, -180)  mirror of North
//   East origin (325, 0)    rows end at the origin, grow left; rows at y 75, 25, -25, -75,
//                           so a full block spans y -121..121, 13 units clear of North and South
//   West origin (-325, 0)   rows start at the origin, grow right
// Played cards land at N (-10, 50), E (40, 10), S (10, -50), W (-40, -10) on the table. The
// contract box sits in the top-left corner and the score box in the top-right, clear of a
// 13-card North row.
#pragma once
#include "engine/GameObject.h"

class Deal;
class GameOptions;

// The deal table, a Deal on its root; names "Background" (the felt) for theming.
Deal* BuildDealTemplate(engine::GameObject* parent, GameOptions* o);
// A single hand laid out as one centred row, a Hand on its root, over images "Background"
// (the felt) and "Background Shadow".
engine::GameObject* BuildHandTemplate(engine::GameObject* parent, GameOptions* o);
// The bidding box, an Auction on its root: a header row of seat headings West, North, East,
// South (each heading's background is the seat's vulnerability colour) above a 4-column grid
// that the calls fill in order, so the first call sits under West. "Auction Shadow" lies behind.
engine::GameObject* BuildAuctionTemplate(engine::GameObject* parent, GameOptions* o);
// One call cell: a centred RichText of 32 units.
engine::GameObject* BuildCallTemplate(engine::GameObject* parent, GameOptions* o);
