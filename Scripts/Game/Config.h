#pragma once
// The app's static configuration. Ids, links and addresses are settings: the defaults are
// harmless examples, and a "config.txt" in the data folder overrides them, one `key = value` a
// line (the keys are the field names below; '#' starts a comment line):
//
//     directNetAppID = 7654321
//     appPrivacyLink = https://studio.example/privacy
//     addRewardAmount = 200
//
// The file is read when the Config component registers. It can never stop the game: unknown
// keys, malformed values and unreadable files are reported on the engine log and the value
// keeps what it had. `isDebug` is not a file setting; the app's --debug switch sets it.

#include "Game/Singleton.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <string_view>

class Config final : public Singleton<Config> {
public:
    static constexpr const char* SettingsFileName = "config.txt";
    // Larger files are not read at all.
    static constexpr std::size_t MaxSettingsFileBytes = 64 * 1024;

    static inline bool isDebug = false;

    static inline std::string mediationNetAppID = "mn-app-0000000000000000~0000000000";
    static inline std::string mediationNetBannerID = "mn-app-0000000000000000/0000000001";
    static inline std::string mediationNetInterstitialID = "mn-app-0000000000000000/0000000002";
    static inline std::string mediationNetRewardID = "mn-app-0000000000000000/0000000003";
    static inline std::string mediationNetAppOpenID;

    static inline std::string directNetAppID = "1234567";
    static inline std::string directNetBannerID = "banner";
    static inline std::string directNetInterstitialID = "interstitial";
    static inline std::string directNetRewardID = "rewardedVideo";

    static inline std::int32_t addRewardAmount = 150;
    static inline std::int32_t deductRewardAmount = 50;
    static inline bool randomReward = false;
    static inline std::int32_t randomRewardMinTimes = 2;
    static inline std::int32_t randomRewardMaxTimes = 6;

    static inline std::string appID = "com.example.slots";
    static inline std::string appName;  // the product name, set at registration
    static inline std::string appLink;  // storeLinkPrefix + package id, set at registration
    // Store page of the app without its package id.
    static inline std::string storeLinkPrefix = "https://example.com/store/apps/details?id=";
    // The store page on the other platform; nothing opens it.
    static inline std::string iosAppLink = "https://example.com/store/ios/app/id0000000000";

    static inline std::string appPrivacyLink = "https://example.com/privacy";
    static inline std::string dataDeletionLink = "https://example.com/privacy/delete-data";
    static inline std::string developerLink = "https://example.com/developer";
    static inline std::string api = "https://example.com/api";
    static inline std::string supportEmail = "support@example.com";
    static inline std::string socialFacebook = "https://example.com/social/facebook";
    static inline std::string socialInstagram = "https://example.com/social/instagram";
    // The site the promo overlay advertises, and the tag it reports as its utm_source.
    static inline std::string promoWebsiteURL = "https://example.com/";
    static inline std::string promoUtmSource = "slots_app";

    static inline std::int32_t initialRewardAmount = 500;
    static inline std::int32_t gameNoToShowRatePanel = 20;
    static inline std::string rateAlertTitle = "Rate Us";
    static inline std::string rateNowButtonLabel = "Rate Now";
    static inline std::string rateLaterButtonLabel = "Later";
    static inline std::string rateDescription = "Please support us by Rating 5 Star!";
    static inline std::string shareSubject = "Slots";
    static inline std::string shareBody = "Come and spin the reels with me!";
    static inline std::string shareImageName = "share.png";
    static inline bool isFirstTime = false;
    static inline bool isAdRemoved = false;
    static inline bool takeTutorial = false;

    // Coin-update listeners.
    static inline engine::Event<> UpdateCoins;

    // The store page of this app: the prefix followed by the package id (the platform's, or
    // `appID` when the platform gives none).
    static std::string StoreLink();

    // Applies settings text; every problem is warned about with `source` and its line number.
    // Returns the number of values applied.
    static int ApplySettings(std::string_view text, std::string_view source = SettingsFileName);
    // Reads the settings file of the data folder, when there is one.
    static void LoadSettingsFile();
    // Every field back to its default; for tests and a fresh start.
    static void ResetDefaults();

protected:
    void Awake() override;
};
