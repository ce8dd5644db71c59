#pragma once
// The top bar of a machine screen: back to the lobby, buy coins, and the theme's info or
// settings panel.
//
// Scene data: store (may be absent until the scene has a coin store), offer (may be absent),
// xpPanel, coinPanel, and the theme's info or settings panel.

#include "Game/Coins.h"
#include "Game/RCMeters.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

class RCBankCoinPanel;
class RCExperiencePanel;
class RCGameStore;
class RCInfo;
class RCOutOfCoinsOffer;
class RCLFInfo;
class RCSettingsPanel;

class RCTopPanel : public engine::Behaviour {
public:
    engine::Ref<RCGameStore> store;
    engine::Ref<RCOutOfCoinsOffer> offer;
    engine::Ref<RCExperiencePanel> xpPanel;
    engine::Ref<RCBankCoinPanel> coinPanel;

    // Asks for an interstitial on the way out. Set by the ads facade; unset, nothing shows.
    static inline std::function<void()> showInterstitial;

    // The lobby button, given the machine's loading scene: goes out through it to the lobby
    // and stops the reel sound.
    virtual void OnLobby(std::string sceneName);
    // Opens the coin store, when the scene has one.
    void OnBuyCoins();
    // A spin the bank cannot pay: the out-of-coins offer, else the coin store.
    void OutOfCoins();
    void AddXPValue(float value);
    void AddCoins(CoinSource source, Coins coins);
};

class RCRCTopPanel final : public RCTopPanel {
public:
    engine::Ref<RCInfo> info;

    // Opens the paytable over a 0.75 dimmed background.
    void OnInfo();
};

class RCLFTopPanel : public RCTopPanel {
public:
    engine::Ref<RCLFInfo> info;

    void OnInfo();
};

class RCZLTopPanel final : public RCLFTopPanel {
public:
    engine::Ref<RCSettingsPanel> settings;

    void OnSettings();
};
