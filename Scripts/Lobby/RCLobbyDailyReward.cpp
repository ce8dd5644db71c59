/*
 * Runs the lobby's daily reward as two states, one offering today's tile and one counting down to
 * the next reward. Refresh picks the state from the game settings; while waiting, Update rewrites
 * the caption and calls Refresh again once no time is left. OnCollect pays the offered tile and
 * moves to the waiting state itself. The offered tile's index, chosen in Refresh, is what Enable
 * and OnCollect later act on, so Refresh has to run before either.
 */
#include "Lobby/RCLobbyDailyReward.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "Console/DConsole.h"
#include "Game/RCGameSettings.h"
#include "Game/RCTime.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>

void RCLobbyDayReward::Awake()
{
    // Written once from `reward`, the amount OnCollect pays; a later change to `reward` does not
    // reach the label.
    if (engine::Text* label = rewardLabel.get())
        label->text("<sprite=0> " + RCUtilities::FormatNumber(static_cast<double>(reward)));
}

void RCLobbyDailyReward::Start()
{
    // The countdown overwrites the caption, so the scene's text is kept before Refresh can start
    // one.
    if (engine::Text* text = caption.get())
        _collectText = text->text();
    Refresh();
}

double RCLobbyDailyReward::SecondsToNextReward()
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings || settings->AvalibleDailyReward())
        return 0;
    // The next reward comes with the install day after the one last collected.
    const int64_t next = settings->data.installDate.ticks() +
                         (int64_t{settings->data.installDays} + 1) * TimeSpan::TicksPerDay;
    // With day 3 collected, the next reward falls 4 x 24 hours after the install moment, whatever
    // the hour of collection. The sum is done in 64 bits because a day's ticks overflow 32.
    const int64_t left = next - RCTime::Seen().ticks();
    return left > 0 ? static_cast<double>(left) / TimeSpan::TicksPerSecond : 0;
}

void RCLobbyDailyReward::Update()
{
    if (!_waiting)
        return;
    const double left = SecondsToNextReward();
    if (left <= 0) {
        Refresh();
        return;
    }
    // Rounded up, so the last second reads 00:00:01 and 00:00:00 is never shown while waiting.
    const auto seconds = static_cast<std::int64_t>(std::ceil(left));
    // The text is rebuilt only when the whole second changes, not every frame.
    if (seconds == _shownSeconds)
        return;
    _shownSeconds = seconds;
    if (engine::Text* text = caption.get())
        text->text("Next in " + RCUtilities::TimeFormat(static_cast<float>(seconds), RCTimeProperty::Hour |
                                                                                          RCTimeProperty::Minutes |
                                                                                          RCTimeProperty::Seconds));
}

void RCLobbyDailyReward::ShowClaimed(std::int32_t index)
{
    _claimed = index;
    // An index of -1 matches no tile and so clears every tick.
    for (std::size_t i = 0; i < days.size(); ++i)
        if (RCLobbyDayReward* tile = days[i].get())
            if (engine::GameObject* tick = tile->claimed.get())
                tick->SetActive(static_cast<std::int32_t>(i) == index);
}

void RCLobbyDailyReward::Refresh()
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings || days.empty())
        return;
    const std::int32_t today = settings->TotalInstallDays();
    // A collection recorded on a later day than today was made with the clock set ahead. Taken
    // as made today, it locks the reward until tomorrow instead of until that far day comes.
    if (settings->data.installDays > today && today >= 0) {
        DConsole::LogWarning("[RCLobbyDailyReward] the last collection is dated after today; counted as today's");
        settings->data.installDays = today;
        settings->Save();
    }
    const auto count = static_cast<std::int32_t>(days.size());
    if (!settings->AvalibleDailyReward()) {
        const std::int32_t last = settings->data.installDays;
        // Days wrap around the row: with 7 tiles, day 9 ticks tile 2. No tile is ticked unless the
        // collection was made today.
        ShowClaimed(last == today && last >= 0 ? last % count : -1);
        _waiting = true;
        // A running countdown shows at least 1, so -1 makes the Update below write the caption at
        // once.
        _shownSeconds = -1;
        Update();
        return;
    }
    _waiting = false;
    ShowClaimed(-1);
    if (engine::Text* text = caption.get())
        text->text(_collectText);
    // Days before the install moment (a clock set back) count as the first day.
    _day = today > 0 ? today % count : 0;
    Enable(true);
}

void RCLobbyDailyReward::Enable(bool value)
{
    if (_day >= 0 && _day < static_cast<std::int32_t>(days.size()))
        if (RCLobbyDayReward* tile = days[static_cast<std::size_t>(_day)].get())
            if (auto* toggle = tile->GetComponent<engine::Toggle>())
                toggle->isOn(value);
    if (engine::Button* button = collect.get())
        button->interactable(value);
}

void RCLobbyDailyReward::OnCollect()
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    // Once per install day, however the button is reached.
    if (!settings || !settings->AvalibleDailyReward())
        return;
    // `_day` dates from the last Refresh, so the tile paid is the one on offer, even if a new
    // install day has begun since.
    if (_day < 0 || _day >= static_cast<std::int32_t>(days.size()))
        return;
    RCLobbyDayReward* tile = days[static_cast<std::size_t>(_day)].get();
    if (!tile)
        return;
    if (RCBankCoinPanel* bank = coinPanel.get()) {
        const float flight = bank->AddParticle(engine::RectTransform::Of(tile->gameObject()));
        bank->AddWithAnimation(CoinSource::DailyReward, tile->reward, flight);
    }
    settings->DailyRewardCollected();
    Enable(false);
    ShowClaimed(_day);
    _waiting = true;
    _shownSeconds = -1;
    Update();
}
