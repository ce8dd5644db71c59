#pragma once
// What a spin the bank cannot pay opens instead of the bare store: a small offer with the free
// gift (its countdown, or COLLECT once it is ready), coins for a rewarded video when one is
// loaded, and the way to the store. Nothing is taken from the bank; each reward is paid through
// the bank panel (the gift as the lobby's present, the video as video coins) and flies to it,
// and the offer then closes so the player can spin. A pop-up like the alerts, it takes its turn
// after any open before it; Escape closes it.
//
// Scene data: the alert's, plus coinPanel, store, giftLabel, giftButton, videoRow (shown only
// while a video is loaded), videoButton, giftCoins, videoCoins.

#include "SlotUI/RCAlert.h"

#include "Game/Coins.h"

#include <functional>

namespace engine {
class Button;
class Text;
} // namespace engine

class RCBankCoinPanel;
class RCGameStore;

class RCOutOfCoinsOffer final : public RCAlert {
public:
    static constexpr const char* GiftReadyText = "Your free gift is ready!";
    static constexpr const char* GiftWaitFormat = "Next free gift in {0}";
    static constexpr double GiftMinutes = 30;

    // Whether the ads facade has a rewarded video ready. Set by the facade; unset: none is.
    static inline std::function<bool()> rewardedVideoLoaded;

    engine::Ref<RCBankCoinPanel> coinPanel;
    engine::Ref<RCGameStore> store;
    engine::Ref<engine::Text> giftLabel;
    engine::Ref<engine::Button> giftButton;
    engine::Ref<engine::GameObject> videoRow;
    engine::Ref<engine::Button> videoButton;
    Coins giftCoins = 2500;
    Coins videoCoins = 500;

    // Opens the offer with what is on offer now.
    void Open();
    // The gift's COLLECT: starts its next countdown, and pays it once that is registered (as the
    // lobby's present does), once per readiness.
    void OnGift();
    // Shows a video; watched to the end, it pays `videoCoins` once.
    void OnVideo();
    // Closes the offer and opens the store.
    void OnStore();
    void OnClose();

    bool giftReady() const;
    bool videoPending() const { return _videoPending; }

protected:
    // Keeps the countdown and the video row up to date while the offer is on screen.
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Close(Action then);
    void PayGift();

    bool _videoPending = false;
    bool _giftClaimed = false; // its countdown asked for, its coins not paid yet
};
