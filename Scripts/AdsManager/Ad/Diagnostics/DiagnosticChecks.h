#pragma once
// The checks and repairs the diagnostic components are made of: lookups of the game's
// components in the loaded scenes, their public state, and probes of types by name. Each
// checker picks the ones it needs (DiagnosticCheckers.h).
//
// Repairs never make a second copy of a persistent manager: a manager is added only when no
// live copy exists anywhere, since a copy would destroy the object it was put on.

#include "AdsManager/Ad/Diagnostics/DiagnosticChecker.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace DiagnosticChecks {

// The persistent managers the checkers know: type name and the object they live on.
struct ManagerName {
    const char* typeName;
    const char* objectName;
};
// RCGameManager, AdsManager, RCIAPManager, RCSceneManager, RCSoundManager, Config, then
// RCGameSettings, RCTimerManager, DConsole.
const std::vector<ManagerName>& Managers();
// The first six: what the final project validator repairs.
std::vector<ManagerName> RepairableManagers();

// Live copies of the manager in the loaded scenes, inactive ones included.
int InstanceCount(std::string_view typeName);
// Adds the manager to the object named for it (made when missing) unless a live copy exists;
// returns what it did, or an empty text when it added nothing.
std::string AddMissingManager(std::string_view typeName);

// Adds a component of one of the game's types, named as in code ("RCIAPManager",
// "DirectNetManager", ...), to `object`; null when no such type is known.
engine::Component* AddComponentByTypeName(std::string_view typeName, engine::GameObject& object);
// A type the running game can find by name: a game component, a linked SDK type or a type of
// the run-time type registry (the game-services core).
bool TypeExists(std::string_view typeName);

DiagnosticCheck ManagerPresent(const ManagerName& manager, bool fixable, bool critical = true);
DiagnosticCheck SingleInstance(const ManagerName& manager);
// ManagerPresent (report only) and SingleInstance for every known manager.
std::vector<DiagnosticCheck> PersistentManagers();

DiagnosticCheck AdsFacade();
DiagnosticCheck DirectNetManagerPresent(bool fixable);
DiagnosticCheck DirectNetRewardManagerPresent(bool fixable);
DiagnosticCheck MediationNetManagerPresent();
// Warns while the DirectNet SDK is not initialised; the fix starts its initialisation again.
DiagnosticCheck DirectNetInitialised(bool rerun);
// Warns while no rewarded video is loaded; the fix asks the facade for one.
DiagnosticCheck RewardLoaded(bool forceLoad);
DiagnosticCheck PrimaryNetwork();
DiagnosticCheck MediationBridgeStatus();
DiagnosticCheck MediationConfiguration();
DiagnosticCheck PrivacyConfiguration();
DiagnosticCheck ConsentManager();
DiagnosticCheck PurchaseManagerInitialised();
DiagnosticCheck ReadyForPurchases();
DiagnosticCheck ProductsConfigured();
DiagnosticCheck GameServicesCore();
DiagnosticCheck SdkType(std::string label, std::string typeName);
DiagnosticCheck NoMissingScripts();
DiagnosticCheck AdIds();
DiagnosticCheck ActiveScene();
DiagnosticCheck DebugSwitch();
DiagnosticCheck Sounds();
DiagnosticCheck Settings();

// Groups of checks several checkers share; `fix` lets the ads checks mend what they can.
std::vector<DiagnosticCheck> AdsChecks(bool fix);
std::vector<DiagnosticCheck> PurchaseChecks();
std::vector<DiagnosticCheck> PrivacyChecks();
std::vector<DiagnosticCheck> MediationChecks();
// The SDKs and the game-services core, probed by type name.
std::vector<DiagnosticCheck> TypeChecks();

// Steps. Each returns the line it reports.
// A banner loaded to see that one comes, and destroyed unseen when it does.
std::string TestLoadBanner();
std::string TestLoadInterstitial();
std::string TestLoadReward();
// Adds the DirectNet managers the facade's object lacks.
std::string AddDirectNetManagers();
// Starts the DirectNet initialisation again when the SDK is not initialised.
std::string RerunDirectNetInitialization();
// Starts the game-services core found by name, unless it is initialised already.
std::string StartGameServices();
// Components on objects whose name contains `fragment` that lack their code: always none here.
std::string MissingComponentsOn(std::string_view fragment);

} // namespace DiagnosticChecks
