/*
 * Builds the checks and repairs that the diagnostic checkers put in their plans. A table binds
 * component type names to functions that count and add them, so managers can be probed and mended
 * by name; the ad probes go through the one ads facade instead. Each factory only assembles a
 * DiagnosticCheck: its probe looks up the live objects when it is run, so a check can be built
 * before the managers exist. Repairs and test loads return a line of text for the report, and a
 * repair that had nothing to do or could not act returns an empty one.
 */
#include "AdsManager/Ad/Diagnostics/DiagnosticChecks.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/DirectNetManager.h"
#include "AdsManager/Ad/MediationBridge.h"
#include "AdsManager/Ad/MediationConfigIntegration.h"
#include "AdsManager/Ad/MediationNetManager.h"
#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Console/DConsole.h"
#include "Game/Config.h"
#include "Game/GameMainThread.h"
#include "Game/RCGameManager.h"
#include "Game/RCGameSettings.h"
#include "Game/RCIAPManager.h"
#include "Game/RCSceneManager.h"
#include "Game/RCSoundManager.h"
#include "Game/RCTimerManager.h"
#include "SlotUI/RCTopPanel.h"

#include "sdk/ads/DirectNet.h"
#include "sdk/services/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

using GameAdsSystem::AdsManager;
using GameAdsSystem::DirectNetManager;
using GameAdsSystem::DirectNetRewardManager;

namespace DiagnosticChecks {

namespace {

template <typename T> std::vector<T*> LiveOf()
{
    // The search can still return components whose object is already marked for destruction. Left
    // in, a duplicate on its way out would count as a second live copy, and a dying manager would
    // keep AddMissingManager from adding its replacement.
    std::vector<T*> found = engine::Object::FindObjectsOfType<T>(true);
    std::erase_if(found, [](T* c) { return c->gameObject()->destroyRequested(); });
    return found;
}

template <typename T> int CountOf() { return static_cast<int>(LiveOf<T>().size()); }
// Returns the base pointer so that every instantiation has the one signature the `add` column of
// the table needs.
template <typename T> engine::Component* AddTo(engine::GameObject& object) { return object.AddComponent<T>(); }

// One row of the name lookup. C++ can not find a type from text at run time, so each row ties the
// names to the template functions made for that type. Nothing checks that the names and the two
// functions belong together; a row has to be written with the same type throughout.
struct ComponentType {
    const char* name;
    const char* qualifiedName; // with its namespace, where it has one
    int (*count)();
    engine::Component* (*add)(engine::GameObject&);
};

// Every component type a checker can find or add by name.
const std::vector<ComponentType>& ComponentTypes()
{
    // Built on the first call and never changed, so pointers to its rows stay valid. Each type
    // listed in Managers() needs a row here: without one InstanceCount gives 0, and the manager is
    // reported missing however many copies live.
    static const std::vector<ComponentType> types = {
        {"RCGameManager", "RCGameManager", CountOf<RCGameManager>, AddTo<RCGameManager>},
        {"AdsManager", "GameAdsSystem::AdsManager", CountOf<AdsManager>, AddTo<AdsManager>},
        {"RCIAPManager", "RCIAPManager", CountOf<RCIAPManager>, AddTo<RCIAPManager>},
        {"RCSceneManager", "RCSceneManager", CountOf<RCSceneManager>, AddTo<RCSceneManager>},
        {"RCSoundManager", "RCSoundManager", CountOf<RCSoundManager>, AddTo<RCSoundManager>},
        {"Config", "Config", CountOf<Config>, AddTo<Config>},
        {"RCGameSettings", "RCGameSettings", CountOf<RCGameSettings>, AddTo<RCGameSettings>},
        {"RCTimerManager", "RCTimerManager", CountOf<RCTimerManager>, AddTo<RCTimerManager>},
        {"DConsole", "DConsole", CountOf<DConsole>, AddTo<DConsole>},
        {"DirectNetManager", "GameAdsSystem::DirectNetManager", CountOf<DirectNetManager>, AddTo<DirectNetManager>},
        {"DirectNetRewardManager", "GameAdsSystem::DirectNetRewardManager", CountOf<DirectNetRewardManager>,
         AddTo<DirectNetRewardManager>},
        {"RCTopPanel", "RCTopPanel", CountOf<RCTopPanel>, AddTo<RCTopPanel>},
    };
    return types;
}

// Matches the whole name, with case, in either form: "AdsManager" and "GameAdsSystem::AdsManager"
// give the same row. Null when no row has the name.
const ComponentType* FindType(std::string_view name)
{
    for (const ComponentType& type : ComponentTypes())
        if (name == type.name || name == type.qualifiedName)
            return &type;
    return nullptr;
}

// SDK types linked into the game, by the names a probe asks for.
constexpr std::string_view LinkedSdkTypes[] = {
    "sdk::ads::DirectNet",
    "sdk::ads::mediation::MobileAds",
    "sdk::consent::ConsentInformation",
    "sdk::purchasing::StoreController",
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string YesNo(bool value) { return value ? "yes" : "no"; }

// Can be null, so each user tests the result before touching it. Call it anew inside a probe
// rather than capturing the pointer, as the facade may come or go between passes.
AdsManager* Facade() { return AdsManager::instance(); }

// The name set on the live purchase manager wins over the default, so the probe and
// StartGameServices both look for the type that manager is set to use. Without a purchase manager
// the default name is taken.
std::string GameServicesTypeName()
{
    if (RCIAPManager* iap = RCIAPManager::instance.get())
        return iap->gameServicesTypeName;
    return RCIAPManager::DefaultGameServicesTypeName;
}

} // namespace

// Pairs each manager type with the name of the object it belongs on, which often differs:
// RCIAPManager goes on "IAPManager". The order carries meaning, because RepairableManagers takes
// entries by position.
const std::vector<ManagerName>& Managers()
{
    static const std::vector<ManagerName> managers = {
        {"RCGameManager", "GameManager"},   {"AdsManager", "AdsManager"},       {"RCIAPManager", "IAPManager"},
        {"RCSceneManager", "SceneManager"}, {"RCSoundManager", "SoundManager"}, {"Config", "Config"},
        {"RCGameSettings", "GameSettings"}, {"RCTimerManager", "TimerManager"}, {"DConsole", "DConsole"},
    };
    return managers;
}

// The first six entries, RCGameManager to Config; the settings, timer and console entries are left
// out. Moving or inserting an entry in Managers() changes which managers are repaired without any
// compile error, and the list must keep at least six.
std::vector<ManagerName> RepairableManagers() { return {Managers().begin(), Managers().begin() + 6}; }

// 0 stands both for a known type with no live copy and for a name that is not in the table;
// FindType tells the two apart.
int InstanceCount(std::string_view typeName)
{
    const ComponentType* type = FindType(typeName);
    return type ? type->count() : 0;
}

// Takes the short name as listed in Managers(). "GameAdsSystem::AdsManager" is known to the type
// table but matches no entry here, so it adds nothing and returns an empty text.
std::string AddMissingManager(std::string_view typeName)
{
    const auto it = std::find_if(Managers().begin(), Managers().end(),
                                 [&](const ManagerName& m) { return typeName == m.typeName; });
    // The live copies are counted again here instead of relying on an earlier probe, so calling
    // this twice, or after another checker has made the repair, does not add a second copy.
    if (it == Managers().end() || InstanceCount(typeName) > 0)
        return {};
    engine::GameObject* object = engine::GameObject::Find(it->objectName);
    // Noted before `object` is overwritten, since the report says whether the object was found or
    // made. With no "IAPManager" in the scene the line reads: added RCIAPManager to a new object
    // "IAPManager".
    const bool made = !object;
    if (made)
        object = engine::GameObject::Create(it->objectName);
    if (!AddComponentByTypeName(typeName, *object))
        return {};
    return "added " + std::string(typeName) + " to " + (made ? "a new object " : "") + Quoted(it->objectName);
}

// Adds without counting live copies first, so a caller that must not create a duplicate has to ask
// InstanceCount beforehand. Null for a name the table does not hold.
engine::Component* AddComponentByTypeName(std::string_view typeName, engine::GameObject& object)
{
    const ComponentType* type = FindType(typeName);
    return type ? type->add(object) : nullptr;
}

// Asks three sources in turn: the component table, the fixed list of linked SDK names, then the
// services registry. A hit in the fixed list means only that the name is listed, not that the SDK
// has started.
bool TypeExists(std::string_view typeName)
{
    if (FindType(typeName))
        return true;
    if (std::find(std::begin(LinkedSdkTypes), std::end(LinkedSdkTypes), typeName) != std::end(LinkedSdkTypes))
        return true;
    return sdk::services::TypeRegistry::Find(typeName) != nullptr;
}

DiagnosticCheck ManagerPresent(const ManagerName& manager, bool fixable, bool critical)
{
    // A copy of its own, because the probe and the fix capture it and run long after the `manager`
    // reference may have gone.
    const std::string typeName = manager.typeName;
    DiagnosticCheck check{.name = typeName, .issueType = "Missing manager", .critical = critical};
    check.probe = [typeName] {
        // 0 copies fail, 1 reads "present", and 2 read "2 copies" but still pass: this check is
        // about absence, and SingleInstance is the one that fails on duplicates.
        const int count = InstanceCount(typeName);
        if (count == 0) {
            // A release run removes the console on purpose.
            if (typeName == "DConsole" && !Config::isDebug)
                return CheckResult::Pass("not kept in a release run");
            return CheckResult::Fail("missing");
        }
        return CheckResult::Pass(count == 1 ? "present" : std::to_string(count) + " copies");
    };
    // When not fixable, `fix` stays an empty std::function and the check only reports.
    if (fixable) {
        check.fixAction = "add " + typeName + " to " + Quoted(manager.objectName);
        check.fix = [typeName] { return AddMissingManager(typeName); };
    }
    return check;
}

DiagnosticCheck SingleInstance(const ManagerName& manager)
{
    const std::string typeName = manager.typeName;
    return {.name = typeName + " copies",
            .probe =
                [typeName] {
                    // 0 passes here too, so that a missing manager is reported once, by
                    // ManagerPresent, and not a second time as a wrong count. There is no fix:
                    // nothing here could tell which copy ought to go.
                    const int count = InstanceCount(typeName);
                    return count <= 1 ? CheckResult::Pass(std::to_string(count))
                                      : CheckResult::Fail(std::to_string(count) + " live copies");
                },
            .issueType = "Duplicate manager",
            .critical = true};
}

std::vector<DiagnosticCheck> PersistentManagers()
{
    std::vector<DiagnosticCheck> checks;
    // Presence checks for all managers come first, then the copy counts. Every manager but the
    // console is critical when missing. The string_view makes the comparison go by text and not by
    // pointer.
    for (const ManagerName& manager : Managers())
        checks.push_back(ManagerPresent(manager, false, manager.typeName != std::string_view("DConsole")));
    for (const ManagerName& manager : Managers())
        checks.push_back(SingleInstance(manager));
    return checks;
}

DiagnosticCheck AdsFacade()
{
    return {.name = "AdsManager",
            .probe =
                [] {
                    // Goes by the facade's instance pointer, not by a count of live copies, as
                    // this is the pointer the other ad checks work through.
                    AdsManager* ads = Facade();
                    return ads ? CheckResult::Pass("on " + Quoted(ads->gameObject()->name()))
                               : CheckResult::Fail("no ads facade");
                },
            .issueType = "Missing manager",
            .critical = true};
}

namespace {

// Adds a T to the facade's object when it lacks one, and hands it to the facade.
template <typename T> std::string AddToFacade(const char* name, engine::Ref<T> AdsManager::*field)
{
    AdsManager* ads = Facade();
    // Looks only on the facade's own object, where AddMissingManager counts copies everywhere. A
    // manager of this type on some other object does not stop the add.
    if (!ads || ads->GetComponent<T>())
        return {};
    // The pointer to member says which facade field receives the new component, so one template
    // serves both DirectNet managers. The type of the field and the type added are the same T,
    // which the compiler enforces.
    ads->*field = ads->gameObject()->template AddComponent<T>();
    return std::string("added ") + name + " to " + Quoted(ads->gameObject()->name());
}

std::string AddDirectNetManager() { return AddToFacade("DirectNetManager", &AdsManager::_directNetManager); }
std::string AddDirectNetRewardManager()
{
    return AddToFacade("DirectNetRewardManager", &AdsManager::_directNetRewardManager);
}

// T is what the probe looks for, and `add` is the repair belonging to it; a null `add` makes the
// check report-only. Without a facade the probe fails and the repair returns an empty text, since
// there is no object to add to.
template <typename T>
DiagnosticCheck NetworkManagerPresent(const char* name, std::string (*add)())
{
    DiagnosticCheck check{.name = name, .issueType = "Missing component"};
    check.probe = [] {
        AdsManager* ads = Facade();
        if (!ads)
            return CheckResult::Fail("no ads facade to look on");
        return ads->GetComponent<T>() ? CheckResult::Pass("on the facade's object")
                                      : CheckResult::Fail("missing on the facade's object");
    };
    if (add) {
        check.fixAction = std::string("add ") + name + " to the facade's object";
        check.fix = add;
    }
    return check;
}

} // namespace

DiagnosticCheck DirectNetManagerPresent(bool fixable)
{
    return NetworkManagerPresent<DirectNetManager>("DirectNetManager", fixable ? AddDirectNetManager : nullptr);
}

DiagnosticCheck DirectNetRewardManagerPresent(bool fixable)
{
    return NetworkManagerPresent<DirectNetRewardManager>("DirectNetRewardManager",
                                                         fixable ? AddDirectNetRewardManager : nullptr);
}

// Has no `fixable` switch: a missing MediationNet manager is only reported, even by a checker that
// repairs the DirectNet ones.
DiagnosticCheck MediationNetManagerPresent()
{
    return NetworkManagerPresent<GameAdsSystem::MediationNetManager>("MediationNetManager", nullptr);
}

DiagnosticCheck DirectNetInitialised(bool rerun)
{
    DiagnosticCheck check{.name = "DirectNet initialised", .issueType = "SDK not initialised"};
    check.probe = [] {
        AdsManager* ads = Facade();
        DirectNetManager* direct = ads ? ads->directNetManager() : nullptr;
        // A missing manager is only a warning here, because DirectNetManagerPresent already
        // reports it as a failure.
        if (!direct)
            return CheckResult::Warn("no DirectNet manager");
        return direct->isInitialized() ? CheckResult::Pass("game " + direct->gameId())
                                       : CheckResult::Warn("not yet initialised");
    };
    if (rerun) {
        check.fixAction = "start the DirectNet initialisation again";
        check.fix = [] { return RerunDirectNetInitialization(); };
    }
    return check;
}

DiagnosticCheck RewardLoaded(bool forceLoad)
{
    // The fix asks for a load and returns at once, so its text says "asked" and not "loaded".
    // Whether the video arrived shows in a later probe.
    DiagnosticCheck check{.name = "Rewarded video", .issueType = "Rewarded video not loaded"};
    check.probe = [] {
        AdsManager* ads = Facade();
        if (!ads)
            return CheckResult::Warn("no ads facade");
        DirectNetManager* direct = ads->directNetManager();
        return direct && direct->IsRewardAdLoaded ? CheckResult::Pass("loaded") : CheckResult::Warn("not loaded");
    };
    if (forceLoad) {
        check.fixAction = "load a rewarded video";
        check.fix = [] { return TestLoadReward(); };
    }
    return check;
}

DiagnosticCheck PrimaryNetwork()
{
    return {.name = "Ad networks", .probe = [] {
                AdsManager* ads = Facade();
                if (!ads)
                    return CheckResult::Warn("no ads facade");
                return CheckResult::Pass(std::string("primary ") + AdsManager::Name(ads->firstAdNetwork()) +
                                         ", fallback " + AdsManager::Name(ads->fallbackNetwork()));
            }};
}

DiagnosticCheck MediationBridgeStatus()
{
    return {.name = "MediationBridge", .probe = [] {
                const auto* bridge = GameAdsSystem::MediationBridge::Instance();
                if (!bridge)
                    return CheckResult::Warn("no mediation bridge");
                return CheckResult::Pass(bridge->GetMediationStatus() +
                                         (bridge->IsOfficialMediationActive() ? "" : " (rewarded videos go through DirectNet)"));
            }};
}

DiagnosticCheck MediationConfiguration()
{
    return {.name = "Mediation configuration", .probe = [] {
                const auto* config = GameAdsSystem::MediationConfigIntegration::Instance();
                if (!config)
                    return CheckResult::Warn("no mediation configuration check in the scene");
                // Readiness is asked only once the configuration is loaded, so the report tells
                // "not loaded" apart from ids that were loaded but are not ready.
                if (!config->IsConfigurationLoaded())
                    return CheckResult::Warn("not loaded");
                return config->IsReadyForMediation() ? CheckResult::Pass("ready")
                                                     : CheckResult::Warn("ids are not ready for mediation");
            }};
}

DiagnosticCheck PrivacyConfiguration()
{
    return {.name = "PrivacyConfigManager", .probe = [] {
                const PrivacyConfigManager* privacy = PrivacyConfigManager::Existing();
                if (!privacy)
                    return CheckResult::Warn("missing");
                // Passes whatever the consent answers are; they are there for the reader of the
                // report. Only a missing manager warns, as a player who refuses consent is no
                // fault of the project.
                return CheckResult::Pass("consent given: " + YesNo(privacy->HasPrivacyConsent()) +
                                         ", flow ended: " + YesNo(privacy->consentResolved()) +
                                         ", personalised ads: " + YesNo(privacy->CanRequestPersonalizedAds()));
            }};
}

DiagnosticCheck ConsentManager()
{
    return {.name = "PrivacyConsentManager", .probe = [] {
                const PrivacyConsentManager* consent = PrivacyConsentManager::Instance();
                if (!consent)
                    return CheckResult::Warn("missing");
                // A disabled manager still passes, with a note. ConsoleIssueFixer disables consent
                // managers on purpose, so this state is expected in a diagnostic run.
                return CheckResult::Pass(consent->GetConsentStatusString() +
                                         (consent->enabled() ? "" : " (disabled)"));
            }};
}

DiagnosticCheck PurchaseManagerInitialised()
{
    return {.name = "Purchasing initialised", .probe = [] {
                RCIAPManager* iap = RCIAPManager::instance.get();
                if (!iap)
                    return CheckResult::Fail("no purchase manager");
                // The same status text goes with either mark: a missing manager fails, while one
                // that has not finished initialising only warns.
                return iap->IsInitialized() ? CheckResult::Pass(iap->GetInitializationStatus())
                                            : CheckResult::Warn(iap->GetInitializationStatus());
            },
            .issueType = "Purchasing"};
}

DiagnosticCheck ReadyForPurchases()
{
    return {.name = "Ready for purchases", .probe = [] {
                RCIAPManager* iap = RCIAPManager::instance.get();
                if (!iap)
                    return CheckResult::Fail("no purchase manager");
                return iap->IsReadyForUserPurchases() ? CheckResult::Pass("yes") : CheckResult::Warn("not yet");
            },
            .issueType = "Purchasing"};
}

DiagnosticCheck ProductsConfigured()
{
    return {.name = "Products", .probe = [] {
                RCIAPManager* iap = RCIAPManager::instance.get();
                if (!iap)
                    return CheckResult::Fail("no purchase manager");
                return iap->AreProductsConfigured() ? CheckResult::Pass(std::to_string(iap->products.size()))
                                                    : CheckResult::Fail("no products configured");
            },
            .issueType = "Purchasing"};
}

DiagnosticCheck GameServicesCore()
{
    return {.name = "Game services", .probe = [] {
                const std::string name = GameServicesTypeName();
                const auto* core = sdk::services::TypeRegistry::Find(name);
                if (!core)
                    return CheckResult::Warn("not available (" + name + ")");
                // The state is an optional property, handed over as a callable that is read anew
                // on each probe. A core without it still passes, as "present"; with it the line
                // reads, for example, "state Initialized".
                const auto* state = core->Property("State");
                return CheckResult::Pass(state ? "state " + (*state)() : "present");
            }};
}

DiagnosticCheck SdkType(std::string label, std::string typeName)
{
    // The probe holds its own copy of the type name, so the check outlives the arguments it was
    // made from.
    return {.name = label, .probe = [typeName] {
                return TypeExists(typeName) ? CheckResult::Pass(typeName + " found")
                                            : CheckResult::Warn(typeName + " not found");
            }};
}

DiagnosticCheck NoMissingScripts()
{
    // Cannot fail; its use is the object count in the detail. The empty fragment makes
    // MissingComponentsOn count objects of any name.
    return {.name = "Missing scripts", .probe = [] { return CheckResult::Pass(MissingComponentsOn("")); }};
}

DiagnosticCheck AdIds()
{
    return {.name = "Ad ids", .probe = [] {
                using GameAdsSystem::MediationConfigIntegration;
                // Only the form of the ids is looked at, and the first that does not fit ends the
                // probe. A warning about the DirectNet id therefore says nothing about the
                // MediationNet one.
                if (!MediationConfigIntegration::IsNumeric(Config::directNetAppID))
                    return CheckResult::Warn("DirectNet game id " + Quoted(Config::directNetAppID) + " is not a number");
                if (!Config::mediationNetAppID.starts_with(MediationConfigIntegration::IdPrefix))
                    return CheckResult::Warn("MediationNet app id " + Quoted(Config::mediationNetAppID) +
                                             " does not look like one");
                return CheckResult::Pass("DirectNet " + Config::directNetAppID + ", MediationNet " + Config::mediationNetAppID);
            }};
}

DiagnosticCheck ActiveScene()
{
    return {.name = "Scene", .probe = [] {
                return CheckResult::Pass(Quoted(engine::SceneManager::GetActiveScene().name()));
            }};
}

DiagnosticCheck DebugSwitch()
{
    return {.name = "Debug switch", .probe = [] {
                // Passes both ways, since either setting is valid. The detail tells the reader
                // whether silence in the console is to be expected.
                return CheckResult::Pass(Config::isDebug ? "on: the console logs" : "off: the console is silent");
            }};
}

DiagnosticCheck Sounds()
{
    return {.name = "Sounds", .probe = [] {
                RCSoundManager* sounds = RCSoundManager::instance.get();
                if (!sounds)
                    return CheckResult::Fail("no sound manager");
                // The count is information only: an empty list passes as "0 named sounds", and
                // only a missing manager fails.
                return CheckResult::Pass(std::to_string(sounds->sounds.size()) + " named sounds");
            }};
}

// Critical and without a fix, so a missing settings holder stays unmended. The probe only reads
// the level and leaves the player record alone.
DiagnosticCheck Settings()
{
    return {.name = "Player record", .probe = [] {
                RCGameSettings* settings = RCGameSettings::instance.get();
                if (!settings)
                    return CheckResult::Fail("no settings holder");
                return CheckResult::Pass("level " + std::to_string(settings->level()));
            },
            .critical = true};
}

std::vector<DiagnosticCheck> AdsChecks(bool fix)
{
    // Listed from the facade down to what depends on it. When checks and their fixes are run in
    // this order, a DirectNet manager that had to be added is there by the time the initialisation
    // and the rewarded video are probed. `fix` does not reach the facade or the MediationNet
    // manager, which are only reported.
    return {AdsFacade(),           DirectNetManagerPresent(fix), DirectNetRewardManagerPresent(fix),
            MediationNetManagerPresent(), DirectNetInitialised(fix),    RewardLoaded(fix)};
}

std::vector<DiagnosticCheck> PurchaseChecks()
{
    return {PurchaseManagerInitialised(), ReadyForPurchases(), ProductsConfigured()};
}

std::vector<DiagnosticCheck> PrivacyChecks() { return {PrivacyConfiguration(), ConsentManager()}; }

std::vector<DiagnosticCheck> MediationChecks()
{
    return {MediationBridgeStatus(), MediationConfiguration(), PrimaryNetwork()};
}

std::vector<DiagnosticCheck> TypeChecks()
{
    // The first four names must be spelled as in LinkedSdkTypes. A name changed in only one of the
    // two places matches nothing there and turns the check into a "not found" warning.
    return {SdkType("DirectNet SDK", "sdk::ads::DirectNet"),
            SdkType("MediationNet SDK", "sdk::ads::mediation::MobileAds"),
            SdkType("MediationNet consent SDK", "sdk::consent::ConsentInformation"),
            SdkType("Purchasing service", "sdk::purchasing::StoreController"),
            GameServicesCore()};
}

std::string TestLoadBanner()
{
    AdsManager* ads = Facade();
    DirectNetManager* direct = ads ? ads->directNetManager() : nullptr;
    // One answer covers three cases: no facade, no manager, or a manager that has not finished
    // initialising. No load is sent to the SDK in any of them.
    if (!direct || !direct->isInitialized())
        return "DirectNet is not initialised: no banner";
    // Straight to the SDK with a listener of its own: the facade's would show the banner, and a
    // test load is no reason to put an ad in front of the player. It is destroyed unseen once it
    // has loaded; the SDK answers on its own thread.
    DirectNetManager::ApplyConsentToLoads();
    // Copied into a local because the callbacks capture it by value: they run after this function
    // has returned, when a reference to its variables would dangle.
    const std::string placement = direct->bannerAdUnitId();
    sdk::ads::DirectNet::Banner::Load(
        placement, {.loadCallback =
                        [placement] {
                            GameMainThread::TryAddJob([placement] {
                                sdk::ads::DirectNet::Banner::Hide(true);
                                engine::Log::Info("[Diagnostics] test banner " + placement + " loaded, destroyed unseen");
                            });
                        },
                    .errorCallback =
                        [placement](const std::string& message) {
                            // The message is captured by copy as well, since the reference is only
                            // good during the callback and the job runs later on the main thread.
                            GameMainThread::TryAddJob([placement, message] {
                                engine::Log::Warning("[Diagnostics] test banner " + placement + " failed: " + message);
                            });
                        }});
    // Says only that the load was asked for. The outcome follows later as a separate
    // "[Diagnostics]" line in the engine log.
    return "banner " + placement + " load asked";
}

std::string TestLoadInterstitial()
{
    AdsManager* ads = Facade();
    if (!ads)
        return "no ads facade: no interstitial";
    // Names DirectNet outright, so the test goes to that network whichever one is set as primary.
    ads->LoadInterstitial(AdsManager::AdNetwork::DirectNet);
    return "interstitial load asked";
}

std::string TestLoadReward()
{
    AdsManager* ads = Facade();
    // Empty, where the interstitial test returns a sentence: RewardLoaded uses this function as
    // its fix, and there an empty text means that nothing was mended.
    if (!ads)
        return {};
    ads->LoadReward();
    return "rewarded video load asked";
}

std::string AddDirectNetManagers()
{
    // Both repairs are always tried; the second does not depend on the first having added
    // anything. Two additions are joined with "; ", one is returned alone, and with both managers
    // in place the result is empty.
    std::string added = AddDirectNetManager();
    const std::string reward = AddDirectNetRewardManager();
    if (!added.empty() && !reward.empty())
        return added + "; " + reward;
    return added.empty() ? reward : added;
}

std::string RerunDirectNetInitialization()
{
    AdsManager* ads = Facade();
    DirectNetManager* direct = ads ? ads->directNetManager() : nullptr;
    // Asks the SDK itself and not the manager, whose own flag is what DirectNetInitialised probes.
    // Once the SDK is up, nothing is started again, even if the manager does not yet report itself
    // initialised.
    if (!direct || sdk::ads::DirectNet::isInitialized())
        return {};
    direct->InitializeAds();
    return "DirectNet initialisation started again";
}

std::string StartGameServices()
{
    // Every path returns a sentence, never an empty text, so the report always shows why the
    // services were or were not started.
    const std::string name = GameServicesTypeName();
    const auto* core = sdk::services::TypeRegistry::Find(name);
    if (!core)
        return "game services not available (" + name + ")";
    const auto* state = core->Property("State");
    // Keeps a core that is already up from being initialised twice. A core that offers no state
    // can not be recognised as started, so it goes on to the call below.
    if (state && (*state)() == "Initialized")
        return "game services already initialised";
    const auto* initialize = core->Method("InitializeAsync");
    if (!initialize)
        return "game services have no initialisation";
    (*initialize)();
    // The result of the call is not looked at, so this confirms the start and not the success.
    // GameServicesCore shows the state reached when it is probed later.
    return "game services initialisation started";
}

std::string MissingComponentsOn(std::string_view fragment)
{
    // Every component here is compiled into the game, so none can lose its code; what is
    // left to report is which objects were looked at.
    int objects = 0;
    // Goes through every loaded root and the transforms below it; one transform stands for one
    // object in the count. The fragment may sit anywhere in the name, with case: "GameManager"
    // also matches "OldGameManager2".
    for (engine::GameObject* root : engine::detail::LoadedRoots())
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (fragment.empty() || t->gameObject()->name().find(fragment) != std::string::npos)
                ++objects;
    // One match for "GameManager" reads: none on 1 object named like "GameManager". No match gives
    // "none on 0 objects" with the same ending, which shows that no such object was there to look
    // at.
    return "none on " + std::to_string(objects) + " object" + (objects == 1 ? "" : "s") +
           (fragment.empty() ? "" : " named like " + Quoted(fragment));
}

} // namespace DiagnosticChecks
