#pragma once
// Sound through SDL_mixer: each voice is a mixer channel playing one clip, clips are converted
// to the mixer's format once (long ones on a thread of their own) and kept as chunks while the
// clip lives. When the machine has no
// sound device the mixer runs on SDL's dummy driver, which keeps time and plays nothing.
//
// The device opens SDL's audio subsystem itself, so it may outlive the backend that made it
// (audio sources keep the device they started a voice on). A deferred device opens only when
// asked (the window opens it after its first frame); voices played before then keep time as
// the headless device does and start on the mixer when it opens.

#include "engine/media/AudioDevice.h"

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int ChannelCount = 32;
    // A clip this long or longer (music) is converted to the mixer's format on a thread of its
    // own the first time it plays, so that frame does not wait for it: its voices start at the
    // first Update after (a frame or two late). Shorter ones are converted on the spot.
    static constexpr double ConvertAheadSeconds = 1.0;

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
    // Clips being converted on their own threads.
    int convertingCount() const { return static_cast<int>(_converting.size()); }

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

    // A clip's samples in the mixer's format, or why they could not be converted.
    struct Pcm {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    struct Conversion {
        std::shared_ptr<const AudioClip> clip;
        std::future<Pcm> pcm;
    };

    // Throws std::runtime_error when even the dummy driver fails.
    void OpenMixerOrDummy();
    static Pcm Convert(const AudioClip& clip, std::uint16_t format, int channels, int frequency);
    // The clip's chunk, converted now if it was not yet; null when it can not be.
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    Mix_Chunk* AddChunk(const std::shared_ptr<const AudioClip>& clip, Pcm pcm);
    // Whether a voice of the clip can start now; false while it is converted on its thread
    // (started here when it was not yet).
    bool ReadyToStart(const std::shared_ptr<const AudioClip>& clip);
    // Starts the waiting voices that can start, from their beginning; drops those over meanwhile.
    void StartWaiting();
    // The voice waits for the mixer to open or its clip to be converted.
    bool Waits(VoiceId voice) const { return !_mixerOpen || FindWaiting(voice); }
    // Starts a voice on a free channel; 0 when it could not.
    VoiceId Start(VoiceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Seconds into the clip of a live voice.
    double Position(const Voice& v) const;
    static double Now();

    // Voices asked for before the mixer opened, or before their clip was converted.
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
    std::unordered_map<std::uint64_t, Conversion> _converting; // by clip uid
    std::array<Voice, ChannelCount> _voices;
    VoiceId _nextVoice = 1;
};

} // namespace engine
