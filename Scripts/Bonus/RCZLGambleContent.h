#pragma once
// One deal of the gamble: a house card face up on the left and four player cards face down,
// dealt one after another from a deck at the right end of the row. Turning a player card
// reveals the deal: a rank strictly above the house card wins, a tie loses. Each deal draws
// from a fresh deck of its own.
//
// The reveal's steps are delayed calls owned by the deal, so a deal taken away mid-reveal (the
// player collected) runs none of them.
//
// Scene data: cardPrefab (a card template with RCCardTemplateData), space; a canvas group on
// the deal's object gates its input.

#include "Bonus/RCCard.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
}

class RCZLGambleContent final : public engine::Behaviour {
public:
    static constexpr int CardCount = 5;

    // (isWin, deal) once the reveal is over.
    engine::Event<bool, RCZLGambleContent*> ResultEvent;
    // (isWin, house card, chosen card) as soon as a card is chosen.
    engine::Event<bool, RCCard*, RCCard*> CardSelectedEvent;
    std::vector<RCCardValue> cardDeck;
    engine::Prefab cardPrefab;
    float space = 20;

    bool enable() const { return _enable; }
    // Card input on or off.
    void enable(bool value);

    std::vector<RCCard*> CreateCards(int count);
    // Card i slides to its place after delay x i seconds; `completion` runs when the last is in.
    void MoveCards(const std::vector<RCCard*>& cards, float delay, std::function<void()> completion);
    // Ends the deal: no further step runs, input goes, it fades out and is destroyed.
    void Clean();
    RCCard* CardAtIdx(int idx, int count);
    engine::Vector2 PositionForIdx(int idx, int count, float offset) const;
    // A full deck in order: suits Club to Spade, each from Two to Ace.
    static std::vector<RCCardValue> CreateCardDeck();
    // A random card taken out of the deck.
    RCCardValue RandomCardValue();
    // A random suit and a rank in [from, to).
    static RCCardValue FirstCardValue(RCRank from, RCRank to);
    void CardSelected(RCCard* card);
    void ResultAnimation(RCCard* house, RCCard* chosen);
    static bool IsWin(RCCardValue house, RCCardValue chosen);

    // The cards of the deal, the house card first; a card that is gone reads null.
    std::vector<RCCard*> cards() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyEnable();

    std::vector<engine::Ref<RCCard>> _cards;
    engine::Ref<engine::CanvasGroup> _canvas;
    bool _enable = false;
    bool _cleaned = false;
    bool _revealing = false;
};
