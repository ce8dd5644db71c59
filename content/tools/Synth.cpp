/*
 * Builds sounds as float samples in one mono buffer that the calls on a Synth add to. Notes run
 * through an oscillator and noise bursts through up to two filters; both are shaped by an envelope
 * and summed into the buffer, which grows to fit. Sequence, Arpeggio and CoinJingle are schedules
 * of such notes, and Mix adds a whole other Synth. Nothing is clipped on the way: ToClip scales
 * the finished mix to the wanted peak. Pad and Loop set the length, so they belong after the
 * layers they are to cover.
 */
#include "content/tools/Synth.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

namespace {

constexpr float TwoPi = 2 * engine::math::PI;
constexpr float MinAttack = 0.003f;  // shorter than this and a note starts with a click
constexpr float MinRelease = 0.005f;

// The envelope fitted to one note's duration.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& e, float duration)
        : _attack(std::max(MinAttack, e.attack))
        , _decay(std::max(0.0f, e.decay))
        , _sustain(engine::math::Clamp01(e.sustain))
        , _release(std::max(MinRelease, e.release))
        , _duration(duration)
    {
        // A note too short for its fades gets shorter fades, never a cut.
        if (_attack + _release > duration) {
            // A 0.004 s note with the minimum fades of 0.003 s and 0.005 s gets k = 0.5, so it
            // rises for 0.0015 s and falls for 0.0025 s.
            const float k = duration / (_attack + _release);
            _attack *= k;
            _release *= k;
        }
    }

    float Level(float t) const
    {
        const float gateOff = _duration - _release;
        if (t < gateOff)
            return BeforeRelease(t);
        // The fade starts from the level reached at that moment, not from the sustain level, so a
        // decay cut off by the release makes no jump. With attack 0.01, decay 0.06, sustain 0.75
        // and release 0.06 in a 0.12 s note, it starts from about 0.79.
        return BeforeRelease(gateOff) * std::max(0.0f, (_duration - t) / _release);
    }

private:
    float BeforeRelease(float t) const
    {
        if (t < _attack)
            return t / _attack;
        // With a decay of 0 this branch is never entered, so there is no division by zero.
        if (t < _attack + _decay)
            return 1 - (1 - _sustain) * (t - _attack) / _decay;
        return _sustain;
    }

    float _attack, _decay, _sustain, _release, _duration;
};

// Band-limited steps for square and saw waves, so high notes do not alias into hiss.
float PolyBlep(float phase, float step)
{
    // Phase and step are in cycles. The correction is 0 except within one step of the wrap: it
    // climbs from 0 to 1 just before it and from -1 to 0 just after. Added to an upward jump from
    // -1 to 1, it leads the wave through 0; a downward jump takes it subtracted.
    if (phase < step) {
        const float x = phase / step;
        return x + x - x * x - 1;
    }
    if (phase > 1 - step) {
        const float x = (phase - 1) / step;
        return x * x + x + x + 1;
    }
    return 0;
}

float Oscillator(Waveform wave, float phase, float step)
{
    switch (wave) {
    case Waveform::Sine: return std::sin(TwoPi * phase);
    case Waveform::Square: {
        float v = phase < 0.5f ? 1.0f : -1.0f;
        v += PolyBlep(phase, step);
        v -= PolyBlep(std::fmod(phase + 0.5f, 1.0f), step);
        return v;
    }
    // The 0.75 shift makes the wave start at 0 and rise like the sine: phase 0 gives 0, 0.25 gives
    // 1 and 0.75 gives -1.
    case Waveform::Triangle: return 4 * std::fabs(std::fmod(phase + 0.75f, 1.0f) - 0.5f) - 1;
    case Waveform::Saw: return 2 * phase - 1 - PolyBlep(phase, step);
    }
    return 0;
}

// RBJ cookbook biquads.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    // Replaces the coefficients but keeps the filter's memory, so LoopingWhoosh can move the band
    // while samples are running through.
    void Set(Kind kind, float frequency, float q, int sampleRate)
    {
        const float f = std::clamp(frequency, 10.0f, 0.45f * static_cast<float>(sampleRate));
        const float w = TwoPi * f / static_cast<float>(sampleRate);
        const float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case Kind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
        case Kind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
        case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        const float a0 = 1 + alpha;
        _b0 = b0 / a0; _b1 = b1 / a0; _b2 = b2 / a0;
        _a1 = -2 * cw / a0; _a2 = (1 - alpha) / a0;
    }

    float Process(float x)
    {
        const float y = _b0 * x + _z1;
        // The order matters: _z1 needs the old _z2, so it is updated first.
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }

private:
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _z1 = 0, _z2 = 0;
};

std::size_t StartSample(float at, int sampleRate)
{
    // Written as a negation so that NaN is refused too.
    if (!(at >= 0))
        throw std::invalid_argument("a sound cannot start before 0 s (got " + std::to_string(at) + ")");
    return static_cast<std::size_t>(std::lround(at * static_cast<float>(sampleRate)));
}

std::size_t SampleCount(float seconds, int sampleRate)
{
    return seconds > 0 ? static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate)) : 0;
}

} // namespace

Note Tone(float frequency, float duration, Waveform wave, float volume, Envelope envelope)
{
    return {frequency, 0, duration, wave, envelope, volume};
}

Note Chirp(float from, float to, float duration, Waveform wave, float volume, Envelope envelope)
{
    return {from, to, duration, wave, envelope, volume};
}

NoiseBurst Noise(float duration, float lowCut, float highCut, float volume, Envelope envelope)
{
    return {duration, lowCut, highCut, envelope, volume};
}

float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

float NoteFrequency(std::string_view name)
{
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const auto bad = [&] { return std::invalid_argument("not a note name: \"" + std::string(name) + "\""); };
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw bad();
    int semitone = semitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit has to be left, so "C#" and "C10" are refused; the length is tested first,
    // which keeps name[i] inside the string.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
        throw bad();
    const int octave = name[i] - '0';
    // F#4 is semitone 6 in octave 4: 5 × 12 + 6 = 66, about 370 Hz.
    return NoteFrequency((octave + 1) * 12 + semitone);
}

// A seed of 0 becomes 1, since xorshift never leaves 0 and the noise would be a constant -1.
Synth::Synth(int sampleRate, std::uint32_t noiseSeed)
    : _sampleRate(sampleRate)
    , _noiseState(noiseSeed ? noiseSeed : 1)
{
    if (sampleRate < 8000)
        throw std::invalid_argument("sample rate too low: " + std::to_string(sampleRate));
}

void Synth::EnsureLength(std::size_t samples)
{
    if (_mix.size() < samples)
        _mix.resize(samples, 0.0f);
}

float Synth::NextNoise()
{
    // xorshift32: the sounds come out the same on every run and leave the game's generator alone.
    std::uint32_t x = _noiseState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _noiseState = x;
    return static_cast<float>(x) / 2147483648.0f - 1.0f;
}

Synth& Synth::Add(const Note& note, float at)
{
    if (!(note.frequency > 0) || note.endFrequency < 0)
        throw std::invalid_argument("note frequencies must be positive");
    const std::size_t start = StartSample(at, _sampleRate);
    const std::size_t count = SampleCount(note.duration, _sampleRate);
    if (count == 0)
        return *this;
    EnsureLength(start + count);
    const EnvelopeShape env(note.envelope, note.duration);
    const float rate = static_cast<float>(_sampleRate);
    const float nyquist = 0.49f * rate;
    const bool chirp = note.endFrequency > 0 && note.endFrequency != note.frequency;
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        // The glide is exponential, so equal times cover equal musical intervals: halfway from 260
        // to 880 Hz it is at about 478 Hz, not 570.
        float f = chirp ? note.frequency * std::pow(note.endFrequency / note.frequency, t / note.duration) : note.frequency;
        f = std::min(f, nyquist);
        const float step = f / rate;
        _mix[start + i] += note.volume * env.Level(t) * Oscillator(note.wave, phase, step);
        // Adding up steps, instead of multiplying time by frequency, keeps the wave continuous
        // while the pitch moves. The wrap to 0..1 is what Oscillator expects.
        phase += step;
        phase -= std::floor(phase);
    }
    return *this;
}

Synth& Synth::Add(const NoiseBurst& noise, float at)
{
    const std::size_t start = StartSample(at, _sampleRate);
    const std::size_t count = SampleCount(noise.duration, _sampleRate);
    if (count == 0)
        return *this;
    EnsureLength(start + count);
    const EnvelopeShape env(noise.envelope, noise.duration);
    Biquad high, low;
    if (noise.lowCut > 0)
        high.Set(Biquad::Kind::HighPass, noise.lowCut, 0.707f, _sampleRate);
    if (noise.highCut > 0)
        low.Set(Biquad::Kind::LowPass, noise.highCut, 0.707f, _sampleRate);
    const float rate = static_cast<float>(_sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        // Each burst draws on from where the last one left the generator, so reordering the bursts
        // in a sound changes how they come out.
        float v = NextNoise();
        if (noise.lowCut > 0)
            v = high.Process(v);
        if (noise.highCut > 0)
            v = low.Process(v);
        _mix[start + i] += noise.volume * env.Level(static_cast<float>(i) / rate) * v;
    }
    return *this;
}

Synth& Synth::Sequence(const std::vector<Note>& notes, float at, float gap)
{
    for (const Note& n : notes) {
        Add(n, at);
        at += n.duration + gap;
    }
    return *this;
}

Synth& Synth::Arpeggio(const std::vector<float>& frequencies, float step, Note note, float at)
{
    for (float f : frequencies) {
        note.frequency = f;
        Add(note, at);
        at += step;
    }
    return *this;
}

Synth& Synth::Mix(const Synth& other, float at, float gain)
{
    if (other._sampleRate != _sampleRate)
        throw std::invalid_argument("cannot mix sounds of different sample rates");
    const std::size_t start = StartSample(at, _sampleRate);
    EnsureLength(start + other._mix.size());
    for (std::size_t i = 0; i < other._mix.size(); ++i)
        _mix[start + i] += gain * other._mix[i];
    return *this;
}

Synth& Synth::Pad(float seconds)
{
    EnsureLength(SampleCount(seconds, _sampleRate));
    return *this;
}

Synth& Synth::Loop(float seconds)
{
    const std::size_t length = SampleCount(seconds, _sampleRate);
    if (length == 0)
        throw std::invalid_argument("a loop must last longer than nothing");
    EnsureLength(length);
    // What rings on past the end is added to the start, where it would sound on the next pass. In
    // GameMusic the last bar's pad lasts 0.25 s beyond the loop and lands on the first bar. The
    // modulo wraps a tail longer than the loop more than once.
    for (std::size_t i = length; i < _mix.size(); ++i)
        _mix[i % length] += _mix[i];
    _mix.resize(length);
    return *this;
}

std::shared_ptr<engine::AudioClip> Synth::ToClip(std::string name, float peak, int channels) const
{
    if (_mix.empty())
        throw std::logic_error("sound \"" + name + "\" has nothing in it");
    if (!(peak > 0 && peak <= 1))
        throw std::invalid_argument("sound \"" + name + "\": peak must be in (0, 1]");
    if (channels < 1)
        throw std::invalid_argument("sound \"" + name + "\": needs at least one channel");
    float loudest = 0;
    for (float v : _mix)
        loudest = std::max(loudest, std::fabs(v));
    // A loudest sample of 1.6 with a peak of 0.6 gives a gain of 0.375. An all-silent mix stays
    // silent instead of dividing by zero.
    const float gain = loudest > 0 ? peak / loudest : 0.0f;
    std::vector<float> out;
    out.reserve(_mix.size() * static_cast<std::size_t>(channels));
    for (float v : _mix)
        for (int c = 0; c < channels; ++c)
            out.push_back(v * gain);
    return engine::AudioClip::CreateFromFloat(std::move(name), _sampleRate, channels, out);
}

Synth Synth::CoinJingle(int notes, int repeats, float baseFrequency, int sampleRate)
{
    static constexpr int intervals[] = {0, 7, 12, 16, 19, 24}; // a major arpeggio upwards
    notes = std::clamp(notes, 1, static_cast<int>(std::size(intervals)));
    std::vector<float> frequencies;
    for (int i = 0; i < notes; ++i)
        frequencies.push_back(baseFrequency * std::pow(2.0f, static_cast<float>(intervals[i]) / 12.0f));

    const float step = 0.065f;
    const Note ring = Tone(baseFrequency, 0.22f, Waveform::Square, 0.6f, {0.002f, 0.06f, 0.35f, 0.12f});
    const Note shine = Tone(baseFrequency, 0.22f, Waveform::Sine, 0.5f, {0.002f, 0.04f, 0.4f, 0.15f});
    Synth s(sampleRate);
    float at = 0;
    for (int r = 0; r < std::max(1, repeats); ++r) {
        s.Arpeggio(frequencies, step, ring, at);
        std::vector<float> octave;
        for (float f : frequencies)
            octave.push_back(f * 2);
        s.Arpeggio(octave, step, shine, at);
        // Four notes take 4 × 0.065 + 0.04 = 0.3 s to the next round; the last note's 0.22 s ring
        // carries over into it.
        at += step * static_cast<float>(notes) + 0.04f;
    }
    return s;
}

Synth Synth::LoopingWhoosh(float seconds, int swells, float lowHz, float highHz, int sampleRate)
{
    if (!(seconds > 0) || swells < 1 || !(lowHz > 0) || !(highHz > lowHz))
        throw std::invalid_argument("whoosh needs a positive length, swells and a rising band");
    Synth s(sampleRate, 0x5eed);
    const std::size_t count = SampleCount(seconds, sampleRate);
    s._mix.assign(count, 0.0f);
    Biquad band;
    const float ratio = highHz / lowHz;
    for (std::size_t i = 0; i < count; ++i) {
        // sin² swells are silent exactly at the loop point, so the seam cannot click.
        const float phase = static_cast<float>(i) / static_cast<float>(count);
        const float swell = std::pow(std::sin(engine::math::PI * phase * static_cast<float>(swells)), 2.0f);
        // The centre follows the swell, from lowHz in the silences to highHz at the peak: with 250
        // and 2200 Hz a swell of 0.5 gives about 742 Hz. Recomputing only every 16 samples saves
        // work, and at 22050 Hz that is still under a millisecond.
        if (i % 16 == 0)
            band.Set(Biquad::Kind::BandPass, lowHz * std::pow(ratio, swell), 1.4f, sampleRate);
        s._mix[i] = swell * band.Process(s.NextNoise());
    }
    return s;
}

} // namespace content
