/*
 * Plays audio clips through SDL_mixer, with the index of a voice in the voice table doubling as
 * its mixer channel. A voice requested before the mixer is open, or before a long clip has been
 * converted, waits in a list and moves to a channel later under the same id. Positions are
 * computed from a steady clock and the voice's start and pause times, for waiting and sounding
 * voices alike. Update has to be called regularly: it collects finished conversions, starts
 * waiting voices, clears ended ones and frees chunks no longer needed.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// On failure the audio subsystem is released again, so a retry with another driver starts from a
// clean state.
bool OpenMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// While SDL looks for a sound device, the sound libraries (ALSA above all) print their own
// errors on standard error; our one line says what matters. Anything another thread writes to
// standard error in that moment is lost with them.
class QuietStandardError {
public:
    QuietStandardError()
    {
        // Pushes out what was written earlier, so that it reaches the real standard error and not
        // /dev/null.
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0)
            return;
        // The copy gets a descriptor of 3 or more, clear of the standard streams, and is not
        // inherited by programs started meanwhile.
        _saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        // Redirects only when a copy exists to restore from; otherwise standard error would be
        // gone for good.
        if (_saved >= 0)
            ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStandardError()
    {
        if (_saved < 0)
            return;
        // Anything still buffered belongs to the quiet period, so it is flushed into /dev/null
        // before the stream is restored.
        std::fflush(stderr);
        ::dup2(_saved, 2);
        ::close(_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

} // namespace

// A clip's samples in the mixer's format, or why SDL could not convert them. Runs on any thread.
SdlAudioDevice::Pcm SdlAudioDevice::Convert(const AudioClip& clip, std::uint16_t format, int channels, int frequency)
{
    const auto data = clip.data();
    const int bytes = static_cast<int>(data.size_bytes());
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format,
                          static_cast<Uint8>(channels), frequency)
        < 0)
        return {{}, SDL_GetError()};
    // SDL converts in place, so the buffer must hold the largest intermediate size: 1000 bytes
    // with a len_mult of 4 need 4000. The resize at the end trims it to the real result.
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    if (bytes > 0)
        std::memcpy(pcm.data(), data.data(), static_cast<std::size_t>(bytes));
    int length = bytes;
    if (cvt.needed && bytes > 0) {
        cvt.buf = pcm.data();
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) < 0)
            return {{}, SDL_GetError()};
        length = cvt.len_cvt;
    }
    pcm.resize(static_cast<std::size_t>(length));
    return {std::move(pcm), {}};
}

namespace {

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64 and 1.5 is held at 128. NaN would pass through
// the clamp and has no defined rounding, so it is caught first and means full volume.
int MixVolume(float volume)
{
    if (std::isnan(volume))
        return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// Opens the mixer at once and throws if even the dummy driver fails. The master volume is read
// first because opening applies it.
SdlAudioDevice::SdlAudioDevice()
{
    _openTried = true;
    _masterVolume = AudioListener::volume();
    OpenMixerOrDummy();
}

// Leaves the mixer closed; voices played before Open wait in the list.
SdlAudioDevice::SdlAudioDevice(DeferTag) { _masterVolume = AudioListener::volume(); }

// Tries the real device, then SDL's dummy driver, and throws only if both fail. Afterwards it
// reads back the format actually obtained, which conversions depend on.
void SdlAudioDevice::OpenMixerOrDummy()
{
    bool opened = false;
    {
        QuietStandardError quiet;
        opened = OpenMixer();
    }
    if (!opened) {
        // Copied right away, since later SDL calls can overwrite the error text.
        const std::string why = SDL_GetError();
        // Said once per run and reason: a machine without sound stays without sound.
        static std::mutex toldMutex;
        static std::set<std::string> toldReasons;
        bool tell = false;
        {
            // The set is shared by all devices in the process, so it needs the lock. The insertion
            // reports true only the first time a reason is seen.
            std::lock_guard lock(toldMutex);
            tell = toldReasons.insert(why).second;
        }
        if (tell)
            Log::Info("No sound device (" + why + "); sound plays silently on SDL's dummy audio driver");
        // Override priority also beats a driver chosen through the environment. The hint is reset
        // after the attempt so that a later opening looks for real devices again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened)
            throw std::runtime_error(std::string("could not open the dummy audio driver: ") + SDL_GetError());
        _dummy = true;
    }
    _mixerOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The first attempt may itself have ended up on the dummy driver, for instance when the
    // environment asks for it.
    _dummy = _dummy || (driver && std::strcmp(driver, "dummy") == 0);
    Mix_QuerySpec(&_frequency, &_format, &_channels);
    Mix_AllocateChannels(ChannelCount);
    Mix_MasterVolume(MixVolume(_masterVolume));
}

// Tries only once; later calls return the outcome of the first attempt. Unlike the opening
// constructor, it logs a failure and returns false.
bool SdlAudioDevice::Open()
{
    if (_openTried)
        return _mixerOpen;
    _openTried = true;
    try {
        OpenMixerOrDummy();
    } catch (const std::exception& e) {
        Log::Warning(std::string("No sound: ") + e.what());
        return false;
    }
    // The voices asked for meanwhile start now, from their beginning.
    StartWaiting();
    return true;
}

void SdlAudioDevice::StartWaiting()
{
    // The list is moved out first, so voices whose clips are still converting can be put back
    // while the loop runs.
    std::vector<Waiting> waiting = std::move(_waiting);
    _waiting.clear();
    for (Waiting& w : waiting) {
        if (!w.loop && !w.paused && Position(w) >= w.clip->length())
            continue; // over before there was sound
        if (!ReadyToStart(w.clip)) {
            _waiting.push_back(std::move(w));
            continue;
        }
        // A voice that gets no chunk or no free channel is dropped, not retried.
        if (!Start(w.id, w.clip, w.loop, w.volume))
            continue;
        // Start always sets a channel playing, so a voice paused while waiting is paused again
        // here.
        if (w.paused)
            Pause(w.id);
    }
}

// Clearing the conversions blocks until their threads finish, as a future from std::async waits in
// its destructor. Channels are halted before chunks are freed, because the mixer reads sample
// memory owned by the chunk table.
SdlAudioDevice::~SdlAudioDevice()
{
    // Conversions still running end first: closing the audio subsystem frees SDL's resampler.
    _converting.clear();
    if (!_mixerOpen)
        return;
    Mix_HaltChannel(-1);
    for (auto& [uid, c] : _chunks)
        Mix_FreeChunk(c.chunk);
    // With every channel halted the mixer only writes silence, touching nothing of ours.
    if (_leaveOpen)
        return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioDevice::Waiting* SdlAudioDevice::FindWaiting(VoiceId voice)
{
    for (Waiting& w : _waiting)
        if (voice != 0 && w.id == voice)
            return &w;
    return nullptr;
}

const SdlAudioDevice::Waiting* SdlAudioDevice::FindWaiting(VoiceId voice) const
{
    return const_cast<SdlAudioDevice*>(this)->FindWaiting(voice);
}

// Seconds into the clip, frozen while paused. After 5 s a 2 s clip is at 1 when looping and at 2,
// its end, when not. The length check also keeps fmod from dividing by zero.
double SdlAudioDevice::Position(const Waiting& w) const
{
    const double elapsed = (w.paused ? w.pausedAt : Now()) - w.startedAt;
    const double length = w.clip->length();
    if (length <= 0)
        return 0;
    return w.loop ? std::fmod(std::max(elapsed, 0.0), length) : std::clamp(elapsed, 0.0, length);
}

const char* SdlAudioDevice::driverName() const
{
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

// A steady clock, so changing the system time does not move playback positions.
double SdlAudioDevice::Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Chunks are cached by clip uid. On a miss the conversion runs on the calling thread, which
// ReadyToStart limits to short clips.
Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    auto it = _chunks.find(clip->uid());
    if (it != _chunks.end())
        return it->second.chunk;
    return AddChunk(clip, Convert(*clip, _format, _channels, _frequency));
}

Mix_Chunk* SdlAudioDevice::AddChunk(const std::shared_ptr<const AudioClip>& clip, Pcm pcm)
{
    if (!pcm.error.empty()) {
        Log::Warning("Can not convert audio clip \"" + clip->name() + "\": " + pcm.error);
        return nullptr;
    }
    Chunk c;
    c.clip = clip;
    c.pcm = std::move(pcm.bytes);
    // The mixer chunk points into these bytes without copying them. Moving the entry into the map
    // keeps the vector's heap buffer, so the pointer stays valid as long as the entry does.
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) {
        Log::Warning("Can not load audio clip \"" + clip->name() + "\": " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    _chunks.emplace(clip->uid(), std::move(c));
    return chunk;
}

// True when starting the clip now will not stall the caller for long. Otherwise it launches a
// conversion, one per clip however many voices wait for it, and Update collects the result.
bool SdlAudioDevice::ReadyToStart(const std::shared_ptr<const AudioClip>& clip)
{
    if (_chunks.contains(clip->uid()) || clip->length() < ConvertAheadSeconds)
        return true;
    if (!_converting.contains(clip->uid()))
        _converting.emplace(clip->uid(),
                            Conversion{clip, std::async(std::launch::async, [clip, format = _format, channels = _channels,
                                                                             frequency = _frequency] {
                                           return Convert(*clip, format, channels, frequency);
                                       })});
    return false;
}

SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice)
{
    // Free slots have id 0, so searching for 0 would return one of them.
    if (voice == 0)
        return nullptr;
    for (auto& v : _voices)
        if (v.id == voice)
            return &v;
    return nullptr;
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) const
{
    return const_cast<SdlAudioDevice*>(this)->Find(voice);
}

double SdlAudioDevice::Position(const Voice& v) const
{
    const double elapsed = (v.paused ? v.pausedAt : Now()) - v.startedAt;
    const double length = v.clip->length();
    if (length <= 0)
        return 0;
    return v.loop ? std::fmod(std::max(elapsed, 0.0), length) : std::clamp(elapsed, 0.0, length);
}

// Returns 0 when nothing can play. An empty one-shot still gets an id, which then behaves like a
// voice that has already ended.
VoiceId SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume)
{
    if (!clip)
        return 0;
    // A one-shot clip without samples is over before it starts.
    if (clip->samples() == 0)
        return loop ? 0 : _nextVoice++;
    // The mixer is checked first: until it is open the output format is unknown, and no conversion
    // may begin.
    if (!_mixerOpen || !ReadyToStart(clip)) {
        Waiting w;
        w.id = _nextVoice++;
        w.clip = std::move(clip);
        w.loop = loop;
        w.volume = volume;
        w.startedAt = Now();
        _waiting.push_back(std::move(w));
        return _waiting.back().id;
    }
    return Start(_nextVoice++, std::move(clip), loop, volume);
}

VoiceId SdlAudioDevice::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume)
{
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return 0;
    // Takes the first free channel and fails when none is free; -1 loops means endless.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel beyond the voice table could not be tracked, so it is silenced at once.
    if (channel < 0 || channel >= ChannelCount) {
        if (channel >= 0)
            Mix_HaltChannel(channel);
        return 0;
    }
    // Set on every start, because a channel keeps the volume of its previous voice.
    Mix_Volume(channel, MixVolume(volume));
    Voice& v = _voices[static_cast<std::size_t>(channel)];
    v = Voice{};
    v.id = id;
    v.clip = std::move(clip);
    v.chunk = chunk;
    v.loop = loop;
    v.startedAt = Now();
    return v.id;
}

void SdlAudioDevice::Stop(VoiceId voice)
{
    if (Waits(voice)) {
        std::erase_if(_waiting, [&](const Waiting& w) { return w.id == voice; });
        return;
    }
    Voice* v = Find(voice);
    if (!v)
        return;
    // The distance from the start of the table is the channel number.
    Mix_HaltChannel(static_cast<int>(v - _voices.data()));
    *v = Voice{};
}

void SdlAudioDevice::Pause(VoiceId voice)
{
    if (Waits(voice)) {
        // A one-shot whose time ran out while waiting counts as ended and cannot be paused.
        if (Waiting* w = FindWaiting(voice); w && !w->paused && IsPlaying(voice)) {
            w->paused = true;
            w->pausedAt = Now();
        }
        return;
    }
    Voice* v = Find(voice);
    if (!v || v->paused || !IsPlaying(voice))
        return;
    Mix_Pause(static_cast<int>(v - _voices.data()));
    v->paused = true;
    v->pausedAt = Now();
}

void SdlAudioDevice::Resume(VoiceId voice)
{
    if (Waits(voice)) {
        if (Waiting* w = FindWaiting(voice); w && w->paused) {
            w->paused = false;
            w->startedAt += Now() - w->pausedAt;
        }
        return;
    }
    Voice* v = Find(voice);
    if (!v || !v->paused)
        return;
    Mix_Resume(static_cast<int>(v - _voices.data()));
    v->paused = false;
    // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 15,
    // it now counts from 13 and is still at 2 s.
    v->startedAt += Now() - v->pausedAt;
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume)
{
    if (Waits(voice)) {
        // Only remembered here; Start applies it once the voice has a channel.
        if (Waiting* w = FindWaiting(voice))
            w->volume = volume;
        return;
    }
    if (Voice* v = Find(voice))
        Mix_Volume(static_cast<int>(v - _voices.data()), MixVolume(volume));
}

// Changes looping without moving the position. A looping voice finishes its current pass, and a
// one-shot turned into a loop is restarted by Update when its chunk runs out.
void SdlAudioDevice::SetLoop(VoiceId voice, bool loop)
{
    if (Waits(voice)) {
        Waiting* w = FindWaiting(voice);
        if (!w || w->loop == loop || (!w->paused && !IsPlaying(voice)))
            return;
        const double at = Position(*w);
        // Drops completed passes from the count: a 2 s loop begun 5 s ago is at 1, so as a
        // one-shot it has 1 s left, not -3.
        w->startedAt = (w->paused ? w->pausedAt : Now()) - at; // from this pass on, as a one-shot or a loop
        w->loop = loop;
        return;
    }
    Voice* v = Find(voice);
    if (!v || v->loop == loop)
        return;
    const int channel = static_cast<int>(v - _voices.data());
    if (!v->paused && Mix_Playing(channel) == 0)
        return; // already over
    if (!loop) {
        // The mixer cannot change the loop count of a playing chunk: let it run to the end of
        // the current pass instead.
        const double left = v->clip->length() - Position(*v);
        // A 3 s clip at 1.25 s expires in 1750 ms. The minimum of 1 matters because zero or less
        // would cancel the expiry.
        Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
        // The voice now ends at the end of this pass: count from there as a one-shot.
        v->startedAt = (v->paused ? v->pausedAt : Now()) - Position(*v);
    } else {
        // Cancels an expiry left by an earlier switch to one-shot, which would otherwise cut the
        // loop off.
        Mix_ExpireChannel(channel, -1);
    }
    v->loop = loop;
}

// A waiting voice counts as playing while its time runs, though it is not heard yet.
bool SdlAudioDevice::IsPlaying(VoiceId voice) const
{
    if (Waits(voice)) {
        const Waiting* w = FindWaiting(voice);
        return w && !w->paused && (w->loop || Now() - w->startedAt < w->clip->length());
    }
    const Voice* v = Find(voice);
    if (!v || v->paused)
        return false;
    const int channel = static_cast<int>(v - _voices.data());
    // The mixer reports a paused channel as playing too, so both checks are needed.
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

double SdlAudioDevice::GetTime(VoiceId voice) const
{
    if (Waits(voice)) {
        const Waiting* w = FindWaiting(voice);
        return w && (w->paused || IsPlaying(voice)) ? Position(*w) : 0;
    }
    const Voice* v = Find(voice);
    if (!v)
        return 0;
    const int channel = static_cast<int>(v - _voices.data());
    // An ended voice reports 0 even before Update has cleared its slot.
    if (!v->paused && Mix_Playing(channel) == 0)
        return 0;
    return Position(*v);
}

void SdlAudioDevice::SetMasterVolume(float volume)
{
    // Kept even while the mixer is closed, and applied when it opens.
    _masterVolume = volume;
    if (_mixerOpen)
        Mix_MasterVolume(MixVolume(volume));
}

void SdlAudioDevice::Update()
{
    // One-shots that ran out while waiting are dropped even when the mixer never opened.
    std::erase_if(_waiting, [](const Waiting& w) { return !w.paused && !w.loop && Now() - w.startedAt >= w.clip->length(); });
    if (!_mixerOpen)
        return;
    // Clips converted on their own threads are kept as chunks, and their voices start.
    for (auto it = _converting.begin(); it != _converting.end();) {
        // A zero timeout only polls, so a running conversion does not hold up the caller.
        if (it->second.pcm.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // Voices waiting for a clip that failed to convert are dropped; left in the list, they
        // would launch the same conversion again below.
        if (!AddChunk(it->second.clip, it->second.pcm.get()))
            std::erase_if(_waiting, [uid = it->first](const Waiting& w) { return w.clip->uid() == uid; });
        it = _converting.erase(it);
    }
    // Comes after the collection above, so voices whose chunks were just added start in this same
    // call.
    if (!_waiting.empty())
        StartWaiting();
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        Voice& v = _voices[i];
        if (!v.id || v.paused || Mix_Playing(static_cast<int>(i)))
            continue;
        // Reached by a loop whose chunk was started as a one-shot: it is replayed on its own
        // channel, now endlessly, and its position counts from zero again.
        if (v.loop && v.chunk && Mix_PlayChannel(static_cast<int>(i), v.chunk, -1) >= 0) {
            v.startedAt = Now();
            continue;
        }
        v = Voice{}; // ended
    }
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        // Runs after ended voices are cleared, since they may hold the last reference to a clip. A
        // chunk goes only when its clip is gone and no voice uses it, as the mixer could still be
        // reading its bytes.
        const bool inUse = std::any_of(_voices.begin(), _voices.end(),
                                       [&](const Voice& v) { return v.id && v.chunk == it->second.chunk; });
        if (it->second.clip.expired() && !inUse) {
            Mix_FreeChunk(it->second.chunk);
            it = _chunks.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
