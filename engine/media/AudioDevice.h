#pragma once
// What the engine asks of a sound output: voices that play one clip each, and a master volume.
// The SDL backend mixes for real; `HeadlessAudioDevice` only keeps time, for tests and
// simulations. Audio runs on real time: a paused game (time scale 0) does not pause sounds,
// only pausing them does.

#include "engine/media/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// 0 names no voice.
using VoiceId = std::uint64_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the clip from its beginning; 0 when it could not start (no clip, no free channel).
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
    // Calls on a voice that has ended or never was are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // False once the voice is paused, stopped or has reached the end of its clip.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; a paused voice keeps its place; 0 for a voice that is gone.
    virtual double GetTime(VoiceId voice) const = 0;

    virtual void SetMasterVolume(float volume) = 0;

    // Where sources play; a headless device until one is set. Setting null brings back a
    // fresh headless device. The new device takes the listener's master volume.
    static std::shared_ptr<AudioDevice> current();
    static void current(std::shared_ptr<AudioDevice> device);
};

// Plays nothing and keeps time: a voice runs from its start until the clip's length has
// passed on the clock, or forever when looping. It records the latest Play calls for tests;
// only the last PlayHistory are kept, so a long headless run does not grow with every sound.
class HeadlessAudioDevice final : public AudioDevice {
public:
    using Clock = std::function<double()>;

    struct PlayRecord {
        VoiceId voice;
        std::string clip;
        bool loop;
        float volume;
    };

    static constexpr std::size_t PlayHistory = 4096;

    // The clock gives seconds of real time; by default the engine's unscaled frame time.
    explicit HeadlessAudioDevice(Clock clock = {});

    VoiceId Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    double GetTime(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { _masterVolume = volume; }

    float masterVolume() const { return _masterVolume; }
    // Volume of a live voice, -1 when it is gone.
    float GetVolume(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Voices that have not ended, paused ones included.
    int voiceCount() const;
    // Oldest first.
    const std::deque<PlayRecord>& played() const { return _played; }
    void ClearPlayed() { _played.clear(); }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        bool loop;
        float volume;
        bool paused = false;
        double position = 0;
    };

    // Moves every running voice on by the clock time since the last call.
    void Sync() const;
    Voice* FindVoice(VoiceId voice) const;

    Clock _clock;
    mutable double _lastClock = 0;
    mutable std::vector<Voice> _voices;
    std::deque<PlayRecord> _played;
    VoiceId _nextVoice = 1;
    float _masterVolume = 1;
};

// The master volume every voice is scaled by, 0..1; back to 1 when the engine is reset.
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1; NaN is ignored. Applied to the current device at once.
    static void volume(float value);
};

} // namespace engine
