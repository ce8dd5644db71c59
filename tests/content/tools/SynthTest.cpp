/*
 * Builds sounds from tones, chirps and noise, turns them into clips with ToClip and measures the
 * samples. Peak shows that the output is scaled to a set level, and counting zero crossings gives
 * the pitch without a frequency analysis. Other tests cover the loop seam, repeatability, stereo,
 * note names and rejected arguments.
 */
#include "content/tools/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace content;

namespace {

constexpr int Rate = 44100;

int Peak(const engine::AudioClip& clip)
{
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : clip.data())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Upward zero crossings per second over [from, to) seconds.
double CrossingRate(const engine::AudioClip& clip, double from, double to)
{
    const auto data = clip.data();
    // The window must lie inside the clip, as the loop reads up to b - 1 without a check. A 440 Hz
    // tone over 0.8 s has about 352 upward crossings, and 352 / 0.8 = 440.
    const auto a = static_cast<std::size_t>(from * Rate), b = static_cast<std::size_t>(to * Rate);
    int n = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        n += data[i - 1] < 0 && data[i] >= 0;
    return n / (to - from);
}

TEST(SynthTest, ClipsAreAsLongAsTheirSoundsPeakBelowFullScaleAndStartAndEndSilent)
{
    struct Case {
        const char* what;
        Synth synth;
        double length;
    };
    Synth sequence;
    // 0.1 s, a gap of 0.05 s and 0.2 s make the 0.35 s expected below.
    sequence.Sequence({Tone(440, 0.1f), Tone(660, 0.2f)}, 0, 0.05f);
    Synth loud; // many notes at full volume on top of each other must still not clip
    for (int i = 0; i < 8; ++i)
        loud.Add(Tone(200.0f + 50 * i, 0.5f, Waveform::Square));
    Synth mixed;
    mixed.Add(Tone(440, 0.3f)).Mix(Synth::CoinJingle(), 0.2f).Pad(1.0f);
    const Case cases[] = {
        {"sine", std::move(Synth().Add(Tone(440, 0.25f))), 0.25},
        {"chirp", std::move(Synth().Add(Chirp(200, 1200, 0.4f, Waveform::Triangle))), 0.4},
        {"noise", std::move(Synth().Add(Noise(0.3f, 500, 4000))), 0.3},
        {"sequence", std::move(sequence), 0.35},
        {"loud", std::move(loud), 0.5},
        {"jingle", Synth::CoinJingle(3, 2), 0.0},
        {"mixed", std::move(mixed), 1.0},
    };
    for (const Case& c : cases) {
        auto clip = c.synth.ToClip(c.what);
        EXPECT_EQ(clip->frequency(), Rate) << c.what;
        EXPECT_EQ(clip->channels(), 1) << c.what;
        // A length of 0 marks a case whose duration is not checked, here the jingle.
        if (c.length > 0) {
            EXPECT_NEAR(clip->length(), c.length, 1.0 / Rate) << c.what;
        }
        const int peak = Peak(*clip);
        // The default peak is 0.89 of full scale, about 29163. One quiet tone and eight stacked
        // square waves both have to end up there.
        EXPECT_NEAR(peak, 0.89 * 32767, 2) << c.what;
        const auto data = clip->data();
        EXPECT_LT(std::abs(data.front()), 400) << c.what;
        EXPECT_LT(std::abs(data.back()), 400) << c.what;
        // Fades: the first and last millisecond stay well below the peak.
        for (std::size_t i = 0; i < 44; ++i) {
            EXPECT_LT(std::abs(data[i]), peak / 2) << c.what << " start " << i;
            EXPECT_LT(std::abs(data[data.size() - 1 - i]), peak / 2) << c.what << " end " << i;
        }
    }
}

TEST(SynthTest, PitchAndSweep)
{
    auto tone = Synth().Add(Tone(440, 1.0f)).ToClip("a4");
    // The window leaves out the first and last tenth of a second, away from the fades.
    EXPECT_NEAR(CrossingRate(*tone, 0.1, 0.9), 440, 3);
    auto chirp = Synth().Add(Chirp(300, 1200, 1.0f)).ToClip("up");
    // The sweep is exponential: 300 Hz rises by a factor of 4 in one second, so the pitch at time
    // t is 300 * 4^t. Mid-window that is about 345 Hz at 0.1 s and 1045 Hz at 0.9 s; a linear
    // sweep would give 390 and 1110.
    EXPECT_NEAR(CrossingRate(*chirp, 0.05, 0.15), 300 * std::pow(4.0, 0.1), 25);
    EXPECT_NEAR(CrossingRate(*chirp, 0.85, 0.95), 300 * std::pow(4.0, 0.9), 40);
}

TEST(SynthTest, WhooshLoopsWithoutASeam)
{
    auto clip = Synth::LoopingWhoosh(1.5f, 3).ToClip("reel_spin");
    EXPECT_NEAR(clip->length(), 1.5, 1.0 / Rate);
    const auto d = clip->data();
    // Across the loop point (last sample to first) the signal is near silent.
    EXPECT_LT(std::abs(d.back() - d.front()), 200);
    EXPECT_LT(std::abs(d.front()), 50);
    EXPECT_NEAR(Peak(*clip), 0.89 * 32767, 2);
    // Made the same way twice, it is the same sound.
    auto again = Synth::LoopingWhoosh(1.5f, 3).ToClip("again");
    EXPECT_TRUE(std::equal(d.begin(), d.end(), again->data().begin()));
}

TEST(SynthTest, StereoPeakAndErrors)
{
    Synth s;
    s.Add(Tone(440, 0.1f));
    auto stereo = s.ToClip("st", 0.5f, 2);
    EXPECT_EQ(stereo->channels(), 2);
    // samples() counts frames, not single values: 0.1 s at 44100 Hz is 4410 for two channels as
    // well.
    EXPECT_EQ(stereo->samples(), 4410);
    EXPECT_NEAR(Peak(*stereo), 0.5 * 32767, 2);
    // Channels are interleaved, so these are the left and right values of frame 100.
    EXPECT_EQ(stereo->data()[200], stereo->data()[201]);

    EXPECT_THROW(Synth().ToClip("empty"), std::logic_error);
    // A peak above 1 would exceed full scale.
    EXPECT_THROW(s.ToClip("x", 1.5f), std::invalid_argument);
    EXPECT_THROW(Synth().Add(Tone(0, 0.1f)), std::invalid_argument);
    EXPECT_THROW(Synth().Add(Tone(440, 0.1f), -1), std::invalid_argument);
    // Synths with different sample rates cannot be mixed.
    EXPECT_THROW(Synth(22050).Mix(Synth(44100)), std::invalid_argument);
    // A silent sound stays silent rather than dividing by zero.
    auto silent = Synth().Pad(0.1f).ToClip("rest");
    EXPECT_EQ(Peak(*silent), 0);
}

TEST(SynthTest, NoteNames)
{
    struct Case {
        const char* name;
        float hz;
    };
    // A#4 and Bb4 are one pitch under two spellings. Octave numbers change at C, so C4 lies nine
    // semitones below A4: 440 * 2^(-9/12) = 261.63.
    for (const Case& c : {Case{"A4", 440}, Case{"C4", 261.63f}, Case{"A#4", 466.16f}, Case{"Bb4", 466.16f},
                          Case{"E6", 1318.51f}, Case{"C0", 16.35f}})
        EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
    // In turn: empty, a letter past G, no octave, a two-digit octave, lower case, and a sharp
    // without an octave.
    for (const char* bad : {"", "H4", "A", "A44", "a4", "C#"})
        EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
}

} // namespace
