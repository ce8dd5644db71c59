/*
 * Walks the whole table of game sounds once, checking the length, loudness and volume of each clip
 * while it gathers names and sample data into two sets. The sets are compared after the loop: the
 * names must match the listed ones exactly, with none missing and none extra. Lookup by name is
 * then tried with an unknown and a known name.
 */
#include "content/sounds/GameSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Root mean square level: a steady 0.5 gives 0.5. The divisor is at least 1, so a clip without
// samples yields 0 instead of NaN.
double Rms(const engine::AudioClip& clip)
{
    double sum = 0;
    for (int i = 0; i < clip.samples(); ++i) {
        const double s = clip.GetSample(i);
        sum += s * s;
    }
    return std::sqrt(sum / std::max(1, clip.samples()));
}

TEST(GameSounds, EveryNameTheGamePlaysHasAShortAudibleClipOfItsOwn)
{
    const std::set<std::string> played = {"spin_start", "reel_spin",     "reel_stop",  "spin_stop",
                                           "Win_1",      "Win_0",         "slot_coins", "levelup",
                                           "bicycle_wheel", "card_place", "move"};
    const auto table = content::GameSounds();
    std::set<std::string> names;
    std::set<std::vector<std::int16_t>> distinct;
    for (const Sound& s : table) {
        ASSERT_TRUE(s.clip);
        names.insert(s.name());
        SCOPED_TRACE(s.name());
        EXPECT_GT(s.clip->length(), 0.02);
        EXPECT_LT(s.clip->length(), 2.0) << "effects stay short";
        EXPECT_GT(Rms(*s.clip), 0.02) << "audible";
        EXPECT_GT(s.volume, 0.0f);
        EXPECT_LE(s.volume, 1.0f);
        // Whole frames of silence at both ends of a loop: no click at the seam.
        if (s.loop) {
            EXPECT_LT(std::fabs(s.clip->GetSample(0)), 0.02f);
            EXPECT_LT(std::fabs(s.clip->GetSample(s.clip->samples() - 1)), 0.02f);
        }
        auto data = s.clip->data();
        distinct.insert(std::vector<std::int16_t>(data.begin(), data.end()));
    }
    EXPECT_EQ(names, played);
    // The set merges equal sample vectors, so a shared or copied clip makes it smaller than the
    // table.
    EXPECT_EQ(distinct.size(), table.size()) << "no two sounds alike";
    for (const Sound& s : table)
        EXPECT_EQ(s.loop, s.name() == "reel_spin" || s.name() == "bicycle_wheel") << s.name();

    EXPECT_THROW(content::MakeGameSound("nope"), std::invalid_argument);
    EXPECT_EQ(content::MakeGameSound("move")->name(), "move");
}

} // namespace
