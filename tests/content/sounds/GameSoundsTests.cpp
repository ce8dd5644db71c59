/*
 * Checks the game's sound effects and music as sample data, without playing anything. Both tests
 * walk a table of sounds, measure each clip's length and loudness, and collect its samples in a
 * set to show that no two are alike. Effects must be short and match a fixed list of names; tunes
 * must be long, loop, and join end to start smoothly.
 */
#include "content/sounds/GameSounds.h"

#include "content/scenes/Lobby.h"
#include "content/scenes/MachineScene.h"
#include "content/sounds/GameMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Root mean square loudness: 0 for silence, and 0.5 for a clip whose samples are all 0.5 or -0.5.
// Dividing by at least 1 makes an empty clip give 0 instead of not-a-number.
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
                                           "bicycle_wheel", "card_place", "move",
                                           "big_win",    "mega_win",      "epic_win"};
    const auto table = content::GameSounds();
    std::set<std::string> names;
    // Holds whole copies of the sample data, so two names sharing the same sound leave the set
    // smaller than the table.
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
    // Equality works both ways: a name missing from the table fails, and so does one the list does
    // not have. A new effect has to be added to both.
    EXPECT_EQ(names, played);
    EXPECT_EQ(distinct.size(), table.size()) << "no two sounds alike";
    // Exactly these two effects loop; any other sound marked as a loop fails too.
    for (const Sound& s : table)
        EXPECT_EQ(s.loop, s.name() == "reel_spin" || s.name() == "bicycle_wheel") << s.name();

    EXPECT_THROW(content::MakeGameSound("nope"), std::invalid_argument);
    EXPECT_EQ(content::MakeGameSound("move")->name(), "move");
}

// Each scene has a tune of its own that loops without a seam: the end runs on into the start
// as smoothly as the tune runs on anywhere else.
TEST(GameMusic, EachSceneHasATuneOfItsOwnThatLoopsWithoutASeam)
{
    for (const char* scene : {content::GameLobbyScene, content::CrownSlotsScene, content::LuckyFarmScene,
                              content::ZombielandScene})
        EXPECT_NE(std::find(content::GameMusicNames().begin(), content::GameMusicNames().end(), content::MusicFor(scene)),
                  content::GameMusicNames().end())
            << scene;
    EXPECT_EQ(content::MusicFor("LuckyFarmLoading"), "") << "a loading screen keeps what plays";

    const auto table = content::GameMusic();
    ASSERT_EQ(table.size(), content::GameMusicNames().size());
    std::set<std::vector<std::int16_t>> distinct;
    for (const Sound& s : table) {
        SCOPED_TRACE(s.name());
        ASSERT_TRUE(s.clip);
        EXPECT_TRUE(s.loop);
        EXPECT_GT(s.clip->length(), 4.0) << "a tune, not a jingle";
        EXPECT_GT(Rms(*s.clip), 0.02) << "audible";
        // The step across the seam is no bigger than all but the largest hundredth of the steps
        // inside the tune.
        std::vector<float> steps;
        // Collects the jump between each pair of neighbouring samples, sorted below so that a rank
        // can be read off.
        for (int i = 1; i < s.clip->samples(); ++i)
            steps.push_back(std::fabs(s.clip->GetSample(i) - s.clip->GetSample(i - 1)));
        std::sort(steps.begin(), steps.end());
        // With 1000 steps the limit is the one at index 990, which leaves the nine largest above
        // it. A few sharp attacks in the tune therefore cannot excuse a click at the seam.
        EXPECT_LE(std::fabs(s.clip->GetSample(0) - s.clip->GetSample(s.clip->samples() - 1)),
                  steps[steps.size() * 99 / 100]);
        auto data = s.clip->data();
        distinct.insert(std::vector<std::int16_t>(data.begin(), data.end()));
    }
    EXPECT_EQ(distinct.size(), table.size()) << "no two tunes alike";
}

} // namespace
