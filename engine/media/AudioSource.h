#pragma once
// Plays one clip on the current audio device. Disabling or destroying the source stops it;
// enabling it with `playOnAwake` set starts its clip from the beginning.

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"

#include <memory>

namespace engine {

class AudioSource final : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the one playing.
    void clip(std::shared_ptr<AudioClip> value);
    bool loop() const { return _loop; }
    void loop(bool value);
    float volume() const { return _volume; }
    // Clamped to 0..1; NaN is ignored.
    void volume(float value);
    bool mute() const { return _mute; }
    void mute(bool value);
    bool playOnAwake() const { return _playOnAwake; }
    void playOnAwake(bool value) { _playOnAwake = value; }

    // Starts the clip from the beginning, restarting it if it plays. A source that is not
    // active and enabled, or has no clip, plays nothing.
    void Play();
    void Stop();
    // Keeps the place in the clip; UnPause goes on from there.
    void Pause();
    void UnPause();

    // False while paused.
    bool isPlaying() const;
    // Seconds into the clip; kept while paused, 0 once stopped.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float effectiveVolume() const { return _mute ? 0.0f : _volume; }

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    bool _playOnAwake = true;

    // The device the voice was started on, which may no longer be the current one.
    std::shared_ptr<AudioDevice> _device;
    VoiceId _voice = 0;
};

} // namespace engine
