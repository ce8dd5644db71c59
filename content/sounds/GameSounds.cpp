/*
 * Synthesises the game's sound effects in code: a small function per effect layers chirps, tones
 * and filtered noise into a Synth, and one static table pairs each function with its name, loop
 * flag and playback volume. The name list, the single-clip lookup and the sound manager's table
 * are all read from that table, so its order is theirs too. GameSounds renders the clips on its
 * first call and keeps them under a mutex, while MakeGameSound renders afresh each time. ToClip
 * rescales a finished mix to a set peak, so volumes inside a function only balance its layers.
 */
#include "content/sounds/GameSounds.h"

#include "content/tools/Synth.h"

#include <mutex>
#include <stdexcept>

namespace content {

namespace {

// 22.05 kHz is plenty for short effects and halves the work at start-up.
constexpr int Rate = 22050;

// The volume goes into the sound manager's entry and is not baked into the samples. make takes no
// arguments, which is why variants such as the win tiers need a small function each.
struct Recipe {
    const char* name;
    bool loop;
    float volume;
    Synth (*make)();
};

Synth SpinStart()
{
    Synth s(Rate, 11);
    s.Add(Chirp(260, 880, 0.16f, Waveform::Triangle, 0.8f, {0.005f, 0.04f, 0.6f, 0.06f}));
    s.Add(Noise(0.12f, 1500, 6000, 0.25f, {0.01f, 0.03f, 0.5f, 0.06f}), 0.02f);
    return s;
}

// A soft rushing loop with a faint rattle of passing symbols.
Synth ReelSpin()
{
    Synth s = Synth::LoopingWhoosh(1.2f, 3, 250, 2200, Rate);
    Synth ticks(Rate, 7);
    // The ticks start at 0.05 s, 0.15 s and so on to 1.15 s, so the step across the seam into the
    // next pass is 0.1 s as well. The last one ends at 1.162 s, inside the whoosh's 1.2 s; a layer
    // running past that would make Mix lengthen the loop and leave a gap in the whoosh.
    for (int i = 0; i < 12; ++i)
        ticks.Add(Noise(0.012f, 2500, 7000, 0.18f, {0.002f, 0.004f, 0.3f, 0.005f}), 0.05f + 0.1f * static_cast<float>(i));
    ticks.Pad(1.2f);
    s.Mix(ticks, 0, 0.6f);
    return s;
}

// A wooden thud as a reel lands.
Synth ReelStop()
{
    Synth s(Rate, 3);
    s.Add(Chirp(190, 70, 0.13f, Waveform::Sine, 1.0f, {0.002f, 0.03f, 0.5f, 0.08f}));
    s.Add(Noise(0.035f, 0, 1800, 0.35f, {0.002f, 0.01f, 0.4f, 0.02f}));
    return s;
}

// Two falling steps when the whole set has stopped.
Synth SpinStop()
{
    Synth s(Rate, 5);
    s.Add(Chirp(660, 330, 0.09f, Waveform::Triangle, 0.7f));
    s.Add(Tone(NoteFrequency("A3"), 0.16f, Waveform::Triangle, 0.8f, {0.004f, 0.05f, 0.5f, 0.09f}), 0.08f);
    s.Add(Chirp(160, 80, 0.12f, Waveform::Sine, 0.6f), 0.08f);
    return s;
}

Synth WinLine() { return Synth::CoinJingle(4, 1, 1318.5f, Rate); }

// A bright three-note chime as an alert opens.
Synth AlertChime()
{
    Synth s(Rate, 13);
    // The pattern note's frequency of 0 is only a placeholder: Arpeggio puts each listed frequency
    // in its place, whereas Add would refuse a 0.
    s.Arpeggio({NoteFrequency("C6"), NoteFrequency("E6"), NoteFrequency("G6")}, 0.075f,
               Tone(0, 0.32f, Waveform::Sine, 0.7f, {0.004f, 0.08f, 0.4f, 0.2f}));
    s.Add(Tone(NoteFrequency("C7"), 0.25f, Waveform::Sine, 0.25f, {0.004f, 0.05f, 0.3f, 0.18f}), 0.22f);
    return s;
}

// Coins pouring into the bank: the jingle three times, a little lower than a line win.
Synth BankCoins() { return Synth::CoinJingle(3, 3, 1174.7f, Rate); }

Synth LevelUp()
{
    Synth s(Rate, 17);
    const Envelope brass{0.01f, 0.06f, 0.75f, 0.06f};
    s.Sequence({Tone(NoteFrequency("C5"), 0.12f, Waveform::Square, 0.35f, brass),
                Tone(NoteFrequency("E5"), 0.12f, Waveform::Square, 0.35f, brass),
                Tone(NoteFrequency("G5"), 0.12f, Waveform::Square, 0.35f, brass)},
               0, 0.01f);
    const Envelope held{0.01f, 0.1f, 0.7f, 0.3f};
    // Three notes of 0.12 s, each followed by a 0.01 s gap, end at 0.39 s, where the held chord
    // starts. Changing the notes' length or gap means moving the start of this layer and the next
    // three.
    s.Add(Tone(NoteFrequency("C6"), 0.55f, Waveform::Square, 0.35f, held), 0.39f);
    s.Add(Tone(NoteFrequency("E5"), 0.55f, Waveform::Triangle, 0.5f, held), 0.39f);
    s.Add(Tone(NoteFrequency("G4"), 0.55f, Waveform::Triangle, 0.5f, held), 0.39f);
    s.Add(Noise(0.3f, 4000, 9000, 0.08f, {0.005f, 0.05f, 0.3f, 0.2f}), 0.39f);
    return s;
}

// The fanfares of the big wins: a rising brass call, longer and higher with each tier, over a
// shimmer of coins.
Synth WinFanfare(int tier)
{
    Synth s(Rate, 31 + static_cast<std::uint32_t>(tier));
    const Envelope brass{0.01f, 0.06f, 0.75f, 0.06f};
    const Envelope held{0.01f, 0.12f, 0.7f, 0.35f};
    // The tier picks the row, so it has to be 0, 1 or 2.
    const char* calls[3][4] = {{"G4", "C5", "E5", "G5"}, {"A4", "D5", "F#5", "A5"}, {"C5", "E5", "G5", "C6"}};
    const float step = 0.11f;
    std::vector<Note> rising;
    for (const char* note : calls[tier])
        rising.push_back(Tone(NoteFrequency(note), step, Waveform::Square, 0.3f, brass));
    s.Sequence(rising, 0, 0.01f);
    // Where the next part starts: 4 × 0.12 = 0.48 s for tier 0. The higher tiers add 4 × 0.098 =
    // 0.392 s for the second call, which puts their chord at 0.872 s.
    float at = 4 * (step + 0.01f);
    if (tier >= 1) {
        // A second, higher call.
        std::vector<Note> again;
        for (const char* note : calls[tier])
            again.push_back(Tone(NoteFrequency(note) * 2, step * 0.8f, Waveform::Square, 0.22f, brass));
        s.Sequence(again, at, 0.01f);
        at += 4 * (step * 0.8f + 0.01f);
    }
    const float chord = 0.5f + 0.15f * static_cast<float>(tier);
    for (const char* note : {calls[tier][0], calls[tier][2], calls[tier][3]})
        s.Add(Tone(NoteFrequency(note), chord, Waveform::Triangle, 0.45f, held), at);
    s.Add(Tone(NoteFrequency(calls[tier][3]) * 2, chord, Waveform::Square, 0.18f, held), at);
    s.Mix(Synth::CoinJingle(4, tier > 0 ? 3 : 2, 1318.5f, Rate), at, 0.5f);
    if (tier == 2)
        s.Add(Noise(0.5f, 3500, 9000, 0.12f, {0.005f, 0.1f, 0.3f, 0.3f}), at);
    return s;
}

Synth BigWin() { return WinFanfare(0); }
Synth MegaWin() { return WinFanfare(1); }
Synth EpicWin() { return WinFanfare(2); }

// The ratchet of a turning wheel: evenly spaced clicks, so the loop has no seam.
Synth WheelClicks()
{
    Synth s(Rate, 19);
    constexpr int Clicks = 8;
    constexpr float Length = 0.8f;
    for (int i = 0; i < Clicks; ++i) {
        const float at = Length * static_cast<float>(i) / Clicks + 0.01f;
        s.Add(Noise(0.014f, 1800, 6500, 0.8f, {0.001f, 0.004f, 0.3f, 0.006f}), at);
        s.Add(Tone(2300, 0.02f, Waveform::Triangle, 0.3f, {0.001f, 0.005f, 0.2f, 0.01f}), at);
    }
    // The last click starts at 0.71 s and ends by 0.73 s. The silence up to 0.8 s puts the next
    // pass's first click 0.1 s after it, the same spacing as the rest; without it the loop would
    // close up there.
    s.Pad(Length);
    return s;
}

// A card sliding over felt.
Synth CardSwish()
{
    Synth s(Rate, 23);
    s.Add(Noise(0.13f, 1200, 7000, 0.8f, {0.01f, 0.03f, 0.6f, 0.07f}));
    s.Add(Noise(0.03f, 300, 2000, 0.4f, {0.002f, 0.01f, 0.3f, 0.015f}), 0.11f);
    return s;
}

// The tap of a button.
Synth Tap()
{
    Synth s(Rate, 29);
    s.Add(Tone(1250, 0.045f, Waveform::Sine, 0.8f, {0.002f, 0.01f, 0.4f, 0.03f}));
    // A high cut of 0 leaves the low-pass filter out, so only what lies below about 3 kHz is
    // damped.
    s.Add(Noise(0.01f, 3000, 0, 0.2f, {0.001f, 0.003f, 0.2f, 0.005f}));
    return s;
}

const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {"spin_start", false, 0.8f, SpinStart}, {"reel_spin", true, 0.45f, ReelSpin},
        {"reel_stop", false, 0.8f, ReelStop},   {"spin_stop", false, 0.8f, SpinStop},
        {"Win_1", false, 0.9f, WinLine},        {"Win_0", false, 0.8f, AlertChime},
        {"slot_coins", false, 0.7f, BankCoins}, {"levelup", false, 0.9f, LevelUp},
        {"bicycle_wheel", true, 0.6f, WheelClicks}, {"card_place", false, 0.8f, CardSwish},
        {"move", false, 0.5f, Tap},
        {"big_win", false, 0.9f, BigWin},         {"mega_win", false, 0.9f, MegaWin},
        {"epic_win", false, 0.9f, EpicWin},
    };
    return recipes;
}

} // namespace

const std::vector<std::string>& GameSoundNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : Recipes())
            out.emplace_back(r.name);
        return out;
    }();
    return names;
}

std::shared_ptr<engine::AudioClip> MakeGameSound(std::string_view name)
{
    for (const Recipe& r : Recipes())
        if (name == r.name)
            return r.make().ToClip(r.name);
    throw std::invalid_argument("no sound recipe named '" + std::string(name) + "'");
}

std::vector<Sound> GameSounds()
{
    static std::mutex mutex;
    static std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::lock_guard lock(mutex);
    if (clips.empty())
        for (const Recipe& r : Recipes())
            clips.push_back(r.make().ToClip(r.name));
    std::vector<Sound> table;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Sound s;
        s.clip = clips[i];
        // Clip i was rendered from recipe i, which is what lets the index pair them up again.
        s.loop = Recipes()[i].loop;
        s.volume = Recipes()[i].volume;
        table.push_back(std::move(s));
    }
    return table;
}

} // namespace content
