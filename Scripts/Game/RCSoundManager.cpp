/*
 * Gives each entry of `sounds` its own audio source on the manager's object, then serves play,
 * stop and pause calls by finding the entry through its clip name and acting on that source. The
 * switches and the volume are not kept here: they are read from and written to the settings holder
 * at each call. Music takes the same path as effects, so it starts only with both the music and
 * the sound switch on.
 */
#include "Game/RCSoundManager.h"

#include "Game/RCGameSettings.h"
#include "Game/Singleton.h"

#include "engine/core/GameObject.h"

std::string Sound::name() const { return clip ? clip->name() : std::string(); }

bool Sound::isPlaying() const
{
    auto* s = source.get();
    return s && s->isPlaying();
}

void RCSoundManager::Awake()
{
    // When registration is refused, no sources are added to this object.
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
    // The first match wins, so a second entry with the same clip name is never reached by name.
    // The pointer returned goes into `sounds` and holds only until that vector changes.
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
    if (!sound())
        return;
    if (auto* source = SourceOf(effect))
        source->Play();
}

void RCSoundManager::Stop(std::string_view effect)
{
    // The sound switch is not checked here, so a sound already playing can still be stopped after
    // the player turns sound off.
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
    // Asking again for the current track changes nothing, so it does not start over.
    if (!music() || name == _playingMusic)
        return;
    _playingMusic = name;
    Play(name);
}

void RCSoundManager::StopMusic()
{
    if (_playingMusic.empty())
        return;
    // Stop comes before the clearing, because the stored name is the only record of which source
    // plays the music.
    Stop(_playingMusic);
    _playingMusic.clear();
}

// Without a settings holder the record's defaults apply: sound and music on, full volume.
bool RCSoundManager::sound() const
{
    auto* settings = RCGameSettings::instance.get();
    return settings ? settings->sound() : true;
}

void RCSoundManager::sound(bool value)
{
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
