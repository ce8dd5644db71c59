/*
 * Holds the current audio device and the master volume, and implements a device that makes no
 * sound but keeps time. A headless device is created when none is set, and each device receives
 * the master volume before it is installed. The headless one has no thread or timer: its voices
 * move only when a call reaches Sync, which adds the clock time passed since the last call and
 * drops finished voices. Its operations therefore sync before they look at or change a voice.
 */
#include "engine/media/AudioDevice.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::shared_ptr<AudioDevice>& currentDevice()
{
    static std::shared_ptr<AudioDevice> device;
    return device;
}

// Kept outside the device, so a replacement takes over the volume already set.
float listenerVolume = 1;

// A reset engine starts again at full master volume.
void HookReset()
{
    // The static initialiser runs once, so repeated calls register a single reset handler.
    static const bool hooked = [] {
        Engine::JoinReset([] {
            listenerVolume = 1;
            if (currentDevice())
                currentDevice()->SetMasterVolume(1);
        });
        return true;
    }();
    (void)hooked;
}

} // namespace

std::shared_ptr<AudioDevice> AudioDevice::current()
{
    auto& device = currentDevice();
    // Passing null installs a headless device, and the reference above then sees it.
    if (!device)
        current(nullptr);
    return device;
}

void AudioDevice::current(std::shared_ptr<AudioDevice> device)
{
    HookReset();
    if (!device)
        device = std::make_shared<HeadlessAudioDevice>();
    device->SetMasterVolume(AudioListener::volume());
    currentDevice() = std::move(device);
}

// --- HeadlessAudioDevice ---------------------------------------------------------------------

HeadlessAudioDevice::HeadlessAudioDevice(Clock clock)
    : _clock(clock ? std::move(clock) : Clock([] { return Time::realtimeSinceStartup(); }))
    , _lastClock(_clock())
{
}

void HeadlessAudioDevice::Sync() const
{
    const double now = _clock();
    // A clock that went back (the engine was reset) restarts the count from here.
    const double elapsed = std::max(0.0, now - _lastClock);
    // Stored even when no time is counted, so after a backward jump the next call measures from
    // the new reading.
    _lastClock = now;
    if (elapsed == 0)
        return;
    // With a 2 second clip at 1.5 and 1 second elapsed, the position reaches 2.5: a loop wraps to
    // 0.5, a one-shot is erased. Paused voices keep their position and are never dropped here.
    std::erase_if(_voices, [elapsed](Voice& v) {
        if (v.paused)
            return false;
        const double length = v.clip->length();
        v.position += elapsed;
        if (v.position < length)
            return false;
        if (!v.loop)
            return true;
        // The length test matters because fmod by zero gives NaN, which would stay in the
        // position.
        v.position = length > 0 ? std::fmod(v.position, length) : 0;
        return false;
    });
}

// The pointer leads into the voice list, so use it at once: a later Sync, Play or Stop may move or
// erase the voice.
HeadlessAudioDevice::Voice* HeadlessAudioDevice::FindVoice(VoiceId voice) const
{
    Sync();
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == _voices.end() ? nullptr : &*it;
}

VoiceId HeadlessAudioDevice::Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume)
{
    if (!clip)
        return 0;
    // Brings older voices up to date first, so the new one is not credited with time from before
    // it started.
    Sync();
    const VoiceId id = _nextVoice++;
    // Recorded before the clip is moved into the voice below, and also for clips that end at once.
    _played.push_back({id, clip->name(), loop, volume});
    if (_played.size() > PlayHistory)
        _played.pop_front();
    // A one-shot clip without samples is over before it starts.
    if (clip->samples() == 0 && !loop)
        return id;
    _voices.push_back({id, std::move(clip), loop, volume});
    return id;
}

void HeadlessAudioDevice::Stop(VoiceId voice)
{
    Sync();
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void HeadlessAudioDevice::Pause(VoiceId voice)
{
    // FindVoice syncs first, so time up to the pause still counts, and a voice that has ended by
    // then is not found.
    if (Voice* v = FindVoice(voice))
        v->paused = true;
}

void HeadlessAudioDevice::Resume(VoiceId voice)
{
    // The sync inside FindVoice sees the voice still paused, so the time spent paused is skipped.
    if (Voice* v = FindVoice(voice))
        v->paused = false;
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume)
{
    if (Voice* v = FindVoice(voice))
        v->volume = volume;
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop)
{
    // Elapsed time is settled under the old setting: a one-shot already past its end is gone and
    // cannot be turned into a loop.
    if (Voice* v = FindVoice(voice))
        v->loop = loop;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    return v && !v->paused;
}

double HeadlessAudioDevice::GetTime(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    return v ? v->position : 0;
}

float HeadlessAudioDevice::GetVolume(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    // -1 marks a voice that has ended or never existed, as 0 is a valid volume.
    return v ? v->volume : -1;
}

bool HeadlessAudioDevice::IsPaused(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    return v && v->paused;
}

int HeadlessAudioDevice::voiceCount() const
{
    Sync();
    return static_cast<int>(_voices.size());
}

// --- AudioListener ---------------------------------------------------------------------------

float AudioListener::volume() { return listenerVolume; }

void AudioListener::volume(float value)
{
    // NaN is ignored and the earlier volume stays.
    if (std::isnan(value))
        return;
    HookReset();
    listenerVolume = math::Clamp01(value);
    AudioDevice::current()->SetMasterVolume(listenerVolume);
}

} // namespace engine
