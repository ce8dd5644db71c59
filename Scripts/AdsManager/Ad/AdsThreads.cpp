#include "AdsManager/Ad/AdsThreads.h"

#include "AdsManager/Ad/PrivacyConfigManager.h"

#include "Game/GameMainThread.h"

#include "engine/core/Log.h"

namespace GameAdsSystem {

void RunOnMainThread(std::function<void()> job)
{
    if (!job || GameMainThread::TryAddJob(job))
        return;
    if (engine::Log::OnMainThread()) {
        job();
        return;
    }
    // Only while the game shuts down is there no queue; the answer no longer matters then.
    engine::Log::Info("[AdsManager] an ad callback arrived after the main-thread queue was gone; dropped");
}

bool PersonalisedAdsAllowed()
{
    const PrivacyConfigManager* privacy = PrivacyConfigManager::Existing();
    return privacy && privacy->CanRequestPersonalizedAds();
}

} // namespace GameAdsSystem
