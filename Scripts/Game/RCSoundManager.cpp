/*
 * Gives each configured sound its own audio source and drives these sources by clip name. Music
 * uses the same sounds, faded by tweens on the source volume. SceneMusic records the wanted tune
 * and _playingMusic the one last started; Update compares the two with the switches each frame and
 * starts or stops music to match. The switches and the volume are kept in the settings holder, not
 * here.
 */
#include "Game/RCSoundManager.h"

#include "Game/RCGameSettings.h"
#include "Game/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/tween/Tween.h"

#include <cmath>

std::string Sound::name() const { return clip ? clip->name() : std::string(); }

bool Sound::isPlaying() const
{
    auto* s = source.get();
    return s && s->isPlaying();
}

void RCSoundManager::Awake()
{
    // A refused registration ends here, before any source is added to this object.
    if (!RegisterKeptInstance(instance, this))
        return;
    for (Sound& s : sounds) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake(false);
        source->clip(s.clip);
        source->volume(s.volume);
        source->loop(s.loop);
        s.source = source;
    }
}

Sound* RCSoundManager::Find(std::string_view effect)
{
    // When two sounds share a clip name the first wins, and the later one cannot be reached by
    // name.
    for (Sound& s : sounds)
        if (s.clip && s.clip->name() == effect)
            return &s;
    return nullptr;
}

engine::AudioSource* RCSoundManager::SourceOf(std::string_view effect)
{
    Sound* s = Find(effect);
    return s ? s->source.get() : nullptr;
}

void RCSoundManager::Play(std::string_view effect)
{
    // The switch is asked only at the start; Stop and Pause work whatever it says.
    if (!sound())
        return;
    if (auto* source = SourceOf(effect))
        source->Play();
}

void RCSoundManager::Stop(std::string_view effect)
{
    if (auto* source = SourceOf(effect))
        source->Stop();
}

void RCSoundManager::Pause(std::string_view effect)
{
    if (auto* source = SourceOf(effect))
        source->Pause();
}

void RCSoundManager::PauseAll(bool value)
{
    auto* source = SourceOf("reel_spin");
    if (!source)
        return;
    if (value)
        source->Pause();
    else
        source->UnPause();
}

void RCSoundManager::Tap() { Play("move"); }

void RCSoundManager::PlayMusic(const std::string& name)
{
    // With music on but sound off, the name is still recorded though Play starts nothing; the next
    // Update clears it if sound is still off.
    if (!music() || name == _playingMusic)
        return;
    // The tune that plays fades out as the new one fades in.
    if (!_playingMusic.empty())
        Fade(_playingMusic, 1, 0);
    _playingMusic = name;
    Play(name);
    Fade(name, 0, 1);
}

void RCSoundManager::StopMusic()
{
    if (_playingMusic.empty())
        return;
    Fade(_playingMusic, 1, 0);
    _playingMusic.clear();
}

void RCSoundManager::SceneMusic(const std::string& name)
{
    // Stored before the switches are asked, so that Update can start a tune PlayMusic refused.
    _sceneMusic = name;
    if (name.empty())
        StopMusic();
    else
        PlayMusic(name);
}

void RCSoundManager::Fade(std::string_view effect, float from, float to)
{
    Sound* s = Find(effect);
    engine::AudioSource* source = s ? s->source.get() : nullptr;
    if (!source)
        return;
    const std::string key(effect);
    // Otherwise an old fade out would go on writing the volume and, at its end, stop a tune
    // started again meanwhile.
    if (auto running = _fades.find(key); running != _fades.end())
        engine::Tween::Cancel(running->second);
    // A fade out picks up from where a fade in left the volume.
    const float full = s->volume;
    // With a full volume of 0.8 and the source at 0.2, a fade out starts at 0.25 and lasts 0.25 s.
    // The test on `full` avoids dividing by zero.
    const float start = to < from && full > 0 ? source->volume() / full : from;
    source->volume(full * start);
    engine::Ref<engine::AudioSource> ref(source);
    _fades[key] = engine::Tween::Value(gameObject(), start, to, MusicFade * std::fabs(to - start))
                      .SetIgnoreTimeScale()
                      .SetOnUpdate([ref, full](float v) {
                          if (engine::AudioSource* a = ref.get())
                              a->volume(full * v);
                      })
                      .SetOnComplete([ref, full, to] {
                          engine::AudioSource* a = ref.get();
                          if (!a || to > 0)
                              return;
                          a->Stop();
                          // The source is left at its own volume, or a later plain Play would be
                          // silent.
                          a->volume(full);
                      })
                      .id();
}

void RCSoundManager::Update()
{
    // Toggled before `allowed` is worked out, so the music reacts in the same frame.
    if (engine::Input::GetKeyDown(engine::KeyCode::M))
        sound(!sound());
    // The music follows the switches.
    const bool allowed = music() && sound();
    if (allowed && !_sceneMusic.empty() && _sceneMusic != _playingMusic)
        PlayMusic(_sceneMusic);
    else if (!allowed && !_playingMusic.empty())
        StopMusic();
}

// Without a settings holder the record's defaults apply: sound and music on, full volume.
bool RCSoundManager::sound() const
{
    auto* settings = RCGameSettings::instance.get();
    return settings ? settings->sound() : true;
}

void RCSoundManager::sound(bool value)
{
    // Without a holder the value is dropped and sound() stays true.
    if (auto* settings = RCGameSettings::instance.get())
        settings->sound(value);
}

bool RCSoundManager::music() const
{
    auto* settings = RCGameSettings::instance.get();
    return settings ? settings->music() : true;
}

void RCSoundManager::music(bool value)
{
    if (auto* settings = RCGameSettings::instance.get())
        settings->music(value);
}

float RCSoundManager::volume() const
{
    auto* settings = RCGameSettings::instance.get();
    return settings ? settings->volume() : 1.0f;
}

void RCSoundManager::volume(float value)
{
    if (auto* settings = RCGameSettings::instance.get())
        settings->volume(value);
}
