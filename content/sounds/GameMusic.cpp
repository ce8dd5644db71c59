#include "content/sounds/GameMusic.h"

#include "content/scenes/Lobby.h"
#include "content/scenes/MachineScene.h"
#include "content/tools/Synth.h"

#include <array>
#include <mutex>

namespace content {

namespace {

constexpr int Rate = 22050;

// A tune: a chord to a bar, four beats to a bar, at `bpm`; the arpeggio walks the chord in
// eighths by `pattern` (indices into the chord's three notes and, from 3 on, their octaves).
struct Tune {
    const char* name;
    float bpm;
    std::vector<std::array<const char*, 3>> chords;
    std::array<int, 8> pattern;
    Waveform lead;
    float leadVolume;
    float drums; // 0 for none
    std::uint32_t seed;
};

float Octave(const char* note, int octaves)
{
    float f = NoteFrequency(note);
    for (int i = 0; i < octaves; ++i)
        f *= 2;
    for (int i = 0; i > octaves; --i)
        f /= 2;
    return f;
}

Synth Make(const Tune& tune)
{
    const float beat = 60.0f / tune.bpm;
    const float bar = 4 * beat;
    Synth s(Rate, tune.seed);
    for (std::size_t b = 0; b < tune.chords.size(); ++b) {
        const auto& chord = tune.chords[b];
        const float at = static_cast<float>(b) * bar;
        // The pad: the chord held through the bar, swelling in.
        for (const char* note : chord)
            s.Add(Tone(NoteFrequency(note), bar + 0.25f, Waveform::Triangle, 0.16f, {0.25f, 0.3f, 0.8f, 0.4f}), at);
        // The bass on the first and third beats.
        for (int k : {0, 2})
            s.Add(Tone(Octave(chord[0], -1), beat * 1.6f, Waveform::Sine, 0.42f, {0.01f, 0.15f, 0.6f, 0.2f}),
                  at + static_cast<float>(k) * beat);
        // The arpeggio in eighths.
        for (int e = 0; e < 8; ++e) {
            const int i = tune.pattern[static_cast<std::size_t>(e)];
            const float f = Octave(chord[static_cast<std::size_t>(i % 3)], 1 + i / 3);
            s.Add(Tone(f, beat * 0.45f, tune.lead, tune.leadVolume, {0.005f, 0.06f, 0.35f, 0.1f}),
                  at + static_cast<float>(e) * beat / 2);
        }
        // Soft drums: a kick on one and three, a hat on every off-beat.
        if (tune.drums > 0)
            for (int k = 0; k < 4; ++k) {
                const float t = at + static_cast<float>(k) * beat;
                if (k % 2 == 0)
                    s.Add(Chirp(110, 45, 0.16f, Waveform::Sine, tune.drums, {0.002f, 0.05f, 0.4f, 0.08f}), t);
                s.Add(Noise(0.04f, 6000, 0, tune.drums * 0.25f, {0.002f, 0.01f, 0.3f, 0.02f}), t + beat / 2);
            }
    }
    s.Loop(static_cast<float>(tune.chords.size()) * bar);
    return s;
}

const std::vector<Tune>& Tunes()
{
    static const std::vector<Tune> tunes = {
        // The lobby: bright and easy, in C.
        {"music_lobby", 108, {{"C4", "E4", "G4"}, {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"G3", "B3", "D4"}},
         {0, 1, 2, 3, 2, 1, 0, 1}, Waveform::Triangle, 0.16f, 0.25f, 41},
        // Ruby Crown: stately, in D.
        {"music_CrownSlots", 92, {{"D4", "F#4", "A4"}, {"G3", "B3", "D4"}, {"A3", "C#4", "E4"}, {"B3", "D4", "F#4"}},
         {0, 2, 1, 3, 4, 3, 1, 2}, Waveform::Square, 0.07f, 0.18f, 43},
        // Lucky Farm: a bouncy country step, in G.
        {"music_LuckyFarm", 124, {{"G3", "B3", "D4"}, {"C4", "E4", "G4"}, {"D4", "F#4", "A4"}, {"G3", "B3", "D4"}},
         {0, 2, 1, 2, 0, 2, 1, 5}, Waveform::Triangle, 0.18f, 0.3f, 47},
        // Zombieland: creeping, in A minor.
        {"music_Zombieland", 84, {{"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"E3", "G#3", "B3"}, {"A3", "C4", "E4"}},
         {0, 1, 2, 1, 3, 2, 1, 2}, Waveform::Saw, 0.05f, 0.2f, 53},
    };
    return tunes;
}

} // namespace

std::string MusicFor(std::string_view scene)
{
    if (scene == GameLobbyScene)
        return "music_lobby";
    for (const char* machine : {CrownSlotsScene, LuckyFarmScene, ZombielandScene})
        if (scene == machine)
            return "music_" + std::string(machine);
    return {};
}

const std::vector<std::string>& GameMusicNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Tune& t : Tunes())
            out.emplace_back(t.name);
        return out;
    }();
    return names;
}

std::vector<Sound> GameMusic()
{
    static std::mutex mutex;
    static std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::lock_guard lock(mutex);
    if (clips.empty())
        for (const Tune& t : Tunes())
            clips.push_back(Make(t).ToClip(t.name, 0.6f));
    std::vector<Sound> table;
    for (const auto& clip : clips) {
        Sound s;
        s.clip = clip;
        s.loop = true;
        s.volume = 0.5f;
        table.push_back(std::move(s));
    }
    return table;
}

} // namespace content
