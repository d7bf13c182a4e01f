// Template of the hand-diagram page element. Copies are made by
// HandDiagramManager::constructHandDiagram.
//
// The element is a column as wide as the padded page column (860 units):
//   Table          a white card, 860 x 360, with the four hands in a compass around a small
//                  felt square: North top, West left, East right, South bottom, each label
//                  104 units tall (four lines at 22 units); the previous and next buttons
//                  sit in the card's bottom corners
//   Comment        the comment on display, 34 units, wrapping, in the page's text colour
//   Quiz Container a column that holds the comment's quiz
// The element's height follows the comment and the quiz.
#pragma once
#include "engine/GameObject.h"

class GameOptions;
class HandDiagram;

HandDiagram* BuildHandDiagramTemplate(engine::GameObject* holder, GameOptions* o);
