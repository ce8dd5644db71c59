#pragma once
// Playing cards of the gamble: a value (suit and rank), the face data of each of the 52 cards,
// and the card on screen, which turns between its back and its face and reports a press.
//
// Card template scene data: the card carries an image (its sprite is the card back) and a
// button; `cardDatas` holds all 52 faces. The template is made with Prefab::WithData and an
// RCCardTemplateData, so that a deal can space its cards without building one.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Sprite;
} // namespace engine

enum class RCSuit : std::int32_t { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };

// Cards are ordered by rank alone; suits never decide a gamble.
enum class RCRank : std::int32_t {
    Two = 0,
    Three = 1,
    Four = 2,
    Five = 3,
    Six = 4,
    Seven = 5,
    Eight = 6,
    Nine = 7,
    Ten = 8,
    Jack = 9,
    Queen = 10,
    King = 11,
    Ace = 12,
};

inline constexpr int RCSuitCount = 4;
inline constexpr int RCRankCount = 13;

std::string_view SuitName(RCSuit suit);
std::string_view RankName(RCRank rank);

struct RCCardValue {
    RCSuit suit = RCSuit::Club;
    RCRank rank = RCRank::Two;

    constexpr RCCardValue() = default;
    constexpr RCCardValue(RCSuit s, RCRank r) : suit(s), rank(r) { }

    constexpr std::int32_t suitIndex() const { return static_cast<std::int32_t>(suit); }
    constexpr std::int32_t rankIndex() const { return static_cast<std::int32_t>(rank); }

    constexpr bool operator==(const RCCardValue&) const = default;

    // "Heart, Queen".
    std::string ToString() const;

    // A uniformly random suit, then a uniformly random rank.
    static RCCardValue random();
};

// Every value hashes alike; equality alone tells them apart.
template <> struct std::hash<RCCardValue> {
    std::size_t operator()(const RCCardValue&) const noexcept { return 0; }
};

// One card face.
struct RCCardData {
    std::shared_ptr<engine::Sprite> sprite;
    RCCardValue value;
};

// The faces by suit (rows of `l0`) and rank (entries of a row's `l1`).
struct RCCardList2D {
    struct Row {
        std::vector<RCCardData> l1;
    };
    std::vector<Row> l0;

    // Entry r of row c; throws std::out_of_range outside the table.
    RCCardData& operator()(int c, int r);
    const RCCardData& operator()(int c, int r) const;
    // The face of a value, or null when the table has none.
    const RCCardData* Find(RCCardValue value) const;
};

// Scene data of the card template.
struct RCCardTemplateData {
    engine::Vector2 size{150, 210};
};

class RCCard final : public engine::Behaviour {
public:
    using SelectionHandler = std::function<void(RCCard*)>;

    RCCardList2D cardDatas;
    engine::Event<RCCard*> selectedEvent;

    // Shows `value`, face up or down at once, and hands presses to `handler`.
    void LoadWitValue(RCCardValue value, bool flipped, SelectionHandler handler);

    bool flip() const { return _flip; }
    // Turns the card with its animation.
    void flip(bool value) { SetFlip(value, true); }
    // A change cancels the card's tweens, then turns it at once or with a 0.4 s half-turn pair.
    void SetFlip(bool value, bool animate);
    // Shows the face when face up, the back otherwise.
    void Flip();

    RCCardValue cardValue() const { return _cardValue; }
    // Also looks the face up in `cardDatas`.
    void cardValue(RCCardValue value);

    bool interactible() const;
    void interactible(bool value);

    // The card's button.
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Sprite> _backSprite;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Button> _botton;
    RCCardData _data;
    bool _flip = false;
    RCCardValue _cardValue;
};
