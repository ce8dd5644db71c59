/*
 * Names card values, looks up their faces by suit and rank, and runs the card on screen. The card
 * keeps its value, a copy of the matching face data and the side it shows; Flip turns that state
 * into a sprite, and the value and side setters call it when the picture has to change. Awake must
 * have run first, since it finds the image and button and saves the back sprite.
 */
#include "Bonus/RCCard.h"

#include "Console/DConsole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <array>
#include <stdexcept>

namespace {

// Indexed by the enum's numeric value, so the order must match RCSuit and RCRank: 2 gives "Heart"
// here, and rank 10 gives "Queen" below.
constexpr std::array<std::string_view, RCSuitCount> SuitNames{"Club", "Diamond", "Heart", "Spade"};
constexpr std::array<std::string_view, RCRankCount> RankNames{"Two",   "Three", "Four", "Five", "Six",
                                                              "Seven", "Eight", "Nine", "Ten",  "Jack",
                                                              "Queen", "King",  "Ace"};

} // namespace

std::string_view SuitName(RCSuit suit)
{
    // The unsigned cast turns a negative value into a huge index, so one comparison rejects both
    // ends: -1 and 4 each give "?".
    const auto i = static_cast<std::size_t>(suit);
    return i < SuitNames.size() ? SuitNames[i] : std::string_view("?");
}

std::string_view RankName(RCRank rank)
{
    const auto i = static_cast<std::size_t>(rank);
    return i < RankNames.size() ? RankNames[i] : std::string_view("?");
}

std::string RCCardValue::ToString() const
{
    std::string text(SuitName(suit));
    text += ", ";
    text += RankName(rank);
    return text;
}

RCCardValue RCCardValue::random()
{
    const auto s = static_cast<RCSuit>(engine::Random::Range(0, RCSuitCount));
    const auto r = static_cast<RCRank>(engine::Random::Range(0, RCRankCount));
    return {s, r};
}

// The face table.

const RCCardData& RCCardList2D::operator()(int c, int r) const
{
    // Column bounds are tested before l0[c] is touched, and the row length is taken from that row
    // because rows may differ in size.
    if (c < 0 || static_cast<std::size_t>(c) >= l0.size() || r < 0 || static_cast<std::size_t>(r) >= l0[c].l1.size())
        throw std::out_of_range("card face (" + std::to_string(c) + ", " + std::to_string(r) + ") is not in the table");
    return l0[c].l1[r];
}

RCCardData& RCCardList2D::operator()(int c, int r)
{
    // Shares the bounds check of the const overload. Casting const away is valid because this
    // overload is called on a non-const table.
    return const_cast<RCCardData&>(static_cast<const RCCardList2D&>(*this)(c, r));
}

const RCCardData* RCCardList2D::Find(RCCardValue value) const
{
    const int c = value.suitIndex();
    const int r = value.rankIndex();
    // Same bounds as operator(), but a gap in the table is an expected result here. The returned
    // pointer refers into the vectors and is valid until they change.
    if (c < 0 || static_cast<std::size_t>(c) >= l0.size() || r < 0 || static_cast<std::size_t>(r) >= l0[c].l1.size())
        return nullptr;
    return &l0[c].l1[r];
}

// The card.

void RCCard::Awake()
{
    _image = GetComponent<engine::Image>();
    _botton = GetComponent<engine::Button>();
    // The back is taken from the image before any Flip can replace it with a face.
    if (engine::Image* image = _image.get())
        _backSprite = image->sprite();
    if (engine::Button* button = _botton.get())
        button->onClick.Subscribe(this, [this] { OnClick(); });
}

void RCCard::OnDestroy()
{
    selectedEvent.Clear();
    if (engine::Button* button = _botton.get())
        button->onClick.UnsubscribeAll(this);
}

void RCCard::LoadWitValue(RCCardValue value, bool flipped, SelectionHandler handler)
{
    // The value comes first so that SetFlip draws the new face. If the card is already face up,
    // cardValue redraws it and SetFlip returns early.
    cardValue(value);
    SetFlip(flipped, false);
    // Kept under the card: the handler is never called once the card is gone.
    if (handler)
        selectedEvent.Subscribe(this, std::move(handler));
}

void RCCard::cardValue(RCCardValue value)
{
    _cardValue = value;
    if (const RCCardData* face = cardDatas.Find(value)) {
        _data = *face;
    } else {
        // A card without its face still plays; it shows no picture rather than the wrong one.
        DConsole::LogError("[RCCard] no face for " + value.ToString());
        _data = RCCardData{nullptr, value};
    }
    // A face-down card still shows its back, so the new face waits for the next turn.
    if (_flip)
        Flip();
}

void RCCard::SetFlip(bool value, bool animate)
{
    // Asking for the side already chosen leaves a running turn undisturbed.
    if (value == _flip)
        return;
    _flip = value;
    engine::GameObject* card = gameObject();
    // Stops an unfinished turn, whose completion would otherwise swap the sprite and scale the
    // card during the new one.
    engine::Tween::Cancel(card);
    if (!animate) {
        Flip();
        return;
    }
    // A half turn to the edge, the other side, and back.
    engine::Tween::ScaleX(card, 0, 0.2f).SetOnComplete([this, card] {
        // The swap happens at zero width, where it cannot be seen.
        Flip();
        engine::Tween::ScaleX(card, 1, 0.2f);
    });
}

void RCCard::Flip()
{
    if (engine::Image* image = _image.get())
        image->sprite(_flip ? _data.sprite : _backSprite);
}

bool RCCard::interactible() const
{
    // A card without a button reads as not interactible.
    const engine::Button* button = _botton.get();
    return button && button->interactable();
}

void RCCard::interactible(bool value)
{
    if (engine::Button* button = _botton.get())
        button->interactable(value);
}

void RCCard::OnClick()
{
    // Passes the card itself, so one handler can serve several cards.
    selectedEvent.Raise(this);
}
