#pragma once
// A small synthesiser for the game's sound effects. Sounds are mixed in floating point and
// turned into a clip at the end, normalised to a peak below full scale so nothing clips.
// Every note and noise burst has an envelope with a short fade in and out, so no sound
// starts or stops with a click.
//
//     Synth s;
//     s.Add(Chirp(300, 900, 0.15f)).Add(Noise(0.1f, 2000), 0.05f);
//     s.Arpeggio({NoteFrequency("E6"), NoteFrequency("B6")}, 0.07f, Tone(0, 0.25f, Waveform::Square));
//     auto clip = s.ToClip("slot_coins");

#include "engine/media/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level, 0..1. The release ends with the
// note, so a note lasts exactly its duration. Attack and release are at least a few
// milliseconds whatever is asked.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

struct Note {
    float frequency = 440;
    float endFrequency = 0; // a chirp: sweeps to this (exponentially), 0 keeps the pitch
    float duration = 0.2f;
    Waveform wave = Waveform::Sine;
    Envelope envelope;
    float volume = 1;
};

// Noise, band-limited by a high-pass at `lowCut` and a low-pass at `highCut` (0 leaves that
// side open).
struct NoiseBurst {
    float duration = 0.2f;
    float lowCut = 0;
    float highCut = 0;
    Envelope envelope;
    float volume = 1;
};

// Shorthands that read well in a sound's recipe: Add(Tone(440, 0.2f)).
Note Tone(float frequency, float duration, Waveform wave = Waveform::Sine, float volume = 1, Envelope envelope = {});
Note Chirp(float from, float to, float duration, Waveform wave = Waveform::Sine, float volume = 1,
           Envelope envelope = {});
NoiseBurst Noise(float duration, float lowCut = 0, float highCut = 0, float volume = 1, Envelope envelope = {});

// Equal temperament, A4 = 440 Hz. MIDI 69 is A4.
float NoteFrequency(int midi);
// "A4", "C#5", "Eb3"; throws std::invalid_argument for anything else.
float NoteFrequency(std::string_view name);

class Synth {
public:
    explicit Synth(int sampleRate = 44100, std::uint32_t noiseSeed = 1);

    int sampleRate() const { return _sampleRate; }
    float length() const { return static_cast<float>(_mix.size()) / static_cast<float>(_sampleRate); }
    const std::vector<float>& samples() const { return _mix; }

    // Each adds into the mix from `at` seconds on; the mix grows as needed.
    Synth& Add(const Note& note, float at = 0);
    Synth& Add(const NoiseBurst& noise, float at = 0);
    // The notes one after another, `gap` seconds apart.
    Synth& Sequence(const std::vector<Note>& notes, float at = 0, float gap = 0);
    // `note` at each frequency, a new one every `step` seconds (they may ring into each other).
    Synth& Arpeggio(const std::vector<float>& frequencies, float step, Note note, float at = 0);
    Synth& Mix(const Synth& other, float at = 0, float gain = 1);
    // Silence up to `seconds`, when the sound should be longer than its notes.
    Synth& Pad(float seconds);
    // Ends the sound at `seconds` and folds everything past it back onto the start, so that it
    // loops without a seam: a note ringing over the end rings on at the beginning.
    Synth& Loop(float seconds);

    // Normalised so the loudest sample is `peak` (at most 1); a silent mix stays silent.
    // Mono, or the same signal on every channel. Throws when nothing was added.
    std::shared_ptr<engine::AudioClip> ToClip(std::string name, float peak = 0.89f, int channels = 1) const;

    // Ready-made sounds.
    // Bright arpeggio of a coin pay-out; `notes` rising notes, repeated `repeats` times.
    static Synth CoinJingle(int notes = 3, int repeats = 1, float baseFrequency = 1318.5f, int sampleRate = 44100);
    // Filtered noise that swells and fades `swells` times over `seconds`, silent at both ends,
    // so it loops without a seam.
    static Synth LoopingWhoosh(float seconds = 1.0f, int swells = 1, float lowHz = 300, float highHz = 2400,
                               int sampleRate = 44100);

private:
    void EnsureLength(std::size_t samples);
    float NextNoise();

    int _sampleRate;
    std::uint32_t _noiseState;
    std::vector<float> _mix;
};

} // namespace content
