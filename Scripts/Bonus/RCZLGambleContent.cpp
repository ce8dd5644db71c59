/*
 * Plays one deal of the card gamble: it lays out a row with the house card first, takes a single
 * pick, and reports the outcome twice. CardSelectedEvent goes out at the pick, so the owner can
 * move the stake at once; ResultEvent follows after the reveal, so the owner can remove the deal.
 * The steps are chained by tweens and delayed calls, whose callbacks check that the deal still
 * exists and has not been cleaned. Clean ends the deal for good, and another round needs a new
 * object.
 */
#include "Bonus/RCZLGambleContent.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float CardDelay = 0.14f;
constexpr float MoveSeconds = 1.0f;
constexpr float RevealDelay = 1.0f;
// Counted from the start of the result animation, so ResultEvent comes about 2.2 s after the pick:
// 1.0 for the reveal delay and 1.2 here.
constexpr float ResultDelay = 1.2f;
constexpr float WinnerRise = 25;
constexpr float FadeSeconds = 0.2f;

void PlaySound(std::string_view name)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play(name);
}

} // namespace

void RCZLGambleContent::Awake()
{
    _canvas = GetComponent<engine::CanvasGroup>();
    // Cards take no touch until they are all in place.
    ApplyEnable();
}

void RCZLGambleContent::Start()
{
    cardDeck = CreateCardDeck();
    const std::vector<RCCard*> dealt = CreateCards(CardCount);
    engine::Ref<RCZLGambleContent> self(this);
    // Input opens only after the last card lands. The deal may be cleaned while cards are still
    // moving, and it lives on during its fade, so the flag is checked as well as the reference.
    MoveCards(dealt, CardDelay, [self] {
        if (auto* deal = self.get(); deal && !deal->_cleaned)
            deal->enable(true);
    });
}

void RCZLGambleContent::enable(bool value)
{
    if (value == _enable)
        return;
    _enable = value;
    ApplyEnable();
}

void RCZLGambleContent::ApplyEnable()
{
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->interactable(_enable);
        group->blocksRaycasts(_enable);
    }
}

std::vector<RCCard*> RCZLGambleContent::CreateCards(int count)
{
    std::vector<RCCard*> made;
    for (int idx = 0; idx < count; ++idx)
        made.push_back(CardAtIdx(idx, count));
    return made;
}

RCCard* RCZLGambleContent::CardAtIdx(int idx, int count)
{
    RCCard* card = cardPrefab.Instantiate<RCCard>(transform());
    if (!card)
        throw std::logic_error("the card template has no RCCard");
    // Every card starts on the deck at the right end of the row, inside the table, and is dealt
    // from there to its place.
    const engine::Vector2 at = PositionForIdx(count - 1, count, 0);
    card->transform()->localPosition({at.x, at.y, 0});
    engine::Ref<RCZLGambleContent> self(this);
    auto chosen = [self](RCCard* c) {
        if (auto* deal = self.get())
            deal->CardSelected(c);
    };
    // The house card is dealt apart from the deck: it may match one of the player's cards.
    if (idx == 0)
        card->LoadWitValue(FirstCardValue(RCRank::Three, RCRank::King), true, chosen);
    else
        card->LoadWitValue(RandomCardValue(), false, chosen);
    // The order matters: CardSelected takes the front entry as the house card, so index 0 has to
    // be created first.
    _cards.emplace_back(card);
    return card;
}

engine::Vector2 RCZLGambleContent::PositionForIdx(int idx, int count, float offset) const
{
    // Centres the row on 0. Five cards get slots -2 to 2; four get -1.5, -0.5, 0.5 and 1.5. With a
    // card width of 100 and a space of 20, the first of five sits at x = -240.
    const float slot = count % 2 == 1 ? static_cast<float>(idx - count / 2) : idx - count / 2.0f + 0.5f;
    const float width = cardPrefab.Data<RCCardTemplateData>().size.x;
    return {slot * (width + space) + offset, 0};
}

void RCZLGambleContent::MoveCards(const std::vector<RCCard*>& dealt, float delay, std::function<void()> completion)
{
    // An empty row has no last card to carry the completion, so it runs at once.
    if (dealt.empty()) {
        if (completion)
            completion();
        return;
    }
    const int count = static_cast<int>(dealt.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* card = dealt[i]->gameObject();
        // Places are spaced for CardCount cards, whatever the size of the list passed in.
        const engine::Vector2 to = PositionForIdx(i, CardCount, 0);
        const float wait = delay * static_cast<float>(i);
        auto move = engine::Tween::MoveLocal(card, {to.x, to.y, 0}, MoveSeconds)
                        .SetEase(engine::Ease::InOutCubic)
                        .SetDelay(wait);
        // The last card starts latest and all moves take equally long, so its end is the end of
        // the deal. With five cards it waits 4 * 0.14 = 0.56 s and lands at 1.56 s.
        if (i == count - 1 && completion)
            move.SetOnComplete(std::move(completion));
        // Owned by the deal: a deal taken away stops its sounds too.
        engine::Tween::DelayedCall(gameObject(), wait, [] { PlaySound("card_place"); });
    }
}

void RCZLGambleContent::Clean()
{
    // A second call must not start another fade or destroy the object again.
    if (_cleaned)
        return;
    _cleaned = true;
    enable(false);
    ResultEvent.Clear();
    CardSelectedEvent.Clear();
    // Every step still waiting (card moves, sounds, the reveal) is dropped.
    for (const engine::Ref<RCCard>& card : _cards)
        if (RCCard* c = card.get())
            engine::Tween::Cancel(c->gameObject());
    // Done before the fade is started, so that only the earlier steps are cancelled.
    engine::Tween::Cancel(gameObject());
    engine::GameObject* self = gameObject();
    if (engine::CanvasGroup* group = _canvas.get())
        engine::Tween::Alpha(group, 0.0f, FadeSeconds).SetOnComplete([self] { engine::Object::Destroy(self); });
    else
        engine::Object::Destroy(self);
}

std::vector<RCCardValue> RCZLGambleContent::CreateCardDeck()
{
    // Holds each suit and rank pair once, in order; the chance comes from the random index in
    // RandomCardValue.
    std::vector<RCCardValue> deck;
    deck.reserve(RCSuitCount * RCRankCount);
    for (int s = 0; s < RCSuitCount; ++s)
        for (int r = 0; r < RCRankCount; ++r)
            deck.emplace_back(static_cast<RCSuit>(s), static_cast<RCRank>(r));
    return deck;
}

RCCardValue RCZLGambleContent::RandomCardValue()
{
    if (cardDeck.empty())
        cardDeck = CreateCardDeck();
    const int idx = engine::Random::Range(0, static_cast<int>(cardDeck.size()));
    const RCCardValue value = cardDeck[idx];
    // The drawn card leaves the deck, so two player cards in a deal cannot be the same unless the
    // deck runs out and is refilled in between.
    cardDeck.erase(cardDeck.begin() + idx);
    return value;
}

RCCardValue RCZLGambleContent::FirstCardValue(RCRank from, RCRank to)
{
    const auto suit = static_cast<RCSuit>(engine::Random::Range(0, RCSuitCount));
    // The upper end is left out, as the deck index in RandomCardValue also relies on. Called with
    // Three and King, this never gives a King, so a King in the player's cards beats any house
    // card.
    const auto rank = static_cast<RCRank>(
        engine::Random::Range(static_cast<int>(from), static_cast<int>(to)));
    return {suit, rank};
}

void RCZLGambleContent::CardSelected(RCCard* card)
{
    // One pick per deal: a face-up card (the house card among them) or a deal whose input is
    // off takes no pick.
    if (!card || card->flip() || !_enable || _cleaned || _revealing || _cards.empty())
        return;
    RCCard* house = _cards.front().get();
    if (!house || card == house)
        return;
    // Set before the event goes out, so a handler that leads back here cannot make a second pick.
    // It is not cleared afterwards, because a deal takes one pick in its life.
    _revealing = true;
    card->flip(true);
    enable(false);
    const bool isWin = IsWin(house->cardValue(), card->cardValue());
    // Raised before the reveal delay: RCZLGamble settles the stake in this call, and the animation
    // that follows only shows a result already decided.
    CardSelectedEvent.Raise(isWin, house, card);
    engine::Ref<RCCard> houseRef(house);
    engine::Ref<RCCard> chosenRef(card);
    engine::Ref<RCZLGambleContent> self(this);
    engine::Tween::DelayedCall(gameObject(), RevealDelay, [self, houseRef, chosenRef] {
        auto* deal = self.get();
        if (deal && !deal->_cleaned && houseRef && chosenRef)
            deal->ResultAnimation(houseRef.get(), chosenRef.get());
    });
}

void RCZLGambleContent::ResultAnimation(RCCard* house, RCCard* chosen)
{
    // Worked out again from the same two card values, so it agrees with what CardSelectedEvent
    // reported. On a tie the house card is the one that rises.
    const bool isWin = IsWin(house->cardValue(), chosen->cardValue());
    RCCard* winner = isWin ? chosen : house;
    engine::Tween::MoveLocalY(winner->gameObject(), WinnerRise, 0.3f).SetEase(engine::Ease::InOutSine);
    engine::Ref<RCZLGambleContent> self(this);
    engine::Tween::DelayedCall(gameObject(), ResultDelay, [self, isWin] {
        auto* deal = self.get();
        if (deal && !deal->_cleaned)
            deal->ResultEvent.Raise(isWin, deal);
    });
}

bool RCZLGambleContent::IsWin(RCCardValue house, RCCardValue chosen)
{
    // Strictly lower, so equal ranks lose: a Three against a Three is no win, while a King against
    // a Three is. Suits play no part.
    return house.rank < chosen.rank;
}

std::vector<RCCard*> RCZLGambleContent::cards() const
{
    std::vector<RCCard*> out;
    // Keeps the dealing order, house card first. An entry whose card is gone is still added, so
    // indexes keep matching the places in the row.
    for (const engine::Ref<RCCard>& card : _cards)
        out.push_back(card.get());
    return out;
}
