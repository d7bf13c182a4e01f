// A scene with what the card table needs: GameOptions, SpriteManager with the artwork's card
// faces, a DealManager, the four card-table templates in an inactive holder, and a column
// that elements go into. Frames run at 60 per second.
#pragma once
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include "app/Deal.h"
#include "app/DealManager.h"
#include "app/GameOptions.h"
#include "app/Hand.h"
#include "app/SpriteManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "scene/Artwork.h"
#include "scene/CardTableTemplates.h"

class CardTableFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60;

    engine::Scene scene;
    GameOptions* options = nullptr;
    SpriteManager* sprites = nullptr;
    DealManager* dm = nullptr;
    engine::GameObject* holder = nullptr;
    engine::GameObject* handTemplate = nullptr;
    engine::GameObject* auctionTemplate = nullptr;
    engine::GameObject* callTemplate = nullptr;
    engine::GameObject* column = nullptr;

    CardTableFixture() {
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
        RegisterArtwork();
        engine::GameObject* managers = scene.root()->AddChild("Managers");
        options = managers->AddComponent<GameOptions>();
        sprites = managers->AddComponent<SpriteManager>();
        sprites->LoadDefaultSprites();
        dm = managers->AddComponent<DealManager>();
        holder = scene.root()->AddChild("Templates");
        holder->SetActive(false);
        dm->dealTemplate = BuildDealTemplate(holder, options);
        handTemplate = BuildHandTemplate(holder, options);
        auctionTemplate = BuildAuctionTemplate(holder, options);
        callTemplate = BuildCallTemplate(holder, options);
        column = scene.root()->AddChild("Column");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(engine::InputState{}, DT);
    }

    // A hand laid out from the single-hand template, for any seat.
    Hand* MakeHand(const std::string& hand, const std::string& dir, const std::string& trump) {
        engine::GameObject* copy = engine::Instantiate(handTemplate, column);
        copy->SetActive(true);
        Hand* h = copy->GetComponent<Hand>();
        h->SetCards(hand, dir, trump, std::nullopt);
        return h;
    }

    void LoadDeals(const std::string& xml) { DealManager::ParseDealFile(xml, "test/deals", dm->deals); }

    // Builds a deal element in the column, as a page's Deal element would.
    Deal* MakeDeal(const std::string& id, int start, int end,
                   const std::optional<std::string>& override = std::nullopt, bool offscreen = false) {
        Deal* d = dm->constructDeal(id, start, end, override, offscreen);
        d->gameObject()->SetParent(column);
        return d;
    }
};

// The exception's message, or "" when f does not throw.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}
