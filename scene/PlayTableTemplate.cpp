// Sizes are canvas units. The column is as wide as a padded page column (860), the table 760
// high, taller than a Deal page's 600 for the play table's wider rows; the controls are 100 high, so each is a thumb's width and more.
#include "scene/PlayTableTemplate.h"
#include "app/GameOptions.h"
#include "app/play/PlayTable.h"
#include "engine/Button.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Sprite.h"
#include "engine/RichText.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Artwork.h"
#include "scene/UiFactory.h"

namespace {

constexpr float WIDTH = 860;
constexpr float TABLE_HEIGHT = 760;
constexpr float CONTROL_HEIGHT = 100;
constexpr float MESSAGE_HEIGHT = 92;  // two lines, so the controls do not jump as messages change

engine::RichText* Label(engine::GameObject* parent, const char* name, float size, GameOptions* o, bool bold = false) {
    engine::RichText* t = ui::MakeText(parent, name, "", size, o->lightModeTextColor, engine::TextAlign::Left, bold);
    t->gameObject()->rect.sizeDelta = {WIDTH, size * 1.4f};
    t->marginLeft = t->marginRight = 24;
    t->style().lineSpacing = 1.1f;
    t->raycastTarget = false;
    return t;
}

engine::Button* Control(engine::GameObject* row, const char* name, const char* text, GameOptions* o, PlayTable* table,
                        void (PlayTable::*action)()) {
    engine::Button* b = ui::MakeButton(row, name, "ui/rounded", {1, 1, 1, 1});
    b->colors = o->lightModeButtonColorBlock;
    // A control that cannot be used now fades its label with its face.
    b->fadeChildren = true;
    engine::RichText* label = ui::MakeText(b->gameObject(), "Label", text, 32, o->lightModeTextColor,
                                           engine::TextAlign::Center, true);
    ui::Fill(label->gameObject(), 6, 6, 0, 0);
    label->SetVerticalAlignment(engine::TextVAlign::Middle);
    label->raycastTarget = false;
    // The listener names the table, so each copy's buttons drive their own copy.
    b->AddListener(table, [action](engine::Component* t) { (static_cast<PlayTable*>(t)->*action)(); });
    return b;
}

}  // namespace

PlayTable* BuildPlayTableTemplate(engine::GameObject* holder, GameOptions* o) {
    RegisterArtwork();
    engine::GameObject* root = holder->AddChild("Play Table");
    root->rect.sizeDelta = {WIDTH, TABLE_HEIGHT};
    auto* stack = root->AddComponent<engine::VerticalLayoutGroup>();
    stack->spacing = 14;
    auto* table = root->AddComponent<PlayTable>();

    table->bestText = Label(root, "Best Text", 30, o, true);
    table->bestText->SetAlignment(engine::TextAlign::Right);

    engine::GameObject* slot = root->AddChild("Table Slot");
    slot->rect.sizeDelta = {WIDTH, TABLE_HEIGHT};
    slot->AddComponent<engine::LayoutElement>()->minHeight = TABLE_HEIGHT;
    table->tableSlot = slot;

    table->messageText = Label(root, "Message Text", 32, o);
    table->messageText->gameObject()->AddComponent<engine::LayoutElement>()->minHeight = MESSAGE_HEIGHT;

    engine::GameObject* row = root->AddChild("Controls");
    row->rect.sizeDelta = {WIDTH, CONTROL_HEIGHT};
    row->AddComponent<engine::LayoutElement>()->minHeight = CONTROL_HEIGHT;
    auto* across = row->AddComponent<engine::HorizontalLayoutGroup>();
    across->spacing = 16;
    table->hintButton = Control(row, "Hint Button", "Hint", o, table, &PlayTable::Hint);
    table->undoButton = Control(row, "Undo Button", "Undo", o, table, &PlayTable::Undo);
    table->restartButton = Control(row, "Restart Button", "Restart", o, table, &PlayTable::Restart);
    table->finishButton = Control(row, "Finish Button", "Finish", o, table, &PlayTable::Finish);

    // The summary: a panel behind a column of the result and the Watch button.
    engine::GameObject* summary = root->AddChild("Summary");
    summary->rect.sizeDelta = {WIDTH, 200};
    engine::Image* panel = summary->AddComponent<engine::Image>();
    panel->sprite = engine::SpriteRegistry::Find("ui/rounded");
    panel->color = {1, 1, 1, 1};
    panel->raycastTarget = false;
    auto* inside = summary->AddComponent<engine::VerticalLayoutGroup>();
    inside->padding = {8, 8, 20, 20};
    inside->spacing = 16;
    table->summaryPanel = summary;
    table->summaryText = Label(summary, "Summary Text", 32, o);
    engine::GameObject* watchRow = summary->AddChild("Watch Row");
    watchRow->rect.sizeDelta = {WIDTH - 16, CONTROL_HEIGHT};
    watchRow->AddComponent<engine::LayoutElement>()->minHeight = CONTROL_HEIGHT;
    auto* watchAcross = watchRow->AddComponent<engine::HorizontalLayoutGroup>();
    watchAcross->padding = {150, 150, 0, 0};
    table->watchButton = Control(watchRow, "Watch Button", "Watch the recorded play", o, table, &PlayTable::Watch);
    // The one button on the white panel stands out in the table's green, with white text.
    static_cast<engine::Image*>(table->watchButton->targetGraphic)->color = {0.180f, 0.490f, 0.196f, 1};
    table->watchButton->gameObject()->GetComponentInChildren<engine::RichText>(true)->color = {1, 1, 1, 1};
    summary->SetActive(false);

    root->SetActive(false);
    return table;
}
