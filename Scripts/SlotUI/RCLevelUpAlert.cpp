#include "SlotUI/RCLevelUpAlert.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

void RCLevelUpAlert::Awake()
{
    // A title without these children leaves the references empty, and the alert then opens without
    // the star animation.
    if (engine::Transform* holder = title.get()) {
        if (engine::Transform* t = holder->Find("Title")) {
            _stars = dynamic_cast<engine::RectTransform*>(t->Find("Stars"));
            _levelUpText = dynamic_cast<engine::RectTransform*>(t->Find("LevelUp Text"));
        }
    }
    RCAlertRewardAnim::Awake();
}

Coins RCLevelUpAlert::Reward(std::int32_t level)
{
    // 440 x level squared, exact; a level past any play reaches stops at the bank's limit.
    const Coins square = static_cast<Coins>(level) * level;
    return square > MaxCoins / 440 ? MaxCoins : square * 440;
}

void RCLevelUpAlert::Appear(std::int32_t newLevel, Action completion)
{
    _level = newLevel;
    if (engine::Text* label = level.get())
        label->text(std::to_string(newLevel));
    if (engine::RectTransform* stars = _stars.get()) {
        // Recorded at the first opening only: an opening before the stars have fanned out
        // would otherwise record them collapsed and lose their layout for good.
        const bool record = _starPos.empty();
        for (int i = 0; record && i < stars->childCount(); ++i) {
            auto* star = dynamic_cast<engine::RectTransform*>(stars->GetChild(i));
            if (!star)
                continue;
            auto* image = star->gameObject()->GetComponent<engine::Image>();
            _starPos[i] = StarData{{star->anchoredPosition().x, star->anchoredPosition().y, 0},
                                   star->localEulerAngles(),
                                   image ? image->color() : engine::Color::white()};
        }
        for (int i = 0; i < stars->childCount(); ++i)
            Collapse(i);
    }
    source = CoinSource::LevelReward;
    // A level-up while the last one's reward is still on the alert adds to it: both are paid
    // (a video double already won on the first stays part of it).
    const bool uncollected = openOrWaiting();
    _reward = (uncollected ? _reward : 0) + Reward(newLevel);
    if (!uncollected)
        _doubled = 0;
    RCAlertRewardAnim::Appear(std::move(completion));
}

void RCLevelUpAlert::OnShow()
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play("levelup");
}

void RCLevelUpAlert::OnDestroy()
{
    // Open or waiting its turn, not collected, as the screen goes: the reward is still the
    // player's, paid once.
    if (openOrWaiting()) {
        _active = false;
        _waiting = false;
        CreditUnpaidReward("RCLevelUpAlert");
    }
}

void RCLevelUpAlert::Collapse(int i)
{
    engine::RectTransform* stars = _stars.get();
    // Star 0's record is the gathering point, so without it nothing can be collapsed.
    if (!stars || !_starPos.contains(0) || i >= stars->childCount())
        return;
    auto* star = dynamic_cast<engine::RectTransform*>(stars->GetChild(i));
    if (!star)
        return;
    // A fan-out from an earlier opening may still be running and would pull the star away from
    // star 0 again.
    engine::Tween::Cancel(star->gameObject());
    const StarData& first = _starPos.at(0);
    star->anchoredPosition({first.position.x, first.position.y});
    star->localEulerAngles(first.rotation);
    if (auto* image = star->gameObject()->GetComponent<engine::Image>()) {
        engine::Tween::Cancel(image->gameObject());
        // Only the alpha is cleared. The colour tween in ScaleActionCompleted brings back the
        // recorded colour and alpha together.
        engine::Color c = image->color();
        c.a = 0;
        image->color(c);
    }
}

void RCLevelUpAlert::ScaleActionCompleted()
{
    RCAlertRewardAnim::ScaleActionCompleted();
    engine::RectTransform* stars = _stars.get();
    if (!stars)
        return;
    for (int i = 0; i < stars->childCount(); ++i) {
        auto found = _starPos.find(i);
        auto* star = dynamic_cast<engine::RectTransform*>(stars->GetChild(i));
        if (found == _starPos.end() || !star)
            continue;
        // Puts the star back at the start so that the fan-out begins from star 0 whatever moved it
        // since Appear. Star 0 itself has no distance to travel and only fades in.
        Collapse(i);
        const StarData& data = found->second;
        engine::Tween::MoveAnchored(star, {data.position.x, data.position.y}, 1.0f).SetEase(engine::Ease::OutBack);
        engine::Tween::RotateZ(star->gameObject(), data.rotation.z, 1.0f).SetEase(engine::Ease::OutBack);
        // The fade takes 0.2 s against 1 s for the movement, so the stars are fully visible for
        // most of their flight.
        if (auto* image = star->gameObject()->GetComponent<engine::Image>())
            engine::Tween::Color(image, data.color, 0.2f);
    }
}
