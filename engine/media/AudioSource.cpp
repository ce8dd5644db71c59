/*
 * Drives one voice on an audio device. Play takes the current device and keeps it beside the voice
 * id, so later changes, queries and the stop reach the device that issued the id even after
 * another becomes current. An id of zero means there is nothing to control, and Stop clears both.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

void AudioSource::clip(std::shared_ptr<AudioClip> value)
{
    if (value == _clip)
        return;
    Stop();
    _clip = std::move(value);
}

void AudioSource::loop(bool value)
{
    _loop = value;
    if (_voice)
        _device->SetLoop(_voice, value);
}

void AudioSource::volume(float value)
{
    if (std::isnan(value))
        return;
    _volume = math::Clamp01(value);
    if (_voice)
        _device->SetVolume(_voice, effectiveVolume());
}

void AudioSource::mute(bool value)
{
    _mute = value;
    if (_voice)
        _device->SetVolume(_voice, effectiveVolume());
}

void AudioSource::Play()
{
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source", this);
        return;
    }
    // Ends the previous voice first; overwriting its id would leave it sounding with no way to
    // reach it.
    Stop();
    if (!_clip)
        return;
    _device = AudioDevice::current();
    _voice = _device->Play(_clip, _loop, effectiveVolume());
}

void AudioSource::Stop()
{
    if (!_voice)
        return;
    _device->Stop(_voice);
    _voice = 0;
    _device.reset();
}

void AudioSource::Pause()
{
    if (_voice)
        _device->Pause(_voice);
}

void AudioSource::UnPause()
{
    if (_voice)
        _device->Resume(_voice);
}

// The id stays set after a clip runs out, so the device has to be asked.
bool AudioSource::isPlaying() const { return _voice && _device->IsPlaying(_voice); }

float AudioSource::time() const { return _voice ? static_cast<float>(_device->GetTime(_voice)) : 0.0f; }

void AudioSource::OnEnable()
{
    if (_playOnAwake && _clip)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace engine
