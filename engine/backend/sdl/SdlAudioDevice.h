#pragma once
// Sound through SDL_mixer: each voice is a mixer channel playing one clip, clips are converted
// to the mixer's format once and kept as chunks while the clip lives. When the machine has no
// sound device the mixer runs on SDL's dummy driver, which keeps time and plays nothing.
//
// The device opens SDL's audio subsystem itself, so it may outlive the backend that made it
// (audio sources keep the device they started a voice on). A deferred device opens only when
// asked (the window opens it after its first frame); voices played before then keep time as
// the headless device does and start on the mixer when it opens.

#include "engine/media/AudioDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int ChannelCount = 32;

    // Opens the mixer; throws std::runtime_error when even the dummy driver fails.
    SdlAudioDevice();
    enum DeferTag { Deferred };
    explicit SdlAudioDevice(DeferTag);
    // Opens the mixer of a deferred device and starts the voices asked for meanwhile. When even
    // the dummy driver fails it logs why and goes on keeping time without sound; false then.
    bool Open();
    // True until Open has run.
    bool pending() const { return !_openTried; }
    // For a process that ends soon after the device goes: its destructor then stops every voice
    // and leaves the device open for the system to close with the process. Closing it would
    // wait for SDL to play out two buffers of silence (46 ms) first.
    void LeaveOpenForTheProcessEnd() { _leaveOpen = true; }
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    // A one-shot voice set to loop starts over when it reaches its end (checked by Update).
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    double GetTime(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;

    // Once per frame: restarts voices that were set to loop after they started, and frees the
    // chunks of clips nobody holds any more.
    void Update();

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const char* driverName() const;
    bool usingDummyDriver() const { return _dummy; }
    bool mixerOpen() const { return _mixerOpen; }
    int cachedChunkCount() const { return static_cast<int>(_chunks.size()); }

private:
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::uint8_t> pcm; // in the mixer's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
        bool paused = false;
        double startedAt = 0; // clock seconds, moved on by the time spent paused
        double pausedAt = 0;
    };

    // Throws std::runtime_error when even the dummy driver fails.
    void OpenMixerOrDummy();
    // Starts a voice on a free channel; 0 when it could not.
    VoiceId Start(VoiceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Seconds into the clip of a live voice.
    double Position(const Voice& v) const;
    static double Now();

    // Voices asked for before the mixer opened.
    struct Waiting {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        double startedAt = 0;
        double pausedAt = 0;
    };
    Waiting* FindWaiting(VoiceId voice);
    const Waiting* FindWaiting(VoiceId voice) const;
    double Position(const Waiting& w) const;

    bool _openTried = false;
    bool _mixerOpen = false;
    bool _leaveOpen = false;
    float _masterVolume = 1;
    std::vector<Waiting> _waiting;
    bool _dummy = false;
    int _frequency = 0;
    std::uint16_t _format = 0;
    int _channels = 0;
    std::unordered_map<std::uint64_t, Chunk> _chunks; // by clip uid
    std::array<Voice, ChannelCount> _voices;
    VoiceId _nextVoice = 1;
};

} // namespace engine
