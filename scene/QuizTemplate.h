// The quiz element template and the option-button template, built in code. Both are created
// inactive under a holder of templates; copies are activated where they are placed.
#pragma once

namespace engine { class GameObject; }
class GameOptions;

// A vertical stack: question, options grid, result bar with the verdict, explanation. The
// root carries the Quiz component. Returns the root.
engine::GameObject* BuildQuizTemplate(engine::GameObject* parent, GameOptions* options);
// A rounded button whose wrapping, centred label grows the button for long options.
engine::GameObject* BuildOptionButtonTemplate(engine::GameObject* parent, GameOptions* options);
