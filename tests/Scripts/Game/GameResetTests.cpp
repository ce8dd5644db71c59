/*
 * Checks that an engine reset also puts back the game's own static state: the settings, their
 * event listeners, the clock and the culture. Each is first changed to something recognisable and
 * then read after the reset.
 */
#include "support/EngineFixture.h"

#include "Game/Config.h"
#include "Game/CurrencyCulture.h"
#include "Game/RCTime.h"

namespace {

// Not the game fixture: it puts its clock and culture back after every reset.
using GameResetTest = EngineTest;

TEST_F(GameResetTest, TheGamesServicesAreBackAsAtStart)
{
    const bool debugAtStart = Config::isDebug;
    // Flipped from whatever it was at the start, so the check works whichever default the run has.
    Config::isDebug = !debugAtStart;
    int coinUpdates = 0;
    Config::UpdateCoins.Subscribe([&] { ++coinUpdates; });
    const DateTime pinned = DateTime::FromTicks(630000000000000000); // 1997
    RCTime::SetClock([pinned] { return pinned; });
    CurrencyCulture pinnedCulture = CurrencyCulture::Invariant();
    pinnedCulture.name = "test-culture";
    CurrencyCulture::SetCurrent(pinnedCulture);

    engine::Engine::Reset();

    EXPECT_EQ(Config::isDebug, debugAtStart);
    // Raised after the reset: a listener that had survived would make the count 1.
    Config::UpdateCoins.Raise();
    EXPECT_EQ(coinUpdates, 0);
    EXPECT_NE(RCTime::Now(), pinned) << "the system clock again";
    EXPECT_NE(CurrencyCulture::Current().name, "test-culture") << "the environment's again";
}

} // namespace
