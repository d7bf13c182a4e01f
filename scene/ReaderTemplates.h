// Templates of the lesson reader's page elements and entry screens. Each is built under the
// scene's inactive templates holder; copies are made by the Controller.
#pragma once
#include "engine/GameObject.h"
#include "engine/RichText.h"

class ChapterButton;
class GameOptions;

engine::RichText* BuildTextTemplate(engine::GameObject* holder, GameOptions* o, const char* name, float size, bool bold);
engine::GameObject* BuildChapterListTemplate(engine::GameObject* holder);
ChapterButton* BuildChapterButtonTemplate(engine::GameObject* holder, GameOptions* o);
engine::GameObject* BuildHomePageTemplate(engine::GameObject* holder, GameOptions* o);
engine::GameObject* BuildPracticeDealsTemplate(engine::GameObject* holder, GameOptions* o);
