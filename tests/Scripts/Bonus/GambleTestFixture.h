#pragma once
// A Ruby Crown bottom bar with its bank, the card gamble and its pay-out alert, wired as the
// machine scene wires them, plus the deal and card templates (52 faces, each its own sprite).

#include "Scripts/Game/GameTestFixture.h"

#include "Bonus/RCCard.h"
#include "Bonus/RCRCGamble.h"
#include "Bonus/RCZLGambleAlert.h"
#include "Bonus/RCZLGambleContent.h"
#include "Game/RCGameSettings.h"
#include "Game/RCSoundManager.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GambleTest : public GameTest {
protected:
    static constexpr float DealWidth = 800;
    static constexpr engine::Vector2 CardSize{150, 210};
    static constexpr float Space = 20;

    void SetUp() override
    {
        GameTest::SetUp();
        settings = Spawn<RCGameSettings>("Settings");
        Spawn<RCSoundManager>("Sounds", [](RCSoundManager& m) {
            for (const char* name : {"card_place", "slot_coins", "Win_0"})
                m.sounds.push_back({engine::AudioClip::Create(name, 8000, 1, std::vector<std::int16_t>(800)), false, {},
                                    1.0f});
        });
        settings->SetBankOutsidePlay(1000);
        Step();

        faces = Faces();
        back = Sprite("back");
        cardPrefab = engine::Prefab::WithData("Card", CardData(), [this](const RCCardTemplateData& data,
                                                                            engine::Transform* parent) {
            auto* rect = Rect("Card", parent, data.size);
            rect->gameObject()->AddComponent<engine::Image>()->sprite(back);
            rect->gameObject()->AddComponent<engine::Button>();
            rect->gameObject()->AddComponent<RCCard>()->cardDatas = faces;
            return rect->gameObject();
        });
        dealPrefab = engine::Prefab("Deal", [this](engine::Transform* parent) {
            auto* rect = Rect("Deal", parent, {DealWidth, 300});
            rect->gameObject()->AddComponent<engine::CanvasGroup>();
            auto* deal = rect->gameObject()->AddComponent<RCZLGambleContent>();
            deal->cardPrefab = cardPrefab;
            deal->space = Space;
            return rect->gameObject();
        });
        BuildMachine();
    }

    // The machine's bar, gamble and pay-out alert, awake and loaded.
    void BuildMachine()
    {
        machine = Rect("Machine", nullptr, {1080, 1920})->gameObject();
        machine->SetActive(false);
        auto* root = machine->transform();
        bank = machine->AddComponent<RCBankCoinPanel>();
        bottom = machine->AddComponent<RCRCBottomPanel>();
        bottom->minBet = 25;
        bottom->maxStep = 5;
        bottom->coins = bank;
        bottom->winLabel = Label("Win", root);
        bottom->spinButton = ButtonAt("Spin", root);
        gambleButton = ButtonAt("GambleButton", root);
        gambleButton->gameObject()->tag("GambleButton");
        bottom->gamble = gambleButton;

        auto* panel = Rect("Gamble", root, {1080, 1920})->gameObject();
        gamble = panel->AddComponent<RCRCGamble>();
        gamble->canvas = panel->AddComponent<engine::CanvasGroup>();
        gamble->background = Rect("Background", panel->transform())->gameObject()->AddComponent<engine::Image>();
        gamble->cardParent = Rect("Cards", panel->transform(), {DealWidth, 300});
        gamble->contentPrefab = dealPrefab;
        gamble->betText = Label("Bet", panel->transform());
        gamble->bankText = Label("Bank", panel->transform());
        gamble->resultText = Label("Result", panel->transform());
        gamble->collectButton = ButtonAt("Collect", panel->transform());
        gamble->bottomPanel = bottom;
        bottom->gambleGame = gamble;

        auto* alertObject = Rect("Payout", root)->gameObject();
        alertObject->AddComponent<engine::Image>();
        payout = alertObject->AddComponent<RCZLGambleAlert>();
        payout->canvas = alertObject->AddComponent<engine::CanvasGroup>();
        payout->coinPanel = bank;
        payout->hudPanel = bottom;
        gamble->alert = payout;

        machine->SetActive(true);
        Step(); // Start: the bar loads its bet
    }

    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name)
    {
        auto sprite = engine::Sprite::Create(engine::Texture::Create(2, 2, name));
        sprite->name(name);
        return sprite;
    }
    static RCCardTemplateData CardData() { return RCCardTemplateData{CardSize}; }
    static RCCardList2D Faces()
    {
        RCCardList2D list;
        for (int s = 0; s < RCSuitCount; ++s) {
            list.l0.emplace_back();
            for (int r = 0; r < RCRankCount; ++r) {
                const RCCardValue v(static_cast<RCSuit>(s), static_cast<RCRank>(r));
                list.l0.back().l1.push_back({Sprite(v.ToString()), v});
            }
        }
        return list;
    }

    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 size = {100, 100})
    {
        auto* rect = engine::RectTransform::Create(name, parent);
        rect->sizeDelta(size);
        return rect;
    }
    static engine::Text* Label(const std::string& name, engine::Transform* parent)
    {
        return Rect(name, parent)->gameObject()->AddComponent<engine::Text>();
    }
    static engine::Button* ButtonAt(const std::string& name, engine::Transform* parent)
    {
        return Rect(name, parent)->gameObject()->AddComponent<engine::Button>();
    }

    int Plays(const std::string& clip) const
    {
        const auto& played = device->played();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& p) { return p.clip == clip; }));
    }

    // Opens the gamble on a pending win of `win` through the bar's gamble button, and waits
    // until the first deal's cards are all in and take a pick.
    void OpenWith(float win)
    {
        bottom->win(win);
        bottom->OnGamble();
        Step(0.6);  // the panel scales in; the deal is made
        WaitForDeal();
    }
    // Steps until the deal on the table takes a pick (its cards slide in for 1.56 s).
    void WaitForDeal()
    {
        for (int i = 0; i < 200 && !(deal() && deal()->enable()); ++i)
            Step(0.05);
        ASSERT_TRUE(deal() && deal()->enable()) << "the deal never took a pick";
    }

    RCZLGambleContent* deal() const { return gamble->content(); }
    RCCard* house() const { return deal()->cards().front(); }
    std::vector<RCCard*> playerCards() const
    {
        auto all = deal()->cards();
        return {all.begin() + 1, all.end()};
    }
    // A face-down card that beats the house card (win) or does not (loss). When the deal has
    // none, the first face-down card is given a rank that does: the outcome is the test's choice.
    RCCard* PlayerCard(bool beatsHouse) const
    {
        const RCCardValue h = house()->cardValue();
        for (RCCard* c : playerCards())
            if (RCZLGambleContent::IsWin(h, c->cardValue()) == beatsHouse)
                return c;
        RCCard* c = playerCards().front();
        c->cardValue({c->cardValue().suit, beatsHouse ? RCRank::Ace : RCRank::Two});
        return c;
    }
    // Picks a card that wins and lets the reveal run to the next deal.
    void WinADeal()
    {
        PlayerCard(true)->OnClick();
        Step(1.0);
        Step(1.2);
        WaitForDeal();
    }

    RCGameSettings* settings = nullptr;
    RCCardList2D faces;
    std::shared_ptr<engine::Sprite> back;
    engine::Prefab cardPrefab;
    engine::Prefab dealPrefab;
    engine::GameObject* machine = nullptr;
    RCBankCoinPanel* bank = nullptr;
    RCRCBottomPanel* bottom = nullptr;
    engine::Button* gambleButton = nullptr;
    RCRCGamble* gamble = nullptr;
    RCZLGambleAlert* payout = nullptr;
};
