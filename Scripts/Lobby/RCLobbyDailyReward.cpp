#include "Lobby/RCLobbyDailyReward.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "Console/DConsole.h"
#include "Game/RCGameSettings.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

void RCLobbyDayReward::Awake()
{
    if (engine::Text* label = rewardLabel.get())
        label->text("<sprite=0> " + RCUtilities::FormatNumber(static_cast<double>(reward)));
}

void RCLobbyDailyReward::Start()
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
    if (!settings->AvalibleDailyReward())
        return;
    // Days before the install moment (a clock set back) count as the first day.
    const auto count = static_cast<std::int32_t>(days.size());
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
}
